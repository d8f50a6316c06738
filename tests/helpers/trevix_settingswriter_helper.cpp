// The writer of the settings store's crash test: "<settings file>". Flushes a counter, its
// double and a long padding again and again, and reports each flushed count on its output,
// until it is killed.
#include "common/settingsstore.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: trevix_settingswriter_helper <settings file>\n");
        return 2;
    }
    // Only the explicit flushes write: the interval never comes round.
    SettingsStore store(QString::fromLocal8Bit(argv[1]), std::chrono::hours(1));
    const QString padding(4000, QLatin1Char('x'));
    for (int n = 1;; ++n) {
        store.setValue("Crash/n", n);
        store.setValue("Crash/double", 2 * n);
        for (int k = 0; k < 20; ++k)
            store.setValue(QStringLiteral("Pad/k%1").arg(k), padding + QString::number(n));
        store.flush();
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
