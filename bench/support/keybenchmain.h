#pragma once

// The start of the benchmarks of Trevix's own code (they link trevix_core); the
// Flashwright and Burnlet benchmarks use benchmain.h alone.
#include "benchmain.h"

#include <QApplication>
#include <QDir>

#include "common/utilities.h"

namespace BenchSupport {

// Runs benchmarks that need widgets but none of Trevix's names: a private home and offscreen
// painting.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    const PrivateHome home;
    useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}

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
