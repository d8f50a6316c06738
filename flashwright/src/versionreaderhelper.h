#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The child side of the version reader: identify the HID interface, ask KXDevice for the
// firmware version, print one result line and end the process at once.
namespace VersionHelper {

constexpr const char *kSwitch = "--kx-version-helper";
constexpr const char *kResultPrefix = "KX_VERSION_RESULT:";

struct Arguments
{
    bool valid = false;
    int vendorId = 0;
    int productId = 0;
    QString hidPath;
    QString serialNumber;
    int reportId = 0;
};

// The child's full argument list (program path first), checked.
Arguments parseArguments(const QStringList &arguments);
// "KX_VERSION_RESULT:" + {"error":...,"version":...} + line feed.
QByteArray resultLine(const QString &version, const QString &error);

// Before any other start-up work: when argv[1] is the switch, runs the child and never
// returns; otherwise returns at once.
void runIfRequested(int argc, char **argv);

}

[[noreturn]] void runDeviceVersionHelper(const QStringList &arguments);
