// The client of scripts/simulate-key.sh: sends one input (a key index, or a knob, touch, plug
// or records request, its words joined) to the running Trevix's key-press socket and prints
// the answer. A program of its own, so that a press costs a socket round trip and not a
// start of the whole application.
#include "mainwindow/keypresssocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList words = app.arguments().mid(1);
    if (words.isEmpty()) {
        QTextStream(stderr) << "usage: trevix-simulate-key <key index> | key <n> press|down|up | knob <n> left|right [ticks] | "
                               "knob <n> press|down|up | tap <x> <y> | hold <x> <y> | swipe left|right | "
                               "drag <x1> <y1> <x2> <y2> | unplug [<device>] | replug [<device>] | "
                               "records [<device>] [images <folder>] | count"
                            << Qt::endl;
        return 2;
    }
    // The records' picture folder is where the caller stands, not where Trevix does.
    const int images = int(words.indexOf(QStringLiteral("images")));
    if (words.first() == QLatin1String("records") && images > 0 && images + 1 < words.size()) {
        const QString folder = QDir::current().absoluteFilePath(words.mid(images + 1).join(QLatin1Char(' ')));
        words = words.mid(0, images + 1) << QDir::cleanPath(folder);
    }
    // Writing many pictures takes the program a while.
    const QString answer = KeyPressSocket::press(KeyPressSocket::defaultPath(), words.join(QLatin1Char(' ')), 60000);
    const bool done = answer == QLatin1String("ok") || answer.startsWith(QLatin1String("ok "));
    QTextStream(done ? stdout : stderr) << answer << Qt::endl;
    return done ? 0 : 1;
}
