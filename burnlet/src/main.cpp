#include "cli/frontend.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // A console program that also runs over SSH: no display is needed, so no GUI application.
    QCoreApplication app(argc, argv);
    return burnlet::Burnlet(argc, argv) & 0xff;
}
