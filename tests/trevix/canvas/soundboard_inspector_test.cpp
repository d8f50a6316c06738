// The sound pane of the property inspector on playing sounds: ffmpeg-made mp3, flac and mov
// files on the private sound server's silent output. The volume follows the slider at once;
// another choice stops the sound.
#include "soundboardtestsupport.h"

#include "inputwidgets/audioplaytypeselectbutton.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QMenu>
#include <QSlider>

using namespace SoundTest;

class SoundPane : public SoundFixture
{
protected:
    void SetUp() override
    {
        KXPluginManager::allowNewInstance();
        SoundFixture::SetUp();
    }
    void TearDown() override
    {
        SoundFixture::TearDown();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
    }
};

TEST_F(SoundPane, TheSliderSetsThePlayingVolumeAndAPlayTypeStopsIt)
{
    LanguageUtilities::instance()->initLanguage(QString());
    // The built-in actions' plug-in, as the program installs it.
    const QJsonObject manifest{{"Name", "Built-ins"},
                               {"Actions", QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.soundboard.playaudio"}}}}};
    const QString plugin = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.example.sounds.doVideva");
    TestEnvironment::writeFile(plugin + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
    KXPluginManager::instance()->registerManifest(plugin, manifest);
    KXPropertyInspectorWidget panel;
    // A mov holds PCM here: the installed GStreamer plug-ins decode no AAC.
    ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=30", "-c:a",
                                    "pcm_s16le", folder + QStringLiteral("/tone.mov")}));
    for (const char *name : {"tone.mp3", "tone.flac", "tone.mov"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name) == QLatin1String("tone.mov") ? folder + QStringLiteral("/tone.mov")
                                                                                    : makeTone(folder, QString::fromLatin1(name), 30);
        KXActionCanvasLabel *key = soundKey(0, QStringLiteral("S-%1").arg(QString::fromLatin1(name)), soundSettings(file, 0));
        panel.showActionPropertyInspectorWidget(key);
        ASSERT_TRUE(panel.paneWidget(InspectorDispatch::Pane::Sound)->isVisibleTo(&panel)) << panel.shownPane().toStdString();
        ASSERT_EQ(panel.shownActionCanvasLabel(), key);
        canvas->startAudioPlay(key, -1);
        ASSERT_TRUE(waitFor([&] { return playing(players->currentPlayer()); }));
        EXPECT_FLOAT_EQ(players->currentPlayer()->volume(), 0.5f);

        panel.actionPanes().volume->setValue(70);
        EXPECT_FLOAT_EQ(players->currentPlayer()->volume(), 0.7f);
        EXPECT_TRUE(playing(players->currentPlayer())) << "the volume does not stop the sound";
        EXPECT_EQ(key->getSettings(-2).value("volume").toInt(), 70);

        AudioPlayTypeSelectButton *playType = panel.actionPanes().playType;
        playType->pickMenuEntry(playType->menu()->actions().at(2));
        EXPECT_TRUE(waitFor([&] { return !playing(players->currentPlayer()); }));
        EXPECT_EQ(key->getSettings(-2).value("actionType").toInt(), 2);
    }
}
