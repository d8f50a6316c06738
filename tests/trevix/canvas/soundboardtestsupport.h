#pragma once

#include "canvastestsupport.h"
#include "mediatools.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "canvas/soundboardplayers.h"
#include "capture/mediaplayer.h"
#include "keys/kxactioncanvaslabel.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>

namespace SoundTest {

// A sine tone of that length made by ffmpeg, as the users' sound files are.
inline QString makeTone(const QString &folder, const QString &name, double seconds)
{
    return MediaTools::makeTone(folder + QLatin1Char('/') + name, seconds);
}

inline QJsonObject soundSettings(const QString &path, int playType, int fadeType = 0, int volume = 50)
{
    return QJsonObject{{"path", path}, {"volume", volume}, {"actionType", playType}, {"fadeType", fadeType},
                       {"fadeDuration", 1}};
}

inline ActionData soundRecord(const QString &actionID, const QJsonObject &settings)
{
    ActionData record;
    record.UUID = QStringLiteral("com.quenby.trevix.soundboard.playaudio");
    record.ActionID = actionID;
    record.Settings = settings;
    record.States = QJsonArray{QJsonObject{}, QJsonObject{}};
    return record;
}

// A canvas showing a simulated key pad whose first keys get sound actions; sounds go to the
// private sound server's silent output.
class SoundFixture : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        if (QMediaDevices::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output (scripts/test.sh starts a private sound server)";
        folder = TestEnvironment::currentHome();
        players = canvas->soundboardPlayers();
        players->setFadeTickInterval(1);
        ASSERT_TRUE(show("Tazmer"));
        labels = canvas->getAllActionCanvasLabel();
        ASSERT_GE(labels.size(), 3);
    }

    void TearDown() override
    {
        if (canvas)
            canvas->stopAudioPlay();
        flushDeletions();
        CanvasFixture::TearDown();
    }

    KXActionCanvasLabel *soundKey(int index, const QString &actionID, const QJsonObject &settings)
    {
        labels[index]->setActionData(soundRecord(actionID, settings));
        return labels[index];
    }

    static bool playing(MediaPlayer *player) { return player && player->currentPlaybackState() == 1; }

    // Sound servers and decoders answer slowly on a busy machine: a generous bound.
    bool waitFor(const std::function<bool()> &condition) { return processUntil(condition, 30000); }

    // Lets the deferred deletions of finished players happen.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString folder;
    SoundboardPlayers *players = nullptr;
    QList<KXActionCanvasLabel *> labels;
};

} // namespace SoundTest
