// The dial-pad widget offscreen: its pages and selectors, the layout tables of both pages,
// the looks of its keys and the status query.
#include "englishinterface.h"
#include "devicecontrollertestsupport.h"
#include "dialpadfixture.h"

#include "devicepanels/hadrixsettingsedlabel.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

// Computes the positions without building a widget. Marker i belongs to key i; keys 0 to 2 stand
// in the left column at x 28 and keys 3 to 5 in the right one at x 515. The rows are not evenly
// spaced: the second key starts at 82, which is 25 plus the key height of 55 and a gap of 2.
TEST(DialPodLayout, KeysAndMarkersFollowTheirRulesFromThePicture)
{
    const auto layout = OrvoHadrixDialpodWidget::layoutFor(QPoint(110, 25), 350);
    const QPoint keys[] = {{28, 25}, {28, 82}, {28, 318}, {515, 35}, {515, 200}, {515, 318}};
    const QPoint markers[] = {{87, 60}, {93, 109}, {93, 340}, {480, 57}, {485, 227}, {480, 340}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layout.keys[i], keys[i]) << i;
        EXPECT_EQ(layout.markers[i], markers[i]) << i;
    }
}

TEST(MyHLinePainting, ADotAtDefaultWidthABarWithHalfCircleEndsWhenWider)
{
    MyHLine line;
    line.setBackgroundColor(QColor(0, 0, 255));
    EXPECT_EQ(line.size(), QSize(4, 4));
    line.resize(45, 10);
    QImage image(line.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the corners;
    // the transparent image then shows only what the line paints itself.
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // A bar: filled in the middle, the very corners stay empty (radius 10 / 2 = 5).
    EXPECT_EQ(image.pixelColor(22, 5).blue(), 255);
    // The middle of this pixel is about 6.4 from the centre of the corner's circle at (5, 5),
    // outside the radius of 5.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

class DialPadPagesTest : public DialPadTest
{
};

// On the page the user sees, no two keys touch or overlap (the second stands 2 px under the
// first, as on the device).
TEST_F(DialPadPagesTest, TheDialPodsKeysStandApartOnThePage)
{
    OrvoHadrixDialpodWidget *page = dialPad->dialpodPage();
    ASSERT_EQ(page->keys().size(), 6);
    page->setAllActionBtnisShow(true);
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            // Grown by one pixel on each side, so keys that merely touch count as overlapping too.
            // The first key covers y 25 to 79 and grows to 80; the second begins at 82 and passes.
            const QRect a = page->keys().at(i)->geometry().adjusted(-1, -1, 1, 1);
            EXPECT_FALSE(a.intersects(page->keys().at(j)->geometry())) << i << " and " << j;
        }
    }
}

TEST_F(DialPadPagesTest, BuiltWithBothPagesTheRingKeysFirstAndTheDialPodShown)
{
    // The view's list holds the ring's eight keys before the dial pod's six, so an index is not a
    // location: index 0 has location 8, and index 8 has location 1.
    QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
    ASSERT_EQ(keys.size(), 14);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(keys.at(i)->getLocation(), 8 + i) << i;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(keys.at(8 + i)->getLocation(), i + 1) << i;
        // Indexes 3 and 4, which are locations 4 and 5, are the knobs; the other four are ordinary
        // keys.
        EXPECT_EQ(keys.at(8 + i)->getController(), (i == 3 || i == 4) ? "Knob" : "Keypad") << i;
        EXPECT_EQ(keys.at(8 + i)->size(), QSize(55, 55));
    }
    EXPECT_EQ(dialPad->size(), QSize(730, 400));
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), dialPad->dialpodPage());
    EXPECT_TRUE(dialPad->selector(HadrixWidget::kDialpodPage)->isShowingSelected());
    EXPECT_FALSE(dialPad->selector(HadrixWidget::kActionRingPage)->isShowingSelected());
    EXPECT_EQ(ControllerTest::deviceOf(view->currentController())->getCurrentDeviceUUID(), "Orvo-Hadrix-Dialpod");
    // The ring page's editing layout.
    const QPoint editing[] = {{262, 42}, {163, 82}, {123, 178}, {163, 273}, {262, 313}, {356, 273}, {398, 178}, {356, 81}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(slotKey(i)->pos(), editing[i]) << i;
    EXPECT_EQ(ring->rotaryWidget()->size(), QSize(270, 270));
    EXPECT_EQ(ring->cancelButton()->pos(), QPoint(120, 120));
    // Without a parent the rotary widget is a window of its own, so it is neither placed nor
    // clipped by the ring page.
    EXPECT_EQ(ring->rotaryWidget()->parent(), nullptr);
}

TEST_F(DialPadPagesTest, TheKeyPadSelectorAndUnknownNamesChangeNoPage)
{
    QWidget *before = dialPad->GetCurrentShowWidget();
    // Emitting the signal runs the connected handlers as a real click would, without needing the
    // widget on screen.
    emit dialPad->selector(HadrixWidget::kKeyPadPage)->clicked();
    dialPad->ShowPageForName(QString());
    dialPad->ShowPageForName(QStringLiteral("Orvo-Hadrix-KeyPad"));
    dialPad->ShowPageForName(QStringLiteral("elsewhere"));
    dialPad->GoWidgetForWidgetName(QStringLiteral("elsewhere"));
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), before);
    EXPECT_TRUE(dialPad->selector(HadrixWidget::kDialpodPage)->isShowingSelected());
}

TEST_F(DialPadPagesTest, TheRingSelectorWithoutASelectedRingKeyWarnsAndChangesNothing)
{
    // Carrying the ring action is not enough: the key must also be the selected one, so this click
    // only warns.
    dialKey(0)->setActionData(ringAction());
    emit dialPad->selector(HadrixWidget::kActionRingPage)->clicked();
    // Counted by the handler from SetUp, which takes the place of the message box; a real one
    // would block the test.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), dialPad->dialpodPage());
    // Selected, it opens the ring page for that key (the view loads the ring).
    dialKey(0)->changeToClickStyles();
    emit dialPad->selector(HadrixWidget::kActionRingPage)->clicked();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), ring);
    EXPECT_EQ(ring->ringActionId(), "ring-1");
    // A page shown again has no selected key.
    dialPad->GoWidgetForWidgetName(HadrixWidget::kDialpodPage);
    EXPECT_FALSE(dialKey(0)->isOnClickStyles());
}

// The warning itself, in the English interface: the program's box, read while it is up.
TEST_F(DialPadPagesTest, TheRingWarningIsInTheInterfacesLanguage)
{
    const EnglishInterface english;
    // An empty handler brings back the program's own message box.
    dialPad->setWarningHandler({});
    QString title;
    QString text;
    // Queued before the click, because the box runs its own event loop and the click does not
    // return until it is closed. The timer fires inside that loop, reads the texts and accepts the
    // box. If some other modal widget is up or none at all, the texts stay empty and the checks
    // below fail.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    emit dialPad->selector(HadrixWidget::kActionRingPage)->clicked();
    EXPECT_EQ(title, "Trevix");
    EXPECT_EQ(text, "You have not chosen the Action Ring plugin!\n\tSo the Action Ring settings page cannot be opened.");
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), dialPad->dialpodPage());
}

TEST_F(DialPadPagesTest, InTheWindowTheRingKeyEditsTheRingAndASecondPressReturns)
{
    // The view takes a hidden main window to mean that the user is away, so it has to be shown for
    // the key to open the editing page and leave the rotary widget closed.
    mainWindow->show();
    view->displayActionWidget(ringAction());
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), ring);
    EXPECT_FALSE(ring->RRotaryWidgetIsShow());
    // The same action again, while its ring is being edited, goes back to the dial pod page.
    view->displayActionWidget(ringAction());
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), dialPad->dialpodPage());
}

// A drag over the container brings the dial pod's keys up, even one of something other than
// an action, which the container itself does not take; the end of a drag from the action list
// hides them again, dropped or not.
TEST_F(DialPadPagesTest, DragsRevealTheDialPodKeysAndTheirEndHidesThem)
{
    // isHidden() gives the key's own state even while its window is not shown; isVisible() would
    // be false in both cases.
    EXPECT_TRUE(dialKey(2)->isHidden());
    // The second pass starts from keys hidden by the first, so it also checks that a later drag
    // reveals them again.
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "not dropped");
        QMimeData data;
        data.setObjectName(QStringLiteral("something else"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers at once, so the effect can be checked on the next line without
        // running the event loop.
        QCoreApplication::sendEvent(dialPad, &enter);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_FALSE(dialKey(2)->isHidden());
        dialPad->onSignalsDragEvent(dropped);
        EXPECT_TRUE(dialKey(2)->isHidden());
    }
}

TEST_F(DialPadPagesTest, MarkersFollowTheirKeysActionAppearingAndLeaving)
{
    HadrixSettingsedLabel *marker = dialPad->dialpodPage()->findSettingsedForAction(dialKey(1));
    ASSERT_TRUE(marker);
    // A ring key has no marker on this page, so the search gives null, as it does for a null key;
    // callers have to check the result.
    EXPECT_EQ(dialPad->dialpodPage()->findSettingsedForAction(slotKey(0)), nullptr);
    EXPECT_EQ(dialPad->dialpodPage()->findSettingsedForAction(nullptr), nullptr);
    // The signals are emitted by hand in place of a plugin. The marker is expected to follow them
    // alone, as no action is set on the key.
    emit dialKey(1)->sigWillAppearForPrivatePluginAction(QStringLiteral("a"), QStringLiteral("c"), QJsonObject());
    EXPECT_FALSE(marker->isHidden());
    emit dialKey(1)->sigWillDisappearForPrivatePluginAction(QStringLiteral("a"), QStringLiteral("c"));
    EXPECT_TRUE(marker->isHidden());
}

TEST_F(DialPadPagesTest, KeyLooksAndImageCornersDependOnTheirRole)
{
    slotKey(0)->changeStyles(true);
    EXPECT_TRUE(slotKey(0)->styleSheet().contains("border-width: 2px"));
    EXPECT_TRUE(slotKey(0)->styleSheet().contains("rgb(0, 120, 255)"));
    EXPECT_TRUE(slotKey(0)->styleSheet().contains("border-radius: 22px"));
    slotKey(0)->setIsActionRingMode(true);
    // The style sheet is built by changeStyles(), so it is called again for the new mode to show:
    // the 2 px blue border gives way to one of zero width.
    slotKey(0)->changeStyles(true);
    EXPECT_TRUE(slotKey(0)->styleSheet().contains("border-width: 0px"));
    EXPECT_TRUE(slotKey(0)->styleSheet().contains("rgba(35, 35, 35, 100)"));
    // The cast is unchecked and relies on the dial pod page building its keys as the same class as
    // the ring's, though its list holds them by their base type.
    auto *pod = static_cast<HadrixActionRingActionCanvasLabel *>(dialKey(0));
    pod->changeStyles(false);
    EXPECT_TRUE(pod->styleSheet().contains("border-radius: 13px"));
    // For the same argument of 100 the ring key gives 48 and the dial pod key 25, so the rounding
    // follows the key's role and not the size alone.
    EXPECT_EQ(slotKey(0)->imageCornerRadius(100), 48);
    EXPECT_EQ(pod->imageCornerRadius(100), 25);
}

TEST_F(DialPadPagesTest, TheStatusQueryGoesToTheOpenDevice)
{
    dialPad->AskingStatusForDevice();
    settle();
    int queries = 0;
    // SetUp cleared the requests made while the view was opened. Comparing the payload leaves out
    // any other traffic, so exactly one match means that the query was sent once.
    for (const KXSimulatedRequest &request : simulated->requests())
        queries += request.record.payload == DeviceProtocol::dialPadStatusRequest() ? 1 : 0;
    EXPECT_EQ(queries, 1);
}

TEST(DialPadWithoutDevice, TheDialPodPageHasThePictureAndNoKeys)
{
    QList<KXActionCanvasLabel *> keys;
    // With null in place of the view the page builds no keys and adds none to the shared list, but
    // still places its picture at (110, 25), the origin used in the layout test.
    OrvoHadrixDialpodWidget page(keys, nullptr);
    EXPECT_TRUE(page.keys().isEmpty());
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(page.backgroundLabel()->pos(), QPoint(110, 25));
}
