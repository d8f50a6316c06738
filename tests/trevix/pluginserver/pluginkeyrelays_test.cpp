// Relays and lamp data from plug-ins, carried out on a real key of an open simulated device.
#include "executiontestsupport.h"

#include <QSignalSpy>

#include "kxlibrary/protocol/deviceprotocol.h"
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
            [] { return QList<KXDeviceDisplayWidget *>(); });
    }

    QList<QByteArray> payloads()
    {
        settle();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            out << request.record.payload;
        return out;
    }

    QString context;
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
