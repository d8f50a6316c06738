#include "kxcoreconfiguration.h"

#include "common/utilities.h"
#include "edition/supportdevicesfactoryregistry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include "common/checkedsavefile.h"

namespace {

// The edition's custom support object: made once, on first use, for the rest of the process.
const std::shared_ptr<CustomSupportDevicesBase> &customSupportDevices()
{
    static const std::shared_ptr<CustomSupportDevicesBase> devices = [] {
        const auto factory = SupportDevicesFactoryRegistry::instance().getFactory(
            SupportDevicesFactoryRegistry::buildFactoryId());
        return factory ? factory->CreateInstance() : std::shared_ptr<CustomSupportDevicesBase>();
    }();
    return devices;
}

QByteArray diagnosticsContent(const QStringList &supported, const QStringList &hidden)
{
    return (QStringLiteral("show device :\n") + supported.join(QLatin1Char('\n')) + QStringLiteral(" \nhide device :\n")
            + hidden.join(QLatin1Char('\n')))
        .toUtf8();
}

// Every negative answer would rewrite the file; it is only written when its content changes,
// and replaced atomically so a reader never sees half a file. The configuration folder may
// not be there yet (the first start asks before anything else wrote into it).
void writeSupportDiagnostics(const QStringList &supported, const QStringList &hidden)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString path = KXCoreConfiguration::getSupportDiagnosticsFilePath();
    const QByteArray content = diagnosticsContent(supported, hidden);
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.size() == content.size() && current.readAll() == content)
        return;
    current.close();

    QDir().mkpath(QFileInfo(path).absolutePath());
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning().noquote() << "TrevixSupportDevice.txt Failed to open file:" << file.errorString();
        return;
    }
    file.write(content);
    if (!file.commit())
        qWarning().noquote() << "TrevixSupportDevice.txt Failed to open file:" << file.errorString();
}

} // namespace

QString KXCoreConfiguration::getSupportDiagnosticsFilePath()
{
    return Utilities::getTrevixConfigPath() + QStringLiteral("/TrevixSupportDevice.txt");
}

bool KXCoreConfiguration::isSupportThisDevice(const QString &displayName)
{
    const std::shared_ptr<CustomSupportDevicesBase> &custom = customSupportDevices();
    const QString firstPart = displayName.split(QLatin1Char('_')).constFirst();

    // The custom object is asked while the edition's own list is walked, so an edition with
    // an empty list never consults it.
    bool acceptedByCustom = false;
    const QStringList supported = getSupportDevice();
    for (const QString &entry : supported) {
        if (custom && !firstPart.isEmpty() && custom->isSupported(firstPart))
            acceptedByCustom = true;
        if (entry == displayName || entry == firstPart)
            return true;
    }

    const QStringList hidden = getHiddenDevices();
    for (const QString &entry : hidden) {
        if (entry == displayName || entry == firstPart)
            return true;
    }
    if (acceptedByCustom)
        return true;

    writeSupportDiagnostics(supported, hidden);
    return false;
}
