// The output picker against the private sound server: outputs appear when loaded, equal
// descriptions are listed once, the default output first.
#include "inputwidgetstestsupport.h"

#include "capture/audioenumgate.h"
#include "inputwidgets/audiooutputdeviceselectbutton.h"
#include "mediatools.h"
#include "testenvironment.h"

#include <QSignalSpy>

using namespace InputWidgetsTest;

namespace {

using MediaTools::pactl;

class AudioOutputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))
            GTEST_SKIP() << "needs the private sound server of scripts/test.sh";
        if (AudioEnumGate::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output";
    }

    void TearDown() override
    {
        for (const QString &module : std::as_const(modules))
            pactl({"unload-module", module});
    }

    // A null sink with that description; its module is unloaded after the test.
    QString loadSink(const QString &name, const QString &description)
    {
        const QString module = pactl({"load-module", "module-null-sink", "sink_name=" + name,
                                      "sink_properties=device.description=" + description});
        EXPECT_FALSE(module.isEmpty()) << "pactl load-module failed";
        if (!module.isEmpty())
            modules << module;
        return module;
    }

    static int outputsNamed(const QString &description)
    {
        int count = 0;
        for (const AudioOutputDevice &device : AudioEnumGate::audioOutputs())
            count += device.description() == description ? 1 : 0;
        return count;
    }

    QStringList modules;
};

} // namespace

TEST_F(AudioOutputs, TheMenuListsEachDescriptionOnceWithTheDefaultFirst)
{
    const QString twin = QStringLiteral("Trevix_Twin_Output");
    loadSink(QStringLiteral("trevix_twin_a"), twin);
    loadSink(QStringLiteral("trevix_twin_b"), twin);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return outputsNamed(twin) == 2; }, 20000));

    AudioOutputDeviceSelectButton button;
    button.setCurrentDevice(QString());
    const QString standard = AudioEnumGate::defaultAudioOutput().description();
    EXPECT_EQ(button.text(), standard) << "an empty name shows the default output";
    button.updateMenu();
    const QStringList entries = entryTexts(button.menu());
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.at(0), standard);
    EXPECT_EQ(entries.at(1), "---");
    EXPECT_EQ(entries.count(twin), 1);
    EXPECT_EQ(entries.count(standard), 1);
    EXPECT_EQ(button.menu()->defaultAction(), button.menu()->actions().first());

    QSignalSpy changes(&button, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged);
    button.pickMenuEntry(button.menu()->actions().first());
    EXPECT_EQ(changes.count(), 0) << "already shown";
    button.pickMenuEntry(button.menu()->actions().at(entries.indexOf(twin)));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().value<AudioOutputDevice>().description(), twin);
}

TEST_F(AudioOutputs, AnOutputLoadedLaterIsListedAtTheNextOpening)
{
    MenuStandIn menu;
    AudioOutputDeviceSelectButton button;
    const QString late = QStringLiteral("Trevix_Late_Output");
    button.setCurrentDevice(late);
    EXPECT_EQ(button.text(), late) << "an unplugged device's name is shown as it is";
    button.showMenu();
    EXPECT_EQ(menu.marked, "<none>");
    EXPECT_FALSE(entryTexts(button.menu()).contains(late));

    loadSink(QStringLiteral("trevix_late"), late);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return outputsNamed(late) == 1; }, 20000));
    button.showMenu();
    EXPECT_EQ(menu.marked, late);
    EXPECT_EQ(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(late).description(), late);
    EXPECT_TRUE(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(QString()).isNull());
}
