// Relays and lamp data from plug-ins, carried out on a real key of an open simulated device.
#include "executiontestsupport.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSignalSpy>

#include "devicecontrollertestsupport.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginserver/pluginkeyrelays.h"

namespace {
class PluginKeyRelaysTest : public KeyTest::ExecutionFixture
{
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        use(QStringLiteral("com.example.lamp.action"));
        context = key->getContext();
        relays = std::make_unique<PluginKeyRelays>(
            nullptr, [this] { return QList<KXActionCanvasLabel *>{key.get()}; },
            [] { return QList<KXDeviceDisplayWidget *>(); },
            [this] {
                QList<DeviceController *> lamps;
                for (KXDevice *lamp : std::as_const(lampDevices))
                    lamps << ControllerTest::controllerOf(lamp);
                return lamps;
            });
    }

    QList<QByteArray> payloads()
    {
        settle();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            out << request.record.payload;
        return out;
    }

    // A lamp-control accessory opened the way the canvas opens one.
    std::pair<std::shared_ptr<KXSimulatedDevice>, std::unique_ptr<KXDevice>> openLamp(const QString &serial)
    {
        KXSimulatedDeviceModel model;
        model.vendorId = 0x6603;
        model.productId = 0x0001;
        model.serialNumber = serial;
        auto simulatedLamp = KXSimulatedDeviceHub::instance().attach(model);
        auto lamp = std::make_unique<KXDevice>();
        lamp->setCurrentDeviceUUID(QString());
        lamp->setSupportAdjustBrightness(false);
        lamp->setSupportGetDeviceVersion(false);
        lamp->setIsLampControlDevice(true);
        EXPECT_TRUE(lamp->openHidDeviceBySerialNumber(0x6603, 0x0001, serial, KXDevice::ModeWired));
        return {simulatedLamp, std::move(lamp)};
    }

    static QList<QByteArray> received(KXDevice &lamp, KXSimulatedDevice &simulatedLamp)
    {
        QDeadlineTimer deadline(kWaitMs);
        while (lamp.isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulatedLamp.requests())
            out << request.record.payload;
        return out;
    }

    QString context;
    QList<KXDevice *> lampDevices;
    std::unique_ptr<PluginKeyRelays> relays;
};

QJsonObject lampPayload(const QJsonArray &bytes)
{
    return {{QStringLiteral("controlType"), QStringLiteral("lampControl")}, {QStringLiteral("lampControlArray"), bytes}};
}
} // namespace

TEST(PluginKeyRelaysBytes, NumbersKeepTheirLowEightBitsAndOtherValuesGiveZero)
{
    EXPECT_EQ(PluginKeyRelays::byteList(QJsonArray{255, 256, -1, 3.9, QStringLiteral("x"), QJsonValue(), 4294967297.0}),
              (QList<quint8>{0xFF, 0x00, 0xFF, 0x03, 0x00, 0x00, 0x01}));
    EXPECT_EQ(PluginKeyRelays::fitLightStrip(QList<quint8>(200, 7)).size(), DeviceProtocol::kLightStripPayload);
    EXPECT_EQ(PluginKeyRelays::fitLightStrip(QList<quint8>(3, 7)).size(), 3);
}

TEST_F(PluginKeyRelaysTest, SetRgbSendsOneLightStripPacketAndLongDataIsCut)
{
    QSignalSpy logged(relays.get(), &PluginKeyRelays::sigPrintLog);
    relays->onSetRGB(context, QString(), {{QStringLiteral("RGB"), QJsonArray()}});
    relays->onSetRGB(QStringLiteral("other"), QString(), {{QStringLiteral("RGB"), QJsonArray{1, 2, 3}}});
    EXPECT_TRUE(payloads().isEmpty());

    relays->onSetRGB(context, QString(), {{QStringLiteral("RGB"), QJsonArray{1, 2, 3}}});
    EXPECT_EQ(payloads(), (QList<QByteArray>{DeviceProtocol::lightStrip({1, 2, 3})}));
    EXPECT_EQ(logged.takeFirst().at(0).toString(), QStringLiteral("发送灯控的数组 3"));

    simulated->clearRequests();
    QJsonArray many;
    for (int i = 0; i < 130; ++i)
        many.append(i);
    relays->onSetRGB(context, QString(), {{QStringLiteral("RGB"), many}});
    const QList<QByteArray> sent = payloads();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().size(), 128);
    EXPECT_EQ(quint8(sent.first().at(127)), 117) << "the last byte that fits";
}

TEST_F(PluginKeyRelaysTest, LampBytesGoToTheFoundKeysDeviceOnlyForLampControl)
{
    relays->onSendToDevice(context, QStringLiteral("com.example.lamp.action"),
                           {{QStringLiteral("controlType"), QStringLiteral("other")},
                            {QStringLiteral("lampControlArray"), QJsonArray{1}}});
    relays->onSendToDevice(context, QStringLiteral("com.example.other"), lampPayload(QJsonArray{1}));
    EXPECT_TRUE(payloads().isEmpty());
    relays->onSendToDevice(context, QStringLiteral("com.example.lamp.action"), lampPayload(QJsonArray{0x41, 0x42}));
    const QList<QByteArray> sent = payloads();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.last().contains("AB"));
}

TEST_F(PluginKeyRelaysTest, TheInspectorHearsOnlyTheSelectedKeyWithTheKeysAction)
{
    const QString message = QStringLiteral(R"({"action":"forged","event":"sendToPropertyInspector","payload":{"a":1}})");
    relays->onSendToPropertyInspector(context, message, QString());
    EXPECT_TRUE(plugins.eventsNamed(QStringLiteral("sendToPropertyInspector")).isEmpty());
    key->changeToClickStyles();
    relays->onSendToPropertyInspector(context, message, QString());
    const auto relayed = plugins.eventsNamed(QStringLiteral("sendToPropertyInspector"));
    ASSERT_EQ(relayed.size(), 1);
    const QJsonObject frame = QJsonDocument::fromJson(relayed.first().fields.value(QStringLiteral("message")).toString().toUtf8()).object();
    EXPECT_EQ(frame.value(QStringLiteral("action")).toString(), QStringLiteral("com.example.lamp.action"));
    EXPECT_EQ(frame.value(QStringLiteral("payload")).toObject(), (QJsonObject{{QStringLiteral("a"), 1}}));
}

TEST_F(PluginKeyRelaysTest, LampAccessoriesWithThePayloadsIdsGetTheFileAndTheBytes)
{
    auto firstLamp = openLamp(QStringLiteral("LAMP-1"));
    auto secondLamp = openLamp(QStringLiteral("LAMP-2"));
    std::shared_ptr<KXSimulatedDevice> firstSimulated = firstLamp.first, secondSimulated = secondLamp.first;
    KXDevice *first = firstLamp.second.get();
    KXDevice *second = secondLamp.second.get();
    const auto detach = qScopeGuard([&] {
        first->closeHidDevice();
        second->closeHidDevice();
        KXSimulatedDeviceHub::instance().detach(firstSimulated);
        KXSimulatedDeviceHub::instance().detach(secondSimulated);
    });
    lampDevices = {first, nullptr, second};
    // What opening sent is not the plug-in's.
    received(*first, *firstSimulated);
    received(*second, *secondSimulated);
    firstSimulated->clearRequests();
    secondSimulated->clearRequests();
    QSignalSpy logged(relays.get(), &PluginKeyRelays::sigPrintLog);

    QJsonObject payload = lampPayload(QJsonArray{0x10, 0x20, 0x130});
    payload.insert(QStringLiteral("lampType"), QStringLiteral("DeskLamp"));
    payload.insert(QStringLiteral("lampControlFile"), QStringLiteral("scene:warm"));
    // Another accessory's ids: the lamps hear nothing, and neither does the key's device.
    payload.insert(QStringLiteral("device"), QJsonObject{{QStringLiteral("vid"), 0x6603}, {QStringLiteral("pid"), 2}});
    relays->onSendToDevice(context, QStringLiteral("com.example.lamp.action"), payload);
    EXPECT_TRUE(received(*first, *firstSimulated).isEmpty());
    EXPECT_EQ(logged.count(), 1);

    // Every kept lamp with the ids gets the file's text, then the bytes; the key named by the
    // context plays no part, and its device gets nothing.
    payload.insert(QStringLiteral("device"), QJsonObject{{QStringLiteral("vid"), 0x6603}, {QStringLiteral("pid"), 1}});
    relays->onSendToDevice(QStringLiteral("no such key"), QStringLiteral("com.example.other"), payload);
    const QList<QByteArray> expected{QByteArrayLiteral("scene:warm"), QByteArray::fromHex("102030")};
    for (const auto &lamp : {firstLamp.first, secondLamp.first}) {
        const QList<QByteArray> sent = received(lamp == firstSimulated ? *first : *second, *lamp);
        ASSERT_EQ(sent.size(), 2) << [&] {
            QStringList hex;
            for (const QByteArray &payload : sent)
                hex << QString::fromLatin1(payload.toHex());
            return hex.join(' ').toStdString();
        }();
        EXPECT_TRUE(sent.at(0).contains(expected.at(0))) << sent.at(0).toHex().constData();
        EXPECT_TRUE(sent.at(1).contains(expected.at(1))) << sent.at(1).toHex().constData();
    }
    EXPECT_TRUE(payloads().isEmpty());
    QStringList lines;
    for (const QList<QVariant> &line : logged)
        lines << line.at(0).toString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("发送灯控的数据了  【】"), QStringLiteral("发送灯控的数据了  【】"),
                                  QStringLiteral("找到pid vid了 26115 1  【】"), QStringLiteral("找到pid vid了 26115 1  【】")}));

    // Only bytes: the file is not sent.
    firstSimulated->clearRequests();
    payload.remove(QStringLiteral("lampControlFile"));
    relays->onSendToDevice(context, QStringLiteral("com.example.lamp.action"), payload);
    const QList<QByteArray> bytesOnly = received(*first, *firstSimulated);
    ASSERT_EQ(bytesOnly.size(), 1);
    EXPECT_TRUE(bytesOnly.first().contains(expected.at(1)));
}
