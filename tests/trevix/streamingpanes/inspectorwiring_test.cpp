// The property inspector makes the real streaming panes and relays the keys' events to them.
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/qtaeshandler.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obspropertyinspector.h"
#include "streamingpanes/youtubepluginwidget.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Follows both directions: an appearing key makes the panel create its OBS pane, and a signal from
// that pane's client comes back as a state for the same key.
TEST(StreamingPanesWiringTest, TheInspectorRelaysKeysToTheOBSPaneAndItsStatesBack)
{
    QtAESHandler::setSecretServiceEnabled(false);
    KXPropertyInspectorWidget panel;
    EXPECT_FALSE(panel.findChild<KXObsPaneHost *>()) << "the OBS pane waits for its first OBS key";
    QSignalSpy states(&panel, &KXPropertyInspectorWidget::sigSetState);
    emit panel.sigWillAppearForPrivatePluginAction(QStringLiteral("com.quenby.trevix.obsstudio.record"),
                                                   QStringLiteral("rec"), {});
    auto *obs = panel.findChild<OBSPropertyInspector *>();
    ASSERT_TRUE(obs) << "the start-up object installed the OBS pane";
    EXPECT_EQ(panel.obsPane(), obs);
    EXPECT_TRUE(qobject_cast<YouTubePluginWidget *>(panel.youTubePane()));
    // The appearance alone already reports a state, 1, before any recording signal.
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(1).toInt(), 1);
    // Emitting the client's own signal replaces a running OBS.
    emit obs->client()->sigOBSRecordStateChanged(true);
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(1).at(0).toString(), QStringLiteral("rec"));
    // Recording maps to state 0 and not to 1, so the value must not be read as a boolean.
    EXPECT_EQ(states.at(1).at(1).toInt(), 0);
}
