// The OBS pane's drop-downs on a long scene list of Debian's real OBS Studio (300 scenes of two
// colour items each): every entry is reached with the mouse, in OBS's own order.
#include "headlessobs.h"
#include "obspanesupport.h"

#include "controls/searchablelistpopup.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsdropdownselectbutton.h"
#include "streamingpanes/obspropertyinspector.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("trevix-obs-long-lists");
const QString kScene = QStringLiteral("com.quenby.trevix.obsstudio.scene");
constexpr int kScenes = 300;

// Runs the event loop until the condition holds or 30000 ms have passed. The result has to be
// asserted, since a timeout shows only as false.
bool waitFor(const std::function<bool()> &condition) { return TestEnvironment::processEventsUntil(condition, 30000); }

// The base takes this class as its template argument, so it reads these static functions without
// an object. They ask for 300 scenes of two items, 600 items in OBS.
class OBSLongListsTest : public HeadlessOBSSuite<OBSLongListsTest>
{
public:
    static QString obsPassword() { return kPassword; }
    static int obsScenes() { return kScenes; }
    static int obsItemsPerScene() { return 2; }
};

// One notch of the mouse wheel over the list, downwards.
void wheelDown(QListWidget *list)
{
    // The position is in the viewport's own coordinates, because a scroll area gets its wheel
    // events through its viewport.
    const QPointF at = list->viewport()->rect().center();
    // Qt counts wheel angles in eighths of a degree: 120 is one notch of 15 degrees, and the minus
    // sign turns it towards the end of the list.
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the caller can look at the new scroll
    // position straight away.
    QApplication::sendEvent(list->viewport(), &wheel);
}

// A row counts as shown when its whole rectangle lies in the viewport; a row cut off at the edge
// does not. The row must exist.
bool shownInList(QListWidget *list, int row)
{
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

} // namespace

TEST_F(OBSLongListsTest, EverySceneOfALongListIsReachedWithTheMouseInOBSsOrder)
{
    OBSPropertyInspector inspector;
    inspector.resize(320, 200);
    inspector.move(40, 40);
    inspector.show();
    ASSERT_TRUE(connectOBSPaneThroughWindow(inspector, obs()->port(), kPassword));
    inspector.connectionWindow()->hide();
    // Both calls name the same key and the same stored scene, "Scene 0", which is why row 0 is the
    // current entry when the list first opens.
    inspector.willAppear(kScene, QStringLiteral("scene-key"), {{"scene", "Scene 0"}});
    inspector.updatePropertyInspectorDisplay(kScene, QStringLiteral("scene-key"), {{"scene", "Scene 0"}});
    auto *scenes = inspector.findChild<OBSDropDownSelectButton *>(QStringLiteral("obsSceneDropDown"));
    ASSERT_TRUE(scenes);
    ASSERT_TRUE(waitFor([&] { return scenes->operations().size() == kScenes; })) << scenes->operations().size();
    // The expected order is numeric: "Scene 2" comes before "Scene 10". A list sorted by text
    // would put "Scene 10" right after "Scene 1" and fail the comparison.
    QList<QString> obsOrder;
    for (int i = 0; i < kScenes; ++i)
        obsOrder << QStringLiteral("Scene %1").arg(i);
    EXPECT_EQ(scenes->operations(), obsOrder) << "the order of OBS's own scene list";
    ASSERT_TRUE(waitFor([&] { return scenes->isVisible(); }));

    // This spy lives through both picks below, so its count is 1 after the first and 2 after the
    // second. The settings are the signal's second argument.
    QSignalSpy settings(&inspector, &KXObsPaneHost::sigSetSettings);
    QTest::mouseClick(scenes, Qt::LeftButton);
    SearchableListPopup *popup = scenes->popup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(waitFor([&] { return popup->isVisible(); }));
    QListWidget *list = popup->list();
    ASSERT_EQ(list->count(), kScenes);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Scene 0"));
    EXPECT_EQ(list->currentRow(), 0) << "the shown scene is the current entry";
    EXPECT_FALSE(list->item(0)->icon().isNull()) << "and marked";
    const QRect screen = scenes->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popup->frameGeometry())) << "the list stays on the screen";
    EXPECT_GE(popup->width(), scenes->width());
    // The wheel loop needs this to start from: were the last row already in view, it would end
    // without turning the wheel once.
    EXPECT_FALSE(shownInList(list, kScenes - 1)) << "more entries than the screen holds";

    // The wheel brings the last scene into view; a click picks it.
    for (int notch = 0; notch < 400 && !shownInList(list, kScenes - 1); ++notch)
        wheelDown(list);
    // The loop also ends after 400 notches, more than the list has rows, so this check tells
    // arrival from giving up.
    ASSERT_TRUE(shownInList(list, kScenes - 1));
    // The row's rectangle is taken after the scrolling, since it moves with the scroll position.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(kScenes - 1)).center());
    ASSERT_TRUE(waitFor([&] { return !scenes->popup(); }));
    ASSERT_EQ(settings.size(), 1);
    EXPECT_EQ(settings.first().at(1).toJsonObject().value("scene").toString(), QStringLiteral("Scene 299"));
    EXPECT_EQ(scenes->text(), QStringLiteral("Scene 299"));

    // Typed into the search field, a part of a name narrows the list; End and Return pick the
    // last entry left.
    QTest::mouseClick(scenes, Qt::LeftButton);
    // The button gives null once its list has closed, so the pointer is fetched again after every
    // opening.
    popup = scenes->popup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(waitFor([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->list()->currentItem()->text(), QStringLiteral("Scene 299"));
    QTest::keyClicks(popup->searchField(), QStringLiteral("scene 12"));
    QStringList narrowed;
    for (int row = 0; row < popup->list()->count(); ++row)
        narrowed << popup->list()->item(row)->text();
    // The typed text matches anywhere in a name and in either case. "Scene 12" and "Scene 120" to
    // "Scene 129" contain it, eleven names; "Scene 112" does not.
    EXPECT_EQ(narrowed, (QStringList{"Scene 12", "Scene 120", "Scene 121", "Scene 122", "Scene 123", "Scene 124",
                                     "Scene 125", "Scene 126", "Scene 127", "Scene 128", "Scene 129"}));
    popup->searchField()->clear();
    // The keys go to the search field, yet they move the list's current row. End followed by Home
    // puts it at row 0, so the row after Page Down measures one page.
    QTest::keyClick(popup->searchField(), Qt::Key_End);
    QTest::keyClick(popup->searchField(), Qt::Key_Home);
    QTest::keyClick(popup->searchField(), Qt::Key_PageDown);
    // The size of a page depends on the font and the screen, so the row is read here instead of
    // being fixed. Row n holds "Scene n", which gives the text expected after Return.
    const int afterPage = popup->list()->currentRow();
    EXPECT_GT(afterPage, 1) << "a page down moves by a page";
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !scenes->popup(); }));
    ASSERT_EQ(settings.size(), 2);
    EXPECT_EQ(scenes->text(), QStringLiteral("Scene %1").arg(afterPage));

    // A scene made in OBS comes at the end, as in OBS's own list.
    OBSWebSocketClient observer;
    observer.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    observer.setWebSocketServerPort(obs()->port());
    observer.setWebSocketServerPassword(kPassword);
    // The spy is in place before the connection starts, so the greeting cannot be missed.
    QSignalSpy hello(&observer, &OBSWebSocketClient::sigHelloFinished);
    observer.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(waitFor([&] { return hello.count() == 1; }));
    // The scene is made by a second client, so the pane has to learn of it from OBS: its list
    // grows from 300 to 301 entries without being opened.
    observer.createScene(QStringLiteral("Made Later"), QString());
    ASSERT_TRUE(waitFor([&] { return scenes->operations().size() == kScenes + 1; }));
    EXPECT_EQ(scenes->operations().last(), QStringLiteral("Made Later"));
    EXPECT_EQ(scenes->operations().first(), QStringLiteral("Scene 0"));
}
