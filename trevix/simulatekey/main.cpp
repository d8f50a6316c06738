// The client of scripts/simulate-key.sh: sends one key index to the running Trevix's key-press
// socket and prints the answer. A program of its own, so that a press costs a socket round
// trip and not a start of the whole application.
#include "mainwindow/keypresssocket.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: trevix-simulate-key <key index>" << Qt::endl;
        return 2;
    }
    const QString answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), QString::fromLocal8Bit(argv[1]));
    const bool pressed = answer == QLatin1String("ok");
    QTextStream(pressed ? stdout : stderr) << answer << Qt::endl;
    return pressed ? 0 : 1;
}
