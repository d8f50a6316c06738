#pragma once

// What every benchmark program does before and after its measurements: keep away from the
// user's own settings and scenes, paint without a display, and hand the command line to
// Google Benchmark.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace BenchSupport {

// HOME and the XDG data and configuration folders point into a temporary folder for as long
// as this lives.
class PrivateHome
{
public:
    PrivateHome()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.local/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.config")));
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// Painting needs a platform plug-in; the offscreen one needs no display.
inline void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the registered benchmarks; the application object must exist already. Returns the
// program's exit code.
inline int runRegisteredBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport

// Only programs that link Trevix itself have its key code (Flashwright and Burnlet link Widgets too).
#if defined(QT_WIDGETS_LIB) && __has_include("common/utilities.h")
#include <QApplication>
#include <QDir>

#include "common/utilities.h"

namespace BenchSupport {

// Runs the benchmarks of key code: a private home, offscreen painting, Trevix's application
// names and its configuration folder.
inline int runKeyBenchmarks(int argc, char **argv)
{
    const PrivateHome home;
    useOffscreenPlatformUnlessChosen();
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    QDir().mkpath(Utilities::getTrevixConfigPath());
    return runRegisteredBenchmarks(argc, argv);
}

} // namespace BenchSupport
#endif
