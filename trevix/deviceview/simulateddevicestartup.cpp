#include "deviceview/simulateddevicestartup.h"

#include "devicecontrol/devicecontroller.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/protocol/keyboardmacrocodec.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

SimulatedDeviceStartup::ViewTest &viewTest()
{
    static SimulatedDeviceStartup::ViewTest test;
    return test;
}

} // namespace

void SimulatedDeviceStartup::setViewTest(ViewTest test)
{
    viewTest() = std::move(test);
}

std::optional<KXSimulatedDeviceModel> SimulatedDeviceStartup::descriptionForModel(const QString &modelKey, int ordinal)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    // Ids wider than 16 bits belong to network devices, which no USB device can be.
    if (modelKey.isEmpty() || (ids.first == 0 && ids.second == 0) || ids.first > 0xFFFF || ids.second > 0xFFFF)
        return std::nullopt;
    KXSimulatedDeviceModel description;
    description.modelKey = modelKey;
    description.vendorId = int(ids.first);
    description.productId = int(ids.second);
    int usagePage = 0, usage = 0, reportId = 0;
    if (Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, modelKey)) {
        description.usagePage = usagePage;
        description.usage = usage;
    }
    int packetSize = 0, packetSizePlusOne = 0;
    if (Utilities::getDevicePacketSize(modelKey, packetSize, packetSizePlusOne))
        description.reportSize = packetSize;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]"));
    // Ends in digits: the device lists show the last four characters after the name
    // ("Pirrel PRO E_0001"), which must not read as part of it ("Pirrel PRO E_PROE"). A second
    // device of the same model counts on ("-0002").
    description.serialNumber = QStringLiteral("SIM-") + QString(modelKey).remove(unsafe).toUpper()
        + QStringLiteral("-%1").arg(qMax(ordinal, 1), 4, 10, QLatin1Char('0'));
    description.productString = modelKey + QStringLiteral(" (simulated)");
    // The card screens report touches their own way, and the screens that acknowledge a
    // touch on a full-screen picture theirs; the strips (Pirrel Pro, Tolvane) as "TP", which a
    // Pirrel Pro sends from firmware 16 on (before, its strip sent key codes).
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    if (family == OriginJorsk)
        description.touchReports = KXSimulatedDeviceModel::TouchReports::Screen;
    else if (DeviceModelRecords::of(modelKey).isListed(ModelList::FullScreenClickScreens))
        description.touchReports = KXSimulatedDeviceModel::TouchReports::ScreenClick;
    if (family == OriginPirrelPro)
        description.firmwareVersion = QStringLiteral("V3.0.1.16");
    description.answersDialStatus = DeviceModelRecords::of(modelKey).isDialPad();
    return description;
}

namespace {

// The model the connection takes a simulated device of this description for, or empty when
// this edition connects no such device and the program has no view for it.
QString connectedModel(const KXSimulatedDeviceModel &description)
{
    QString model = KXCoreConfiguration::getDeviceByVidPid(description.vendorId, description.productId);
    // Ids this edition leaves unknown: attached, the device is taken for its own model.
    if (model.isEmpty() || model == QLatin1String("UnknownDevice"))
        model = description.modelKey;
    if (KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(model))
        || (viewTest() && viewTest()(model)))
        return model;
    return QString();
}

// Each model of the catalogue that can be simulated, in catalogue order, with the model the
// connection takes it for.
QList<QPair<QString, QString>> simulatedModels()
{
    QList<QPair<QString, QString>> models;
    QStringList seen;
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        if (seen.contains(entry.uuid))
            continue;
        seen.append(entry.uuid);
        const std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(entry.uuid);
        const QString connected = description ? connectedModel(*description) : QString();
        if (!connected.isEmpty())
            models.append({entry.uuid, connected});
    }
    return models;
}

QString withoutCaseAndBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks).toCaseFolded();
}

QString refusalEnd()
{
    return QStringLiteral("; no simulated device was started. Models to simulate: ")
           + SimulatedDeviceStartup::viewedModels().join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

QStringList SimulatedDeviceStartup::offeredModels()
{
    QStringList models;
    for (const auto &model : simulatedModels())
        models.append(model.first);
    return models;
}

QStringList SimulatedDeviceStartup::viewedModels()
{
    QStringList models;
    if (!viewTest())
        return models;
    for (const auto &model : simulatedModels()) {
        if (viewTest()(model.second))
            models.append(model.first);
    }
    return models;
}

QString SimulatedDeviceStartup::modelForName(const QString &name, QStringList *candidates)
{
    if (candidates)
        candidates->clear();
    if (name.isEmpty() || DeviceDatasheet::getDeviceVpidByUUID(name) != QPair<quint32, quint32>(0, 0))
        return name;
    if (const QString shown = KXCoreConfiguration::getDeviceByDeviceInfoName(name);
        !shown.isEmpty() && DeviceDatasheet::getDeviceVpidByUUID(shown) != QPair<quint32, quint32>(0, 0))
        return shown;
    const QString wanted = withoutCaseAndBlanks(name);
    QStringList keys;
    for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        if (!keys.contains(entry.uuid))
            keys.append(entry.uuid);
    }
    const QStringList offered = offeredModels();
    // A key that fits wins over a shown name that fits.
    const std::function<QString(const QString &)> spellings[] = {
        [](const QString &key) { return key; },
        [](const QString &key) { return KXCoreConfiguration::getDeviceInfoName(key); },
    };
    for (const auto &spelling : spellings) {
        QStringList fitting;
        for (const QString &key : std::as_const(keys)) {
            const QString text = spelling(key);
            if (!text.isEmpty() && withoutCaseAndBlanks(text) == wanted)
                fitting.append(key);
        }
        QStringList simulated;
        for (const QString &key : std::as_const(fitting)) {
            if (offered.contains(key))
                simulated.append(key);
        }
        if (!simulated.isEmpty())
            fitting = simulated;
        if (fitting.size() == 1)
            return fitting.first();
        if (!fitting.isEmpty()) {
            if (candidates)
                *candidates = fitting;
            return QString();
        }
    }
    return QString();
}

QString SimulatedDeviceStartup::refusal(const QString &modelKey)
{
    const std::optional<KXSimulatedDeviceModel> description = descriptionForModel(modelKey);
    QString reason;
    if (DeviceDatasheet::getDeviceVpidByUUID(modelKey) == QPair<quint32, quint32>(0, 0))
        reason = QStringLiteral("No device model \"%1\" is known").arg(modelKey);
    else if (!description)
        reason = QStringLiteral("\"%1\" is a network device, not a USB one").arg(modelKey);
    else if (connectedModel(*description).isEmpty())
        reason = QStringLiteral("%1 does not support the model \"%2\" and has no view for it")
                     .arg(KXCoreConfiguration::getSoftwareName(), modelKey);
    else
        return QString();
    return reason + refusalEnd();
}

bool SimulatedDeviceStartup::anySupportedDevice(const QList<QJsonObject> &devices)
{
    return std::any_of(devices.cbegin(), devices.cend(), [](const QJsonObject &device) {
        return !device.value(QStringLiteral("Simulated")).toBool()
            && !DeviceDatasheet::getDeviceUUIDByVpid(quint32(device.value(QStringLiteral("VID")).toInt()),
                                                     quint32(device.value(QStringLiteral("PID")).toInt())).isEmpty();
    });
}

QList<std::shared_ptr<KXSimulatedDevice>> SimulatedDeviceStartup::attachAllRequested(const QStringList &arguments,
                                                                                   QString *error)
{
    QStringList models = KXSimulatedDeviceHub::requestedModels(
        arguments, Utilities::settingsValue(KXSimulatedDeviceHub::settingKey()).toString());
    if (models.isEmpty()) {
        const QString fallback = KXSimulatedDeviceHub::optionValue(arguments, fallbackOption());
        if (fallback.isEmpty() || anySupportedDevice(DeviceController::connectedInterfaces()))
            return {};
        models.append(fallback);
    }
    QList<std::shared_ptr<KXSimulatedDevice>> attached;
    QStringList refusals;
    QMap<QString, int> ordinals;
    for (const QString &name : std::as_const(models)) {
        QStringList candidates;
        const QString model = modelForName(name, &candidates);
        const QString refused = !candidates.isEmpty()
                                    ? QStringLiteral("\"%1\" fits several models: %2").arg(name, candidates.join(QStringLiteral(", ")))
                                          + refusalEnd()
                                    : refusal(model.isEmpty() ? name : model);
        if (!refused.isEmpty()) {
            if (!refusals.contains(refused))
                refusals.append(refused);
            continue;
        }
        const std::optional<KXSimulatedDeviceModel> description = descriptionForModel(model, ++ordinals[model]);
        if (!description)
            continue;
        // Two models may share their USB ids: the device is then taken for the first of them,
        // as real hardware would be, and the start says so.
        const QString taken = connectedModel(*description);
        const QString shared = QStringLiteral("%1 shares its USB ids with %2: %3 takes the simulated device for %2, as it "
                                              "would the device itself")
                                   .arg(model, taken, KXCoreConfiguration::getSoftwareName());
        if (taken != model && !refusals.contains(shared))
            refusals.append(shared);
        auto device = KXSimulatedDeviceHub::instance().find(description->vendorId, description->productId,
                                                            description->serialNumber);
        if (!device) {
            device = KXSimulatedDeviceHub::instance().attach(*description);
            // A keyboard keeps the macros bound to its keys, so the macro editor reads back
            // what it wrote.
            if (DeviceModelRecords::of(model).keepsOnboardMacros())
                device->enableMacroKeyboard(MacroModeBinary);
        }
        attached.append(device);
    }
    if (error)
        *error = refusals.join(QLatin1Char('\n'));
    return attached;
}

std::shared_ptr<KXSimulatedDevice> SimulatedDeviceStartup::attachRequested(const QStringList &arguments,
                                                                            QString *error)
{
    const QList<std::shared_ptr<KXSimulatedDevice>> attached = attachAllRequested(arguments, error);
    return attached.isEmpty() ? nullptr : attached.first();
}
