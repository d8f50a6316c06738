// The common frame of the view's assembly: page bar, help button and its timer, Lorva
// display mode, Pirrel slide switch and strip mode, Dunvel orientation, key look resets.
#include "layoutfixture.h"
#include "deviceview/deviceviewparts.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"
#include "keys/keydeviceoutput.h"

#include "common/languageutilities.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "deviceview/kxlightknolabel.h"
#include "deviceview/kxobrechscreensaverlabel.h"
#include "deviceview/simulateddevicestartup.h"
#include "sceneeditor/kxpages.h"
#include "testenvironment.h"
#include "scenetestsupport.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <QApplication>
#include <QDir>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The page bar takes part in every assembly. For a model on the unsupported list it is expected to
// be hidden. mid(0, 3) builds at most the first three models of that list, so a model further down
// it is not covered here.
TEST(DeviceViewAssembly, PageBarStartsWithOnePageAndIsHiddenForModelsWithoutPages)
{
    auto velkor = assembledView(QStringLiteral("VelkorV3"));
    EXPECT_EQ(velkor->pageBar()->pageCount(), 1);
    EXPECT_EQ(velkor->pageBar()->currentPage(), 1);
    EXPECT_FALSE(velkor->pageBar()->isHidden());
    for (const QString &model : Utilities::getUnsupportedPagesDevices().mid(0, 3)) {
        SCOPED_TRACE(model.toStdString());
        auto view = assembledView(model);
        EXPECT_TRUE(view->pageBar()->isHidden());
    }
}

// The current scene of the test device, with the pages given.
class PageCountTest : public SceneTest::StoreTest
{
protected:
    // Writes a main scene to disk, loads it back through the store and records it for VelkorV3
    // with serial SER0001, so it must run before the view is assembled. The ASSERT_TRUE at its end
    // leaves only this helper; a calling test goes on after a failure.
    void useScene(const QJsonValue &pages)
    {
        const QString name = SceneTest::sceneName(1);
        QJsonObject manifest{{QStringLiteral("Name"), QStringLiteral("Main")}, {QStringLiteral("Actions"), QJsonObject()}};
        // An undefined value leaves the "Pages" key out of the manifest altogether, which is a
        // different case from an object whose page list is empty.
        if (!pages.isUndefined())
            manifest.insert(QStringLiteral("Pages"), pages);
        SceneTest::makeMainScene(name, manifest);
        // The folder path for the device configuration comes from the loaded profile, so the
        // manifest has to be on disk before this load.
        const ProfileData loaded = store->loadProfile(name);
        ASSERT_TRUE(Utilities::saveDeviceConfig(QStringLiteral("VelkorV3"), name, loaded.folderPath,
                                                QStringLiteral("SER0001"), QString()));
    }
};

TEST_F(PageCountTest, OnePageButtonPerPageOfTheCurrentScene)
{
    // Three entries must give three buttons. The current page "b" is part of the manifest but is
    // not checked here.
    useScene(QJsonObject{{QStringLiteral("Current"), QStringLiteral("b")},
                         {QStringLiteral("Pages"), QJsonArray{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}});
    EXPECT_EQ(assembledView(QStringLiteral("VelkorV3"))->pageBar()->pageCount(), 3);
}

TEST_F(PageCountTest, AnEmptyOrMissingPageListGivesOnePage)
{
    useScene(QJsonObject{{QStringLiteral("Pages"), QJsonArray()}});
    EXPECT_EQ(assembledView(QStringLiteral("VelkorV3"))->pageBar()->pageCount(), 1);
    // The second half writes a scene of the same name again, so it goes through a fresh manager
    // instead of one that has already loaded the first manifest. The store member must be set
    // again because useScene loads through it.
    KXProfileManager::release();
    store = KXProfileManager::instance();
    useScene(QJsonValue(QJsonValue::Undefined));
    EXPECT_EQ(assembledView(QStringLiteral("VelkorV3"))->pageBar()->pageCount(), 1);
}

TEST(DeviceViewAssembly, AKeyAskingForTheFirstPageMovesThePageBar)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    view->pageBar()->createButtonAndMenus(3, true);
    // The bar has to stand on another page first: on page 1 the final check would hold even if the
    // signal did nothing.
    view->pageBar()->gotoPage(3);
    emit keyAt(*view, 4)->sigGotoFirstPage(QStringLiteral("ignored"));
    EXPECT_EQ(view->pageBar()->currentPage(), 1);
}

namespace {

// A widget that is also a DeviceViewStrip and does nothing but count the calls. Since it has
// Q_OBJECT inside a .cpp file, the .moc include at the end of the file is needed to build it.
class StripStandIn : public QWidget, public DeviceViewStrip
{
    Q_OBJECT
public:
    int shown = 0;
    void showTouchBarWidget() override { ++shown; }
};

} // namespace

TEST(DeviceViewAssembly, APageChangeShowsTheStripAgainInTouchBarMode)
{
    auto view = assembledView(QStringLiteral("PirrelPro"));
    StripStandIn strip;
    view->setTouchBarWidget(&strip);
    view->pageBar()->createButtonAndMenus(2, true);
    QList<DraggableButton *> pageButtons = view->pageBar()->pageButtons();
    ASSERT_EQ(pageButtons.size(), 2);
    // The mode is stored after the view was assembled, so the test passes only if the page change
    // goes by the setting as it stands at that moment.
    Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), true);
    // The list counts from 0 and the pages from 1, so button 1 is page 2.
    pageButtons[1]->click();
    // The page change and the refresh after it each show the strip; both may land in one pass.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&strip] { return strip.shown >= 1; }, 5000));
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
}

TEST(DeviceViewAssembly, ABuiltViewIsNeverBuiltAgain)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    // A second build that appended its keys would leave 30 in the list instead of 15.
    view->initWidget(QStringLiteral("VelkorV3"), 0);
    EXPECT_EQ(view->getActionCanvasLabelListRef().size(), 15);
}

TEST(DeviceViewAssembly, LorvaStartsInTheStoredOrNormalDisplayMode)
{
    // The fallback has to be checked before the setting is written, because the stored 0x55 is
    // there for any view built after it.
    EXPECT_EQ(assembledView(QStringLiteral("Orvo-Lorva"))->lorvaDisplayMode(), 0xAA);
    Utilities::setSettingsValue(QStringLiteral("QARN/actionLocation"), 0x55);
    EXPECT_EQ(assembledView(QStringLiteral("QARNLorva"))->lorvaDisplayMode(), 0x55);
}

TEST(DeviceViewAssembly, HelpButtonFollowsShowHideAndResize)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    view->resize(1000, 700);
    view->show();
    // Showing the view starts the periodic check but does not show the button; that waits for the
    // first timeout.
    EXPECT_TRUE(view->deviceCheckTimer()->isActive());
    EXPECT_EQ(view->deviceCheckTimer()->interval(), 5000);
    EXPECT_TRUE(view->helpButton()->isHidden());

    // The device of this view is not open: the check shows the button.
    QMetaObject::invokeMethod(view->deviceCheckTimer(), "timeout");
    EXPECT_TRUE(view->helpButton()->isVisible());

    // A fixed size makes the expected position independent of the button's text: centred in a view
    // 1000 wide, its left edge is at (1000 - 200) / 2 = 400.
    view->helpButton()->setFixedSize(200, 60);
    // The view is already 1000 by 700, and Qt sends no resize event for an unchanged size. The
    // detour over 1001 makes the last resize a real one, so that the button is placed anew with
    // its fixed size.
    view->resize(1001, 700);
    view->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->helpButton()->pos(), QPoint(400, 450));

    view->hide();
    EXPECT_FALSE(view->deviceCheckTimer()->isActive());
    EXPECT_TRUE(view->helpButton()->isHidden());
}

TEST(DeviceViewAssembly, TheVirtualDeviceNeverShowsTheHelpButton)
{
    auto view = assembledView(QStringLiteral("VirtualTrevix"));
    view->show();
    // Invoking the signal by hand runs the check at once instead of after the timer's interval.
    // The same step makes the button appear for a VelkorV3 whose device is not open.
    QMetaObject::invokeMethod(view->deviceCheckTimer(), "timeout");
    EXPECT_TRUE(view->helpButton()->isHidden());
}

TEST(DeviceViewAssembly, HidingTheViewRestoresSourceControllersAndTriggerSelections)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    // The view must be shown first: hiding a widget that was never visible sends no hide event,
    // and then nothing would be restored.
    view->show();
    KXActionCanvasLabel *dragged = keyAt(*view, 0);
    // The key is put in the state of a drag between controllers: it comes from "Knob" but stands
    // as "Keypad". Hiding the view must set it back to its source.
    dragged->setSrcController(QStringLiteral("Knob"));
    dragged->setController(QStringLiteral("Keypad"));
    KXActionCanvasLabel *trigger = keyAt(*view, 1);
    ActionData action;
    action.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
    trigger->setThisActionData(action);
    // Item 2 is selected so that the -1 after hiding, which means no selection, is a visible
    // change.
    static_cast<DeviceViewSceneKey &>(*trigger).setSelectedItemIndex(2);
    view->hide();
    EXPECT_EQ(dragged->getController(), QStringLiteral("Knob"));
    EXPECT_EQ(trigger->model().settings().selectedItem(), -1);
}

TEST(DeviceViewAssembly, AClickOnTheViewReleasesClickedKeys)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    KXActionCanvasLabel *key = keyAt(*view, 2);
    key->changeToClickStyles();
    int tips = 0;
    // Connected only after the key went into its clicked style, so the count holds just what the
    // press on the view sets off: one signal for the one released key.
    QObject::connect(key, &KXActionCanvasLabel::sigShowSelectActionTipsWidget, [&tips] { ++tips; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Any press on the view itself releases it.
    QApplication::sendEvent(view.get(), &press);
    EXPECT_FALSE(key->isOnClickStyles());
    EXPECT_EQ(tips, 1);
}

TEST(DeviceViewAssembly, AReconnectForgetsHeldKeys)
{
    auto view = assembledView(QStringLiteral("VelkorV3"));
    keyAt(*view, 0)->onKeyDown(true);
    keyAt(*view, 7)->onKeyDown(true);
    // Two keys are down, at different places in the list, and one call has to release both. The
    // loop then looks at all keys, not only at these two.
    view->restoreActionCanvasLabelKeydownState();
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        EXPECT_FALSE(key->model().image().isPressed());
}

TEST(DeviceViewAssembly, PirrelSlideSwitchIsStoredPerDevice)
{
    {
        // The inner block destroys this view before the next one is built, so the second view can
        // know the choice only from the stored setting.
        auto view = assembledView(QStringLiteral("Orvo-Pirrel"));
        EXPECT_TRUE(view->slideSwitchRadio(false)->isChecked()); // nothing stored: mode 0, scenes
        // The argument true names the pages radio and false the scenes radio. The click alone must
        // store mode 1 under the serial number; there is no separate save step.
        view->slideSwitchRadio(true)->click();
        EXPECT_EQ(Utilities::getSlideSwitchMode(QStringLiteral("SER0001")), 1);
    }
    auto again = assembledView(QStringLiteral("Orvo-Pirrel"));
    EXPECT_TRUE(again->slideSwitchRadio(true)->isChecked());

    auto ventik = assembledView(QStringLiteral("VENTIKPRO"));
    // isHidden is used because this view is never shown: isVisible would be false for its children
    // in any case and would prove nothing.
    EXPECT_TRUE(ventik->slideSwitchRadio(true)->isHidden());
    EXPECT_TRUE(ventik->slideSwitchRadio(false)->isHidden());
}

TEST(DeviceViewAssembly, TheSlideSwitchTextsAreShownWhole)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString language = texts->getLanguageString();
    // The language is shared by the whole program, so the guard puts it back on every way out of
    // the test, or later tests would run with the last language of the loop.
    const auto restore = qScopeGuard([&] { texts->setLanguageString(language); });
    for (const char *code : {"en", "zh_CN"}) {
        // The language is set before the view is built, so that the radio texts are made in it.
        // With two languages, three models and two radios, twelve radios are measured.
        texts->setLanguageString(QString::fromLatin1(code));
        for (const char *model : {"PirrelProE", "PirrelPro", "Orvo-Pirrel"}) {
            SCOPED_TRACE(std::string(code) + " " + model);
            auto view = assembledView(QString::fromLatin1(model));
            for (bool pages : {true, false}) {
                QRadioButton *radio = view->slideSwitchRadio(pages);
                // The size hint is the room a radio needs for its mark and its whole text; a
                // smaller widget would cut the text off.
                EXPECT_GE(radio->width(), radio->sizeHint().width()) << radio->text().toStdString();
                EXPECT_GE(radio->height(), radio->sizeHint().height()) << radio->text().toStdString();
            }
        }
    }
}

namespace {

// A Pirrel view shown, its knob keys on the small screen (left to right) and the circles below
// them, left to right.
struct PirrelKnobs
{
    // Owns the widgets that the two lists point to, so the lists are valid only as long as this
    // view lives.
    std::unique_ptr<KXDeviceDisplayWidget> view;
    QList<KXActionCanvasLabel *> knobs;
    QList<QWidget *> circles;
};

// Builds and shows a view, then pairs knobs and circles by index. The knobs keep the order of the
// view's key list, while the circles are sorted by position, so index i means the same column only
// if the key list runs left to right.
PirrelKnobs shownPirrelKnobs(const char *model)
{
    PirrelKnobs shown{assembledView(QString::fromLatin1(model)), {}, {}};
    // The view gets a size and is shown before anything is measured, so that the layout has placed
    // the circles and their x positions can be compared.
    shown.view->resize(900, 400);
    shown.view->show();
    for (KXActionCanvasLabel *key : shown.view->getActionCanvasLabelListRef()) {
        if (key->getController() == QLatin1String("Knob"))
            shown.knobs.append(key);
    }
    for (QWidget *child : shown.view->findChildren<QWidget *>()) {
        // The circles are known by their traits: a 64 by 64 widget that accepts drops and is not a
        // key. One that refused drops would be missing from the list, which is why the tests check
        // for four before they index it.
        if (child->acceptDrops() && !qobject_cast<KXActionCanvasLabel *>(child) && child->size() == QSize(64, 64))
            shown.circles.append(child);
    }
    QWidget *view = shown.view.get();
    std::sort(shown.circles.begin(), shown.circles.end(), [view](QWidget *a, QWidget *b) {
        // Positions are mapped to the view because x() is relative to each circle's own parent and
        // could not be compared across parents.
        return a->mapTo(view, QPoint()).x() < b->mapTo(view, QPoint()).x();
    });
    return shown;
}

} // namespace

TEST(DeviceViewAssembly, AnActionDroppedOnAKnobCircleGoesToThatKnob)
{
    for (const char *model : {"PirrelProE", "Orvo-Pirrel"}) {
        SCOPED_TRACE(model);
        auto [view, knobs, circles] = shownPirrelKnobs(model);
        ASSERT_EQ(knobs.size(), 4);
        ASSERT_EQ(circles.size(), 4) << "every circle takes drops";

        QMimeData payload;
        // The drag is recognised by the payload's object name and its "kxActionData" property. The
        // action lists "Knob" among its controllers, so a knob can take it.
        payload.setObjectName(QStringLiteral("kxAction"));
        payload.setProperty("kxActionData",
                            QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"}, {"Name", "Brightness"},
                                        {"Controllers", QJsonArray{"Keypad", "Knob"}}, {"States", QJsonArray{QJsonObject{}}}});
        const QPoint middle(32, 32);
        // Qt gives a drop only to a widget that has accepted the drag's enter event, so an enter
        // goes before every drop in these tests.
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(2), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "the circle takes what its knob takes";
        QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(2), &drop);
        EXPECT_TRUE(drop.isAccepted());
        // All four knobs are checked, so a circle tied to its neighbour's knob, or to more than
        // one knob, fails as well.
        for (int i = 0; i < knobs.size(); ++i)
            EXPECT_EQ(knobs.at(i)->haveAction(), i == 2) << "knob " << i;

        // A second drop on the same, now full, knob asks before it replaces, as on the key
        // itself; declined, the knob keeps its action.
        const QString placed = knobs.at(2)->getActionData().ActionID;
        int questions = 0;
        // The question depends on this setting, so it is switched on here instead of relying on
        // what is stored.
        Utilities::setShowQueryReplaceActionDialogFlag(true);
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer([&questions] {
            ++questions;
            return KeyInteractionHooks::ReplaceAnswer{false, false};
        });
        QDragEnterEvent again(middle, Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(2), &again);
        EXPECT_TRUE(again.isAccepted());
        QDropEvent declined(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(2), &declined);
        // The hooks are reached through the class and so shared by its keys, and the answerer
        // holds a reference to the local counter. It has to be taken out before the counter goes
        // out of scope at the end of this pass.
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer({});
        // One question for the enter and the drop together: the enter is accepted on a full knob
        // without asking.
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(knobs.at(2)->getActionData().ActionID, placed);
    }
}

// A double click on the circle under a knob opens that knob's editor, as one on the knob's
// own segment does; a Pirrel Pro's circle still shows its light's pane on a press.
TEST(DeviceViewAssembly, ADoubleClickOnAKnobCircleOpensItsKnobsEditor)
{
    for (const char *model : {"PirrelProE", "Orvo-Pirrel"}) {
        SCOPED_TRACE(model);
        auto [view, knobs, circles] = shownPirrelKnobs(model);
        ASSERT_EQ(knobs.size(), 4);
        ASSERT_EQ(circles.size(), 4);
        QMimeData payload;
        payload.setObjectName(QStringLiteral("kxAction"));
        payload.setProperty("kxActionData",
                            QJsonObject{{"UUID", "com.quenby.trevix.system.KnobOperatingGroup"}, {"Name", "Knob group"},
                                        {"Controllers", QJsonArray{"Knob"}}, {"States", QJsonArray{QJsonObject{}}}});
        QDragEnterEvent enter(QPoint(32, 32), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(1), &enter);
        QDropEvent drop(QPointF(32, 32), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(1), &drop);
        ASSERT_TRUE(knobs.at(1)->haveAction());

        // The spy is attached after the drop, so it counts only what the clicks cause.
        QSignalSpy opened(knobs.at(1), &KXActionCanvasLabel::doubleClickedKnobOperatingGroupAction);
        // Null when the circle is not a light label. The light spy is then never made, and the
        // light check further down falls back to 1 and passes.
        auto *swatch = qobject_cast<KXLightKnoLabel *>(circles.at(1));
        std::unique_ptr<QSignalSpy> light;
        if (swatch)
            light = std::make_unique<QSignalSpy>(swatch, &KXLightKnoLabel::sigShowLightSettingWidget);
        // The four events follow the order of a double click by hand, where the second press
        // arrives as a double click event. A widget handles that like a press by default, which
        // would show the light's pane twice; the count of 1 rules this out.
        QTest::mousePress(circles.at(1), Qt::LeftButton);
        QTest::mouseRelease(circles.at(1), Qt::LeftButton);
        QTest::mouseDClick(circles.at(1), Qt::LeftButton);
        QTest::mouseRelease(circles.at(1), Qt::LeftButton);
        EXPECT_EQ(opened.count(), 1) << "the knob group's editor opens";
        // The signal must carry the knob itself. value() returns a default for a missing entry, so
        // if no signal came this compares with null instead of reading past the end of the list.
        ASSERT_EQ(opened.value(0).value(0).value<KXActionCanvasLabel *>(), knobs.at(1));
        EXPECT_EQ(light ? light->count() : 1, 1) << "the press shows the light once";
        // Ties the cast to the model, so that a PirrelProE circle which lost its light label
        // cannot slip through the fallback above.
        EXPECT_EQ(bool(swatch), QLatin1String(model) == QLatin1String("PirrelProE"));
    }
}

// The circle under a knob shows the knob's action, as the knobs of other pads do; a knob
// without one keeps its plain circle, and a knob whose action goes back to empty does too.
TEST(DeviceViewAssembly, AKnobCircleShowsItsKnobsAction)
{
    for (const char *model : {"PirrelProE", "Orvo-Pirrel"}) {
        SCOPED_TRACE(model);
        auto [view, knobs, circles] = shownPirrelKnobs(model);
        ASSERT_EQ(knobs.size(), 4);
        ASSERT_EQ(circles.size(), 4);
        // Reads the colour at the centre of the circle as it is drawn. The centre is taken from
        // the picture's own size, because a grab is larger than 64 by 64 on a scaled screen.
        const auto centreOf = [](QWidget *circle) {
            const QImage shot = circle->grab().toImage();
            return shot.pixelColor(shot.width() / 2, shot.height() / 2);
        };
        // Taken before any drop, this is the reference for all later comparisons within the same
        // model.
        const QColor plain = centreOf(circles.at(0));
        EXPECT_EQ(plain, centreOf(circles.at(1))) << "empty knobs, plain circles";

        QMimeData payload;
        payload.setObjectName(QStringLiteral("kxAction"));
        payload.setProperty("kxActionData",
                            QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"}, {"Name", "Brightness"},
                                        {"Controllers", QJsonArray{"Keypad", "Knob"}}, {"States", QJsonArray{QJsonObject{}}}});
        QDragEnterEvent enter(QPoint(32, 32), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(1), &enter);
        QDropEvent drop(QPointF(32, 32), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(circles.at(1), &drop);
        ASSERT_TRUE(knobs.at(1)->haveAction());
        // Lets pending updates run before the circle's face is looked at; the same is done after
        // the action is deleted.
        QApplication::processEvents();
        auto *face = circles.at(1)->findChild<QLabel *>(QStringLiteral("knobCircleAction"));
        ASSERT_NE(face, nullptr);
        ASSERT_FALSE(face->pixmap().isNull()) << "the circle shows the action";
        // Pictures are written only when the environment variable names a folder, one for each
        // model. No check depends on them.
        if (!qEnvironmentVariableIsEmpty("TREVIX_SCREENSHOT_DIR"))
            view->grab().save(QDir(qEnvironmentVariable("TREVIX_SCREENSHOT_DIR")).filePath(QStringLiteral("knob-circle-%1.png").arg(QLatin1String(model))));
        EXPECT_NE(centreOf(circles.at(1)), plain);
        EXPECT_EQ(centreOf(circles.at(0)), plain) << "the other circles stay as they were";

        // The face label found above is used again after this, so deleting the action has to empty
        // the label and not destroy it.
        static_cast<DeviceViewSceneKey &>(*knobs.at(1)).deleteAction();
        QApplication::processEvents();
        EXPECT_TRUE(face->pixmap().isNull());
        EXPECT_EQ(centreOf(circles.at(1)), plain);
    }
}

TEST(DeviceViewAssembly, PirrelProStartsInTheStoredStripModeAndScrollsItsStrip)
{
    // Stored before the assembly, because the view picks its starting mode from this setting.
    Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), true);
    auto view = assembledView(QStringLiteral("PirrelPro"));
    QList<int> scrolls;
    // The scroller receives the distances that would move the strip, so the arrows can be tested
    // without a real strip.
    view->setTouchStripScroller([&scrolls](int dx) { scrolls.append(dx); });
    view->show();
    EXPECT_TRUE(view->stripModeRadio(true)->isChecked());
    EXPECT_FALSE(view->knobScreen()->isVisible());
    EXPECT_FALSE(view->slideSwitchRadio(true)->isVisible());
    EXPECT_FALSE(view->slideSwitchRadio(false)->isVisible());
    EXPECT_EQ(view->getLightKnobLabels().size(), 4);

    QList<QPushButton *> arrows;
    // The two arrows are picked out by having an icon and a size of 24 by 24; another button with
    // both traits would break the count of two.
    for (QPushButton *button : view->findChildren<QPushButton *>())
        if (!button->icon().isNull() && button->size() == QSize(24, 24))
            arrows.append(button);
    ASSERT_EQ(arrows.size(), 2);
    for (QPushButton *arrow : arrows)
        arrow->click();
    // The order in which the buttons were found says nothing about left and right, so the
    // distances are sorted: one arrow gives -152, the other 152.
    std::sort(scrolls.begin(), scrolls.end());
    EXPECT_EQ(scrolls, (QList<int>{-152, 152}));

    // Leaving strip mode has to do three things at once: store the choice, bring the knob screen
    // back and leave every knob key in the SendImage state.
    view->stripModeRadio(false)->click();
    EXPECT_FALSE(Utilities::isTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001")));
    EXPECT_TRUE(view->knobScreen()->isVisible());
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        if (key->getController() == QLatin1String("Knob")) {
            EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
        }
}

// Dunvel pads on a simulated device: the first orientation, the stored one, the click gap.
class DunvelDirectionTest : public ::testing::Test
{
protected:
    // The hub outlives a single test, so a device left attached would still be there under the
    // same serial number in the next one.
    void TearDown() override { KXSimulatedDeviceHub::instance().detachAll(); }

    // The order matters: attach, open, wait until the controller is idle, drop the requests made
    // by opening, and only then assemble. What the device records afterwards comes from the
    // assembly or from the test. A stored direction must be set before this call.
    std::unique_ptr<KXDeviceDisplayWidget> openedDunvel()
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("DunvelV3")).value();
        model.modelKey = QStringLiteral("DunvelV3");
        model.serialNumber = QStringLiteral("SER0001");
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        auto view = std::make_unique<KXDeviceDisplayWidget>(model.modelKey, model.serialNumber);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        EXPECT_TRUE(view->isDeviceOpen());
        TestEnvironment::processEventsUntil([&view] { return !view->currentController()->isBusy(); }, 10000);
        simulated->clearRequests();
        view->initWidget(model.modelKey, 0);
        return view;
    }

    // The direction packets the device received (their last two bytes).
    QList<QByteArray> directionPackets(KXDeviceDisplayWidget &view)
    {
        // Requests pass through the controller, so they are read only once it is no longer busy.
        TestEnvironment::processEventsUntil([&view] { return !view.currentController()->isBusy(); }, 10000);
        QList<QByteArray> packets;
        // The requests are not cleared here, so a later call returns the earlier direction packets
        // again along with the new ones.
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.payload.contains("DIR"))
                packets.append(request.record.payload.right(2));
        return packets;
    }

    // Set by openedDunvel, which therefore has to run before directionPackets.
    std::shared_ptr<KXSimulatedDevice> simulated;
};

TEST_F(DunvelDirectionTest, FirstUseSendsLeftAndStoresIt)
{
    auto view = openedDunvel();
    // The length 2 is needed because the packet's first byte is zero: without it the literal would
    // end there and give an empty array.
    EXPECT_EQ(directionPackets(*view), (QList<QByteArray>{QByteArray("\x00\x01", 2)}));
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Direction")).toInt(), 0);
    // The selected button is known by the colour in its style sheet; the other one has no style
    // sheet at all. The argument false is left, true is right.
    EXPECT_TRUE(view->directionButton(false)->styleSheet().contains(QStringLiteral("#00c1ff")));
    EXPECT_TRUE(view->directionButton(true)->styleSheet().isEmpty());
}

TEST_F(DunvelDirectionTest, AStoredRightIsSelectedAndClicksWithinTheGapCountOnce)
{
    Utilities::setSettingsValue(QStringLiteral("Direction"), 1);
    auto view = openedDunvel();
    EXPECT_TRUE(view->directionButton(true)->styleSheet().contains(QStringLiteral("#00c1ff")));
    // A direction that is already stored is only shown as selected; nothing is sent to the device
    // for it.
    EXPECT_TRUE(directionPackets(*view).isEmpty());

    view->setDirectionClickInterval(60000);
    view->directionButton(false)->click(); // too soon after the assembly started the clock
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Direction")).toInt(), 1);
    // With a gap of 0 the next click counts however soon it comes.
    view->setDirectionClickInterval(0);
    view->directionButton(false)->click();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Direction")).toInt(), 0);
    EXPECT_TRUE(view->directionButton(false)->styleSheet().contains(QStringLiteral("#00c1ff")));
    // The accepted click starts the gap anew, so this click to the right is dropped. Of three
    // clicks one counts, which leaves the setting at 0 and a single left packet for the whole
    // test.
    view->setDirectionClickInterval(60000);
    view->directionButton(true)->click();
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("Direction")).toInt(), 0);
    EXPECT_EQ(directionPackets(*view), (QList<QByteArray>{QByteArray("\x00\x01", 2)}));
}

TEST(DeviceViewAssembly, ScreenPadTipsCarryTheirResolutions)
{
    auto dunvel = assembledView(QStringLiteral("DunvelV3"));
    EXPECT_TRUE(dunvel->findChild<QLabel *>(QStringLiteral("ScreensaverToolTips"))->text().contains(QStringLiteral("320*240")));
    EXPECT_TRUE(dunvel->findChild<QLabel *>(QStringLiteral("GifToolTips"))->text().contains(QStringLiteral("320*240")));
    auto obrech = assembledView(firstModelOf(OriginObrech));
    EXPECT_TRUE(obrech->findChild<QLabel *>(QStringLiteral("ScreensaverToolTipsObrech"))->text().contains(QStringLiteral("320*480")));
    EXPECT_TRUE(obrech->findChild<QRadioButton *>(QStringLiteral("KeystrokeMode"))->isChecked());
}

// The screensaver notes are labels that keep the mouse to themselves (a click on them never
// reaches the view) and never offer to change the picture.
TEST(DeviceViewAssembly, ScreensaverNotesKeepTheMouseAndOfferNoMenu)
{
    auto dunvel = assembledView(QStringLiteral("DunvelV3"));
    auto obrech = assembledView(firstModelOf(OriginObrech));
    auto *plain = dunvel->findChild<KXScreensaverLabel *>(QStringLiteral("ScreensaverToolTips"));
    auto *four = obrech->findChild<KXObrechScreensaverLabel *>(QStringLiteral("ScreensaverToolTipsObrech"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(four, nullptr);
    // findChild matches both type and name. The label exists as a plain QLabel, so null here means
    // that the GIF note is not a screensaver label.
    EXPECT_EQ(dunvel->findChild<KXScreensaverLabel *>(QStringLiteral("GifToolTips")), nullptr);
    for (KXScreensaverLabel *label : {plain, static_cast<KXScreensaverLabel *>(four)}) {
        EXPECT_FALSE(label->canUpdateImage());
        EXPECT_EQ(label->size(), QSize(360, 230));
        EXPECT_TRUE(label->wordWrap());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            // The right button is used because it is the one that would open a menu. On release
            // the set of held buttons is empty, as the button is already up by then.
            QMouseEvent event(type, QPointF(4, 4), QPointF(4, 4), Qt::RightButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton, Qt::NoModifier);
            // An event starts out accepted, so the flag is cleared first; otherwise the check
            // after sending would pass without any handling.
            event.setAccepted(false);
            QCoreApplication::sendEvent(label, &event);
            EXPECT_TRUE(event.isAccepted()) << type;
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(DeviceViewAssembly, KeyboardPictureFollowsTheOsChoice)
{
    auto view = assembledView(firstModelOf(OriginVarnok));
    ASSERT_NE(view->keyboardPicture(), nullptr);
    view->setKeyboardLayoutIndex(2);
    view->onOSComboxIndexChanged(1);
    EXPECT_EQ(view->osIndex(), 1);
    const QImage expected(KXDeviceDisplayWidget::keyboardPicturePath(2, 1));
    // Without this, a picture that failed to load could be compared with an equally empty one and
    // pass.
    ASSERT_FALSE(expected.isNull());
    // Both sides go through a pixmap and into the same format, so that only the pixels decide and
    // not how each image is stored.
    EXPECT_EQ(view->keyboardPicture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QPixmap::fromImage(expected).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The expected picture was loaded through this same function, so the comparison alone would
    // not notice a wrong path. The written-out paths pin the mapping: layout 2 with system 1, and
    // layout 0 with system 0.
    EXPECT_EQ(KXDeviceDisplayWidget::keyboardPicturePath(2, 1), QStringLiteral(":/images/varnok_eur_mac.png"));
    EXPECT_EQ(KXDeviceDisplayWidget::keyboardPicturePath(0, 0), QStringLiteral(":/images/Varnokpro/Varnok22win.png"));
}

#include "layoutassembly_test.moc"
