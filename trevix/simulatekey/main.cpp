// The client of scripts/simulate-key.sh: sends one input (a key index, or a knob or touch
// request, its words joined) to the running Trevix's key-press socket and prints the answer.
// A program of its own, so that a press costs a socket round trip and not a start of the
// whole application.
#include "mainwindow/keypresssocket.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList words = app.arguments().mid(1);
    if (words.isEmpty()) {
        QTextStream(stderr) << "usage: trevix-simulate-key <key index> | key <n> press|down|up | knob <n> left|right [ticks] | "
                               "knob <n> press|down|up | tap <x> <y> | hold <x> <y> | swipe left|right"
                            << Qt::endl;
        return 2;
    }
    const QString answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), words.join(QLatin1Char(' ')));
    const bool done = answer == QLatin1String("ok") || answer.startsWith(QLatin1String("ok "));
    QTextStream(done ? stdout : stderr) << answer << Qt::endl;
    return done ? 0 : 1;
}
