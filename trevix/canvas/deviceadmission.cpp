// Scanning the HID interfaces, admitting one device (market rule, re-entrance guard),
// releasing devices, and pressing the simulated device's keys.
#include "canvas/deviceadmission.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicecontrol/simulatedrequestrecords.h"
#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/devicescan.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/vontrelcustomsupportdevices.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QLocale>
#include <QMultiMap>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QtDebug>

namespace {

using PairList = QMultiMap<int, int>;

// The ids the catalogue keeps out of every market list.
void removeExcluded(PairList &list)
{
    for (const UsbInterface &face : DeviceModelRecords::usbInterfacesOf(UsbMarket::NoMarket))
        list.remove(int(face.vendorId), int(face.productId));
}

const PairList &chinaList()
{
    static const PairList list = [] {
        PairList pairs;
        for (const UsbInterface &face : DeviceModelRecords::usbInterfacesOf(UsbMarket::China))
            pairs.insert(int(face.vendorId), int(face.productId));
        VontrelZCustomSupportDevices china;
        china.init();
        for (auto it = china.deviceSupportedMap().cbegin(); it != china.deviceSupportedMap().cend(); ++it)
            pairs.insert(it.key(), it.value());
        removeExcluded(pairs);
        return pairs;
    }();
    return list;
}

const PairList &russiaList()
{
    static const PairList list = [] {
        VontrelRCustomSupportDevices russia;
        russia.init();
        PairList pairs = russia.deviceSupportedMap();
        removeExcluded(pairs);
        return pairs;
    }();
    return list;
}

const PairList &otherMarketsList()
{
    static const PairList list = [] {
        VontrelECustomSupportDevices other;
        VontrelRCustomSupportDevices russia;
        VontrelZCustomSupportDevices china;
        other.init();
        russia.init();
        china.init();
        PairList pairs;
        for (auto it = other.deviceSupportedMap().cbegin(); it != other.deviceSupportedMap().cend(); ++it) {
            if (!russia.deviceSupportedMap().contains(it.key(), it.value())
                && !china.deviceSupportedMap().contains(it.key(), it.value()))
                pairs.insert(it.key(), it.value());
        }
        removeExcluded(pairs);
        return pairs;
    }();
    return list;
}

QString hex4(int value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')); }

} // namespace

DeviceAdmission::DeviceAdmission(KXActionCanvasWidget *canvas, QObject *parent) : QObject(parent), m_canvas(canvas) {}



bool DeviceAdmission::isCandidateInterface(const QJsonObject &record)
{
    return DeviceScan::isCandidateInterface(record);
}

QString DeviceAdmission::pendingConnectionKey(int vendorId, int productId, const QString &serialNumber)
{
    return QStringLiteral("%1:%2:%3").arg(vendorId).arg(productId).arg(serialNumber);
}

DeviceAdmission::MarketCheck DeviceAdmission::checkMarket(const QString &editionId, int vendorId, int productId, const QString &language,
                                        bool traditionalScript)
{
    MarketCheck check;
    if (editionId != QLatin1String("Quenby") && editionId != QLatin1String("VONTREL"))
        return check;
    auto set = [&check](const char *a, const char *b, const char *c, const char *button) {
        check.arguments[0] = QString::fromUtf8(a);
        check.arguments[1] = QString::fromUtf8(b);
        check.arguments[2] = QString::fromUtf8(c);
        check.buttonLanguage = QString::fromUtf8(button);
    };
    if (otherMarketsList().contains(vendorId, productId)) {
        set("not Russian/Chinese", "Russia/China", "English or other language supported", "English");
        if (language == QLatin1String("zh_HK") || language == QLatin1String("ru")) {
            check.languageIndex = Utilities::getEnglishCode(editionId);
            check.mismatch = true;
        }
    }
    if (russiaList().contains(vendorId, productId)) {
        set("Russian", "Russia", "Russian", "Russian");
        if (language != QLatin1String("ru")) {
            check.languageIndex = Utilities::getRussianCode(editionId);
            check.mismatch = true;
        }
    }
    if (chinaList().contains(vendorId, productId)) {
        set("Chinese", "mainland China", "Simplified/Traditional Chinese", "Chinese");
        if (language != QLatin1String("zh_CN") && language != QLatin1String("zh_HK")) {
            check.languageIndex = traditionalScript ? Utilities::getTraditionalChinesesCode(editionId)
                                                    : Utilities::getSimplifiedChineseCode(editionId);
            check.mismatch = true;
        }
    }
    return check;
}

QString DeviceAdmission::marketMessage(const MarketCheck &check)
{
    return QStringLiteral("This device is %1 version（Sales in %2 only)\nPlease switch the language to %3.\nFor further "
                          "questions, please contact your dealer.")
        .arg(check.arguments[0], check.arguments[1], check.arguments[2]);
}

QString DeviceAdmission::udevRuleHint()
{
    return QStringLiteral("/etc/udev/rules.d/70-trevix.rules");
}

void DeviceAdmission::connectToDevices()
{
    QMutexLocker scan(&m_deviceScanLock);
    if (m_screenLocked)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    const QList<QJsonObject> devices = DeviceController::connectedInterfaces();
    qInfo().noquote() << QStringList{QStringLiteral("Connect to devices..."),
                                     QStringLiteral("Devices number: %1").arg(devices.size()),
                                     QStringLiteral("Elapsed time: %1ms").arg(elapsed.elapsed())}
                             .join(QStringLiteral("; "));
    for (int i = 0; i < devices.size(); ++i) {
        const QJsonObject &record = devices.at(i);
        const int vid = record.value(QStringLiteral("VID")).toInt();
        const int pid = record.value(QStringLiteral("PID")).toInt();
        const QString serial = record.value(QStringLiteral("SerialNumber")).toString();
        qInfo().noquote() << QStringList{QStringLiteral("device in system"), QStringLiteral("vid %1").arg(vid, 4, 16),
                                         QStringLiteral("pid %1").arg(pid, 4, 16),
                                         QStringLiteral("usage %1").arg(record.value(QStringLiteral("Usage")).toInt(), 5),
                                         QStringLiteral("usagePage %1").arg(record.value(QStringLiteral("UsagePage")).toInt(), 5),
                                         QStringLiteral("%1").arg(i, 3)}
                                 .join(QLatin1Char('\t'));
        if (!isCandidateInterface(record))
            continue;
        const QString model = KXCoreConfiguration::getDeviceByVidPid(vid, pid);
        const QString name = KXCoreConfiguration::getDeviceInfoName(model);
        const QString line = QStringLiteral("quenby device vid: %1; pid: %2; serialNumber: %3")
                                 .arg(QString::number(vid, 16), QString::number(pid, 16), serial);
        emit sigLog(line);
        qInfo().noquote() << line;
        // A simulated device is started to try its model's view, whatever this edition
        // connects for real.
        const bool simulated = KXSimulatedDeviceHub::instance().find(vid, pid, serial) != nullptr;
        if (simulated || KXCoreConfiguration::isSupportThisDevice(name) || Utilities::isLampControlDevice(vid, pid))
            connectToDevice(vid, pid, serial);
    }
}

bool DeviceAdmission::isDevicePluggedIn(const QString &modelKey, const QString &serialNumber)
{
    for (const QJsonObject &record : DeviceController::connectedInterfaces()) {
        if (!isCandidateInterface(record) || record.value(QStringLiteral("SerialNumber")).toString() != serialNumber)
            continue;
        if (KXCoreConfiguration::getDeviceByVidPid(record.value(QStringLiteral("VID")).toInt(),
                                                   record.value(QStringLiteral("PID")).toInt())
            == modelKey)
            return true;
    }
    return false;
}

void DeviceAdmission::connectToDevice(int vendorId, int productId, const QString &serialNumber)
{
    if (m_screenLocked || m_closing)
        return;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // A simulated device was sold in no market: it reports the default one, whatever the
    // ids of the model it stands for say.
    const bool defaultMarket = KXSimulatedDeviceHub::instance().find(vendorId, productId, serialNumber) != nullptr;
    const MarketCheck check = defaultMarket ? MarketCheck()
                                            : checkMarket(edition, vendorId, productId, Utilities::getLanguageString(edition),
                                                          QLocale::system().script() == QLocale::TraditionalHanScript);
    if (check.mismatch) {
        emit sigMarketMismatch(check);
        return;
    }
    runConnectionWorker(vendorId, productId, serialNumber);
}

void DeviceAdmission::runConnectionWorker(int vendorId, int productId, const QString &serialNumber)
{
    emit sigLog(QStringLiteral("vid: 0x%1 pid: 0x%2 serialNumber: %3").arg(hex4(vendorId), hex4(productId), serialNumber));
    QMutexLocker lock(&m_deviceConnectLock);
    const QString key = pendingConnectionKey(vendorId, productId, serialNumber);
    if (m_pendingConnections.contains(key)) {
        qWarning().noquote() << "Ignoring a re-entrant device connection request" << key;
        return;
    }
    m_pendingConnections.insert(key);
    const auto release = qScopeGuard([this, key] { m_pendingConnections.remove(key); });

    if (m_connectionProbe)
        m_connectionProbe();
    if (Utilities::isLampControlDevice(vendorId, productId)) {
        // A lamp controller has no keys and no view: the canvas keeps a device object for it,
        // which plug-ins and lamp actions address.
        if (m_canvas)
            m_canvas->onLampDeviceConnected(vendorId, productId, serialNumber);
        emit sigLog(QStringLiteral("进入灯控 "));
        return;
    }
    const QString model = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
    emit sigLog(QStringLiteral("vid: 0x%1 pid: 0x%2 serialNumber: %3 device: %4")
                  .arg(hex4(vendorId), hex4(productId), serialNumber, model));
    if (model == QLatin1String("UnknownDevice") || !m_canvas)
        return;
    int usagePage = -1;
    int usage = -1;
    int reportId = 0;
    if (!Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, model)) {
        usagePage = -1;
        usage = -1;
        reportId = 0;
    }
    m_canvas->onDeviceConnected(vendorId, productId, serialNumber, usagePage, usage, quint8(reportId));
    KXDeviceDisplayWidget *view = m_canvas->getDeviceWidget(model, serialNumber);
    // The plug-ins that paint a device's background hear that it is there (unlocked) again.
    if (KXPluginServer::hasInstance())
        KXPluginServer::instance()->unLockScreen(model, serialNumber);
    if (view && !view->isDeviceOpen() && FamilyTraits::isWebPageKeyboard(model))
        emit sigAccessDenied(model);
    // A model without a view, or whose family has no layout yet (the view then shows only a
    // plain grid), is said so rather than left as an empty window.
    if (!view && KXActionCanvasWidget::classifyModel(model).group == KXActionCanvasWidget::ViewGroup::Unsupported)
        emit sigNoView(model, false);
    else if (view && view->allKeyLabels().isEmpty())
        emit sigNoView(model, true);
}

void DeviceAdmission::disconnectFromDevice(int vendorId, int productId, const QString &serialNumber)
{
    QMutexLocker lock(&m_deviceConnectLock);
    if (!m_canvas)
        return;
    // The lamp goes from the canvas's list and the plug-ins hear of it once.
    if (Utilities::isLampControlDevice(vendorId, productId)) {
        m_canvas->onLampDeviceDisconnected(vendorId, productId, serialNumber);
        return;
    }
    const QString model = KXCoreConfiguration::getDeviceByVidPid(vendorId, productId);
    // Closing the device ends its connection, and the view reports that once: the canvas's
    // disconnect (plug-ins' deviceDidDisconnect among it) follows from the report.
    m_canvas->onDeviceDisconnected(vendorId, productId, serialNumber);
    DeviceController *shown = shownDevice();
    if (shown && !DeviceModelRecords::of(model).isDialPad() && shown->modelKey() == model
        && shown->serialNumber() == serialNumber)
        emit sigTitleDeviceChanged(shown);
}

void DeviceAdmission::closeDevices(bool screenLockOnly, bool screenOffPacket)
{
    QMutexLocker scan(&m_deviceScanLock);
    if (!m_canvas)
        return;
    if (!screenLockOnly || m_sleeping)
        m_canvas->closeAllDeviceConnected();
    else if (screenOffPacket)
        m_canvas->onLockScreen_SendScreenOffPack();
    else
        m_canvas->onLockScreen_noSendScreenOffPack();
    if (KXDeviceDisplayWidget *shown = m_canvas->currentDeviceWidget())
        emit sigTitleDeviceChanged(shown->currentController());
}

void DeviceAdmission::handlePlugEvent(int vendorId, int productId, const QString &serialNumber, bool pluggedIn)
{
    emit sigLog(QStringLiteral("[%1] vid: 0x%2 pid: 0x%3 serialNumber: %4")
                  .arg(pluggedIn ? QStringLiteral("Device plugged in") : QStringLiteral("Device unplugged"),
                       hex4(vendorId), hex4(productId), serialNumber));
    if (m_sleeping || m_screenLocked)
        return;
    if (KXCoreConfiguration::getDeviceByVidPid(vendorId, productId) == QLatin1String("UnknownDevice")
        && !Utilities::isLampControlDevice(vendorId, productId))
        return;
    if (pluggedIn)
        connectToDevice(vendorId, productId, serialNumber.contains(QLatin1Char('&')) ? QString() : serialNumber);
    else
        disconnectFromDevice(vendorId, productId, serialNumber);
}

void DeviceAdmission::disconnectFromDevices(bool lockScreen)
{
    QMutexLocker lock(&m_deviceConnectLock);
    if (!m_canvas)
        return;
    if (!lockScreen || m_sleeping)
        m_canvas->closeAllDeviceConnected();
    else
        m_canvas->onLockScreen();
    if (KXDeviceDisplayWidget *shown = m_canvas->getCurrentDisplayWidget()) {
        if (DeviceController *device = shown->currentController())
            emit sigTitleDeviceChanged(device);
    }
}

DeviceController *DeviceAdmission::shownDevice() const
{
    KXDeviceDisplayWidget *view = m_canvas ? m_canvas->currentDeviceWidget() : nullptr;
    return view ? view->currentController() : nullptr;
}

namespace {

// Device time of the simulated touches, in milliseconds: increasing, as a device counts.
quint32 touchClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint32(clock.elapsed()) + 1000;
}

} // namespace

QString DeviceAdmission::simulateInput(const QString &request)
{
    const QStringList words = request.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("error: empty request");
    bool isNumber = false;
    const int key = words.first().toInt(&isNumber);
    if (words.size() == 1 && isNumber && key >= 0)
        return pressSimulatedKey(key);
    const QString verb = words.first().toLower();
    if (verb == QLatin1String("key")) {
        bool ok = false;
        const int index = words.value(1).toInt(&ok);
        const QString half = words.value(2).toLower();
        if (words.size() != 3 || !ok || index < 0
            || (half != QLatin1String("press") && half != QLatin1String("down") && half != QLatin1String("up")))
            return QStringLiteral("error: a key is pressed: key <n> press|down|up");
        return pressSimulatedKey(index, half == QLatin1String("down") ? KeyHalves::PressOnly
                                        : half == QLatin1String("up") ? KeyHalves::ReleaseOnly
                                                                      : KeyHalves::PressAndRelease);
    }
    if (verb == QLatin1String("unplug") || verb == QLatin1String("replug") || verb == QLatin1String("records"))
        return simulatePlugOrRecords(verb, request.trimmed().mid(words.first().size()).trimmed());
    if (verb != QLatin1String("knob") && verb != QLatin1String("tap") && verb != QLatin1String("hold")
        && verb != QLatin1String("swipe") && verb != QLatin1String("drag") && verb != QLatin1String("count"))
        return QStringLiteral("error: not a key index: %1").arg(request.left(16));

    DeviceController *device = shownDevice();
    if (!device || !device->isOpen())
        return QStringLiteral("error: no device is shown");
    const auto simulated =
        KXSimulatedDeviceHub::instance().find(device->vendorId(), device->productId(), device->serialNumber());
    if (!simulated)
        return QStringLiteral("error: the device shown is not a simulated one");
    // What the device received so far, for scripts that measure the running program.
    if (verb == QLatin1String("count"))
        return QStringLiteral("ok %1 key images, %2 requests").arg(simulated->keyImageCount()).arg(simulated->requestCount());
    const QString model = device->modelKey();
    // The word at index as a number; the fallback when there is no such word, and ok false
    // when the word is no number.
    const auto number = [&](int index, int fallback, bool *ok) {
        *ok = true;
        return index < words.size() ? words.at(index).toInt(ok) : fallback;
    };

    if (verb == QLatin1String("knob")) {
        const DeviceDriver *driver = DeviceDrivers::forModel(model);
        // Numbered as the view shows them, from the top.
        const QList<KnobCodes> knobs = driver ? driver->knobsAsShown() : QList<KnobCodes>();
        bool ok = false;
        const int knob = number(1, 0, &ok);
        if (knobs.isEmpty())
            return QStringLiteral("error: %1 has no knobs").arg(model);
        if (!ok || knob < 1 || knob > knobs.size())
            return QStringLiteral("error: %1 has knobs 1 to %2").arg(model).arg(knobs.size());
        if (words.size() < 3 || words.size() > 4)
            return QStringLiteral("error: a knob turns left or right, or is pressed (press, down, up)");
        const KnobCodes codes = knobs.at(knob - 1);
        const QString what = words.at(2).toLower();
        if (what == QLatin1String("left") || what == QLatin1String("right")) {
            const int ticks = number(3, 1, &ok);
            if (!ok || ticks < 1 || ticks > 100)
                return QStringLiteral("error: ticks are 1 to 100");
            for (int tick = 0; tick < ticks; ++tick)
                simulated->injectKnobEvent(what == QLatin1String("left") ? codes.left : codes.right, 1);
            return QString();
        }
        const bool pressing = what == QLatin1String("press") || what == QLatin1String("down") || what == QLatin1String("up");
        if (pressing && codes.press < 0)
            return QStringLiteral("error: knob %1 of %2 turns only").arg(knob).arg(model);
        if (what == QLatin1String("press") || what == QLatin1String("down"))
            simulated->injectKnobEvent(codes.press, 1);
        if (what == QLatin1String("press") || what == QLatin1String("up"))
            simulated->injectKnobEvent(codes.press, 0);
        if (what != QLatin1String("press") && what != QLatin1String("down") && what != QLatin1String("up"))
            return QStringLiteral("error: a knob turns left or right, or is pressed (press, down, up)");
        return QString();
    }

    // Touches: kind 0 pressed, 1 moved, 2 released, in the device's own report form.
    const auto touch = [&](int kind, int x, int y, quint32 time) { simulated->injectTouch(kind, x, y, time, 1); };
    if (verb == QLatin1String("swipe")) {
        const QString way = words.value(1).toLower();
        if (way != QLatin1String("left") && way != QLatin1String("right"))
            return QStringLiteral("error: a swipe goes left or right");
        const int from = way == QLatin1String("left") ? 700 : 100;
        const int to = way == QLatin1String("left") ? 100 : 700;
        const quint32 start = touchClock();
        for (int step = 0; step <= 6; ++step)
            touch(step == 0 ? 0 : 1, from + (to - from) * step / 6, 60, start + quint32(step * 20));
        touch(2, to, 60, start + 140);
        return QString();
    }
    if (verb == QLatin1String("drag")) {
        // A finger put down at the first point, moved in steady steps and lifted at the
        // second: a pull from the top edge of a screen, or any other drag.
        int point[4] = {};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            point[i] = number(i + 1, -1, &ok);
            if (!ok || point[i] < 0 || words.size() != 5)
                return QStringLiteral("error: a drag needs both points: drag <x1> <y1> <x2> <y2>");
        }
        constexpr int kSteps = 8;
        const quint32 start = touchClock();
        for (int step = 0; step <= kSteps; ++step)
            touch(step == 0 ? 0 : 1, point[0] + (point[2] - point[0]) * step / kSteps,
                  point[1] + (point[3] - point[1]) * step / kSteps, start + quint32(step * 20));
        touch(2, point[2], point[3], start + quint32((kSteps + 1) * 20));
        return QString();
    }
    bool okX = false, okY = false;
    const int x = number(1, -1, &okX);
    const int y = number(2, -1, &okY);
    if (words.size() != 3 || !okX || !okY || x < 0 || y < 0)
        return QStringLiteral("error: a %1 needs the point: %1 <x> <y>").arg(verb);
    touch(0, x, y, touchClock());
    if (verb == QLatin1String("tap")) {
        touch(2, x, y, touchClock() + 60);
        return QString();
    }
    // A long press is told by time: the finger stays down a while on a timer, never by
    // holding the GUI thread.
    const std::weak_ptr<KXSimulatedDevice> held = simulated;
    QTimer::singleShot(kSimulatedHoldMs, this, [held, x, y] {
        if (const auto device = held.lock())
            device->injectTouch(2, x, y, touchClock(), 1);
    });
    return QString();
}

QString DeviceAdmission::simulatePlugOrRecords(const QString &verb, const QString &rest)
{
    // The simulated device behind the device shown, plugged in or not.
    std::shared_ptr<KXSimulatedDevice> shown;
    if (DeviceController *device = shownDevice()) {
        for (const auto &simulated : m_plugging.allDevices()) {
            const KXSimulatedDeviceModel &model = simulated->model();
            if (model.vendorId == device->vendorId() && model.productId == device->productId()
                && model.serialNumber == device->serialNumber())
                shown = simulated;
        }
    }
    if (verb == QLatin1String("unplug"))
        return m_plugging.unplug(rest, shown);
    if (verb == QLatin1String("replug"))
        return m_plugging.replug(rest);

    // records [<device>] [images <folder>]
    QString which = rest;
    QString folder;
    const QRegularExpression imagesWord(QStringLiteral("(^|\\s)images(\\s|$)"));
    const QRegularExpressionMatch images = imagesWord.match(rest);
    if (images.hasMatch()) {
        which = rest.left(images.capturedStart()).trimmed();
        folder = rest.mid(images.capturedEnd()).trimmed();
        if (folder.isEmpty())
            return QStringLiteral("error: records images <folder>: the folder the pictures go to");
        if (QDir::isRelativePath(folder))
            return QStringLiteral("error: the folder of the pictures is given as an absolute path");
    }
    std::shared_ptr<KXSimulatedDevice> device = shown;
    if (!which.isEmpty()) {
        QString error;
        device = SimulatorPlugging::choose(which, m_plugging.allDevices(), &error);
        if (!device)
            return error;
    } else if (!device) {
        const QList<std::shared_ptr<KXSimulatedDevice>> all = m_plugging.allDevices();
        if (all.size() != 1)
            return all.isEmpty() ? QStringLiteral("error: no simulated device")
                                 : QStringLiteral("error: which device? name one by model or serial number");
        device = all.first();
    }
    return SimulatedRequestRecords::describe(*device, folder);
}

QString DeviceAdmission::pressSimulatedKey(int key, KeyHalves halves)
{
    DeviceController *device = shownDevice();
    if (!device || !device->isOpen())
        return QStringLiteral("error: no device is shown");
    const auto simulated =
        KXSimulatedDeviceHub::instance().find(device->vendorId(), device->productId(), device->serialNumber());
    if (!simulated)
        return QStringLiteral("error: the device shown is not a simulated one");
    const QString model = device->modelKey();
    // Presses that no key can take are refused with the reason: a keyboard whose keys come from
    // its network clients, a screen whose keys are touched.
    if (DeviceModelRecords::of(model).takesKeysFromNetworkClients())
        return QStringLiteral("error: the keys of %1 reach %2 from its network clients, not in key reports of the "
                              "device")
            .arg(model, KXCoreConfiguration::getSoftwareName());
    // A card screen's keys are slots on its touch screen: it reports touches, never key codes.
    if (simulated->model().touchReports == KXSimulatedDeviceModel::TouchReports::Screen)
        return QStringLiteral("error: the keys of %1 are on its touch screen: press one with tap <x> <y>").arg(model);
    // The view numbers its keys in layout order; the device reports the code whose software
    // location is that key's location. An index whose location no key of the view has presses
    // nothing, and says so with the indexes that do press a key (the canvas would drop it).
    QSet<int> locations;
    int keyCount = 0;
    for (KXActionCanvasLabel *label : m_canvas->getAllActionCanvasLabel()) {
        if (static_cast<const PluginEventKey &>(*label).getThisSerialNumber() == device->serialNumber()) {
            locations.insert(label->getLocation());
            ++keyCount;
        }
    }
    const auto codeOf = [&model](int location) {
        for (int code = 1; code <= 255; ++code) {
            if (Utilities::mapToSoftwareLocation(model, code) == location)
                return code;
        }
        return -1;
    };
    const auto pressable = [&](int index) {
        if (index < 0 || index >= keyCount)
            return false;
        const int location = Utilities::mapToDeviceLocation(model, index);
        return locations.contains(location) && codeOf(location) > 0;
    };
    if (!pressable(key)) {
        QStringList ranges;
        for (int index = 0; index < keyCount; ++index) {
            if (!pressable(index))
                continue;
            int last = index;
            while (pressable(last + 1))
                ++last;
            ranges << (last == index ? QString::number(index) : QStringLiteral("%1 to %2").arg(index).arg(last));
            index = last;
        }
        if (ranges.isEmpty())
            return QStringLiteral("error: %1 has no key a key report presses").arg(model);
        return QStringLiteral("error: %1 has no key %2: its keys are %3").arg(model).arg(key).arg(ranges.join(QStringLiteral(", ")));
    }
    const int code = codeOf(Utilities::mapToDeviceLocation(model, key));
    if (halves != KeyHalves::ReleaseOnly)
        simulated->injectKeyEvent(code, 1);
    if (halves != KeyHalves::PressOnly)
        simulated->injectKeyEvent(code, 0);
    return QString();
}
