#include "canvas/pluginkeytyper.h"
#include "devicecontrollertestsupport.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// A keyboard that records the command records it is handed.
class RecordingKeyboard : public KXDevice
{
public:
    bool isHidDeviceOpen() const override { return open; }
    void submitRecord(const ImageStruct &record, bool flag) override
    {
        EXPECT_FALSE(flag);
        records << record;
    }
    bool open = true;
    QList<ImageStruct> records;
};

// Steps the tests run by hand, with the delays they were scheduled with.
struct ManualClock
{
    PluginKeyTyper::Scheduler scheduler()
    {
        return [this](int ms, std::function<void()> step) {
            delays << ms;
            steps << std::move(step);
        };
    }
    void runAll()
    {
        while (!steps.isEmpty())
            steps.takeFirst()();
    }
    QList<int> delays;
    QList<std::function<void()>> steps;
};

constexpr int kShift = 56; // left Shift among the hotkey key values
constexpr int kVolumeUp = 113;

QJsonArray keyList(const QList<std::pair<int, int>> &entries)
{
    QJsonArray list;
    for (const auto &[key, downUp] : entries)
        list.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("downUp"), downUp}});
    return list;
}

QByteArray packet(char kind, quint8 byte10, const QByteArray &held = {})
{
    QByteArray bytes("CRT\0\0KEY\0", 9);
    bytes.append(kind).append(char(byte10)).append('\0').append(held);
    return bytes;
}

quint8 code(int key) { return HotkeyKeyValueHandler::instance()->mapToHardwareKey(key); }

class PluginKeyTyperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        typer.setScheduler(clock.scheduler());
    }
    void type(const QJsonArray &list, const QString &context = QStringLiteral("ctx"))
    {
        typer.onPluginTriggerKey(context, QString(), {{QStringLiteral("keyList"), list}});
    }
    QList<QByteArray> sent() const
    {
        QList<QByteArray> payloads;
        for (const ImageStruct &record : keyboard.records) {
            EXPECT_EQ(record.command, ImageStructCommand::CommandPacket);
            EXPECT_EQ(record.keyIndex, -1);
            EXPECT_EQ(record.sendParameters, ImageStruct::kDefaultSendParameters);
            payloads << record.payload;
        }
        return payloads;
    }

    RecordingKeyboard keyboard;
    ManualClock clock;
    PluginKeyTyper typer{[this](const QString &context) -> QPointer<DeviceController> {
        return context == QLatin1String("ctx") ? ControllerTest::controllerOf(&keyboard) : nullptr;
    }};
};

} // namespace

TEST(KeyToHidConsumer, MediaKeysAndNothingElse)
{
    const std::pair<unsigned, quint16> table[] = {{113, 0xE9}, {109, 0xEA}, {110, 0xE2}, {100, 0xCD},
                                                  {99, 0xB5},  {101, 0xB6}, {0, 0},       {56, 0}};
    for (const auto &[key, usage] : table)
        EXPECT_EQ(keyToHidConsumer(key), usage) << key;
}

TEST_F(PluginKeyTyperTest, VolumeUpPressAndReleaseAreTwoMediaReportsFifteenMillisecondsApart)
{
    type(keyList({{kVolumeUp, 1}, {kVolumeUp, 0}}));
    EXPECT_EQ(sent(), (QList<QByteArray>{packet(2, 0xE9)})) << "the second waits for its gap";
    clock.runAll();
    EXPECT_EQ(sent(), (QList<QByteArray>{packet(2, 0xE9), packet(2, 0)}));
    EXPECT_EQ(clock.delays, (QList<int>{15}));
}

TEST_F(PluginKeyTyperTest, SevenKeysHoldOnlyTheFirstSixAndARepeatedPressHoldsOnce)
{
    const int keys[] = {0, 1, 2, 3, 4, 5, 6};
    QList<std::pair<int, int>> presses;
    for (int key : keys)
        presses << std::pair{key, 1};
    presses << std::pair{0, 1};
    type(keyList(presses));
    clock.runAll();
    const QList<QByteArray> packets = sent();
    ASSERT_EQ(packets.size(), 8);
    QByteArray six;
    for (int i = 0; i < 6; ++i)
        six.append(char(code(keys[i])));
    EXPECT_EQ(packets[5], packet(0, 0, six));
    EXPECT_EQ(packets[6], packet(0, 0, six)) << "a seventh key is ignored";
    EXPECT_EQ(packets[7], packet(0, 0, six)) << "a held key is held once";
    EXPECT_EQ(clock.delays, QList<int>(7, 15));
}

TEST_F(PluginKeyTyperTest, ShiftSequenceSetsTheModifierOnTheFirstThreeReports)
{
    const quint8 shift = HotkeyKeyValueHandler::instance()->mapToHardwareModifiersKey(kShift);
    ASSERT_NE(shift, 0);
    type(keyList({{kShift, 1}, {4, 1}, {4, 0}, {kShift, 0}}));
    clock.runAll();
    EXPECT_EQ(sent(), (QList<QByteArray>{packet(0, shift), packet(0, shift, QByteArray(1, char(code(4)))),
                                         packet(0, shift), packet(0, 0)}));
}

TEST_F(PluginKeyTyperTest, KeyboardEntriesAfterAMediaKeyAreKeyboardReportsAgain)
{
    type(keyList({{0, 1}, {kVolumeUp, 1}, {1, 1}}));
    clock.runAll();
    EXPECT_EQ(sent(), (QList<QByteArray>{packet(0, 0, QByteArray(1, char(code(0)))), packet(2, 0xE9),
                                         packet(0, 0, QByteArray(1, char(code(1))))}));
}

TEST_F(PluginKeyTyperTest, UnknownContextsClosedDevicesAndLongListsAreHandledQuietly)
{
    type(keyList({{0, 1}}), QStringLiteral("other"));
    type(QJsonArray());
    typer.onPluginTriggerKey(QStringLiteral("ctx"), QString(), {});
    keyboard.open = false;
    type(keyList({{0, 1}, {0, 0}}));
    clock.runAll();
    EXPECT_TRUE(keyboard.records.isEmpty());
    EXPECT_TRUE(clock.delays.isEmpty()) << "entries a closed device does not get leave no pause";

    keyboard.open = true;
    QList<std::pair<int, int>> many;
    for (int i = 0; i < 300; ++i)
        many << std::pair{0, i % 2 == 0 ? 1 : 0};
    type(keyList(many));
    clock.runAll();
    EXPECT_EQ(keyboard.records.size(), PluginKeyTyper::kMaxEntries);
    // Missing members read as 0: key 0 released.
    EXPECT_EQ(PluginKeyTyper::buildPackets(QJsonArray{QJsonObject{}}), (QList<QByteArray>{packet(0, 0)}));
}
