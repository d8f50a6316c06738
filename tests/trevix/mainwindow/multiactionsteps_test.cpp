// Steps of a multi-action as a user makes them in the main window on a simulated pad: an
// action dragged from the action list into the editor, its pane filled in the inspector, the
// editor closed and the device's key pressed. What the pane shows is what the scene stores
// and what the press runs; a step that could do nothing is refused with the reason.
#include "padwindowfixture.h"
#include "droptestsupport.h"
#include "privatesessionbus.h"

#include "actionlist/kxcontrollerbutton.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/kxsearchwidget.h"
#include "actions/desktopactions.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxpagegotoactionselectbutton.h"
#include "inputwidgets/kxshowpagenumcheckbox.h"
#include "inspector/actionpanewidgets.h"
#include "inspector/inspectordispatch.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "model/profiledata.h"
#include "scenes/kxprofilemanager.h"
#include "keys/actionplacementrules.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "sceneeditor/kxpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

// Key presses reach the keys only while no screen lock of another test program is heard.
const bool g_multiActionStepsPrivateBus = PrivateSessionBus::becomeSessionBus();

namespace {

QString builtIn(const char *suffix) { return QStringLiteral("com.quenby.trevix.") + QLatin1String(suffix); }

const QString kRoutine = builtIn("multiactions.routine");

class MultiActionSteps : public PadWindowTest
{
protected:
    void SetUp() override
    {
        PadWindowTest::SetUp();
        ActionPlacementRules::setRuleNotMetMessageHandler([this] { ++refusalMessages; });
        // A drop on a key that holds an action replaces it without asking.
        Utilities::setShowQueryReplaceActionDialogFlag(false);
    }

    void TearDown() override
    {
        ActionPlacementRules::setRuleNotMetMessageHandler({});
        PadWindowTest::TearDown();
    }

    // The pad shown, with an action of the list dropped on the key of the device's code 1.
    KXActionCanvasLabel *padKeyWith(const QString &uuid)
    {
        showPadKeys();
        window->show();
        KXActionCanvasLabel *key = keyOfCode(1);
        EXPECT_NE(key, nullptr);
        if (key)
            EXPECT_TRUE(dropFromList(uuid, key));
        return key;
    }

    // The action list's drag of the action, dropped on the target.
    bool dropFromList(const QString &uuid, QWidget *target, const QPoint &at = QPoint(2, 2))
    {
        QTreeWidgetItem *row = nullptr;
        if (!TestEnvironment::processEventsUntil([&] { return (row = actionListRow(uuid)) != nullptr; }, kWaitMs)) {
            ADD_FAILURE() << "the action list has no row for " << uuid.toStdString();
            return false;
        }
        const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(row));
        return KeyTest::dragAndDrop(target, payload.get(), at);
    }

    // A double click as the window system delivers it: press, release, double click, release.
    static void doubleClick(QWidget *widget)
    {
        QTest::mousePress(widget, Qt::LeftButton);
        QTest::mouseRelease(widget, Qt::LeftButton);
        QTest::mouseDClick(widget, Qt::LeftButton);
        QTest::mouseRelease(widget, Qt::LeftButton);
    }

    KXMultiActionListWidget *openEditor(KXActionCanvasLabel *key)
    {
        doubleClick(key);
        KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
        EXPECT_TRUE(editor->isVisible()) << "a double click on the key opens its editor";
        return editor->listWidget();
    }

    // The step dropped below the editor's rows, then pressed in the list: the inspector shows
    // its pane.
    bool addStep(KXMultiActionListWidget *list, const QString &uuid)
    {
        const int before = list->count();
        if (!dropFromList(uuid, list, QPoint(20, list->height() - 4)) || list->count() != before + 1)
            return false;
        selectStep(list, before);
        return true;
    }

    static void selectStep(KXMultiActionListWidget *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    }

    void closeEditor() { QTest::mouseClick(window->multiActionConfigWidget()->doneButton(), Qt::LeftButton); }

    // The steps the key's scene file holds.
    QJsonArray storedSteps(KXActionCanvasLabel *key) const
    {
        const QString manifest = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + QStringLiteral("/manifest.json");
        return QJsonDocument::fromJson(TestEnvironment::readFile(manifest))
            .object()
            .value(QStringLiteral("Actions"))
            .toObject()
            .value(key->getActionData().coordinates)
            .toObject()
            .value(QStringLiteral("Actions"))
            .toArray();
    }

    QJsonObject storedStepSettings(KXActionCanvasLabel *key, int row) const
    {
        return storedSteps(key).at(row).toObject().value(QStringLiteral("Settings")).toObject();
    }

    // The key's press on the device, and what its run did on the desktop (once it did
    // something, or after the given wait for nothing).
    bool pressRecorded(const std::function<bool()> &done)
    {
        press(1);
        return TestEnvironment::processEventsUntil(done, kWaitMs);
    }

    KXPropertyInspectorWidget *inspector() const { return window->inspector(); }
    bool paneShown(InspectorDispatch::Pane pane) const
    {
        QWidget *widget = inspector()->paneWidget(pane);
        return widget && widget->isVisibleTo(inspector());
    }

    RecordingDesktopActions desktop;
    int refusalMessages = 0;
};

} // namespace

// The target page of a go-to-page step is picked in its pane, stored on the step and turned
// to by the press.
TEST_F(MultiActionSteps, AGoToPageStepGoesToThePagePickedInItsPane)
{
    KXActionCanvasLabel *key = padKeyWith(kRoutine);
    ASSERT_NE(key, nullptr);
    KXPages *pages = window->canvas()->currentDeviceWidget()->pageBar();
    ASSERT_NE(pages, nullptr);
    for (int added = 0; added < 2; ++added)
        pages->addPageButton()->click();
    ASSERT_EQ(pages->pageCount(), 3);
    pages->clickPage(1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pages->currentPage() == 1; }, kWaitMs));

    KXMultiActionListWidget *list = openEditor(key);
    ASSERT_TRUE(addStep(list, builtIn("page.goto")));
    ASSERT_TRUE(paneShown(InspectorDispatch::Pane::Page)) << "the step offers the page picker of its key pane";
    KXPageGotoActionSelectButton *picker = inspector()->pageGotoButton();
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->getDefaultItemIndex(), 0);
    EXPECT_FALSE(inspector()->showPageNumBox()->isVisibleTo(inspector())) << "the device's choice, not the step's";
    // The user picks page 3.
    picker->setDefaultItem(2);
    emit picker->sigIndexChanged(2);
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return storedStepSettings(key, 0).value(QStringLiteral("PageIndex")).toInt() == 3; }, kWaitMs))
        << QJsonDocument(storedSteps(key)).toJson().toStdString();
    EXPECT_FALSE(key->getThisSettings().contains(QStringLiteral("PageIndex"))) << "the routine's own settings stay";
    closeEditor();

    EXPECT_TRUE(pressRecorded([&] { return pages->currentPage() == 3; })) << "page " << pages->currentPage();
}

// A go-to-page key whose target page was deleted shows the first page, and stores it: a press
// goes where the picker says.
TEST_F(MultiActionSteps, AGoToPageKeyWhosePageIsGoneGoesToTheFirstPage)
{
    showPadKeys();
    window->show();
    KXPages *pages = window->canvas()->currentDeviceWidget()->pageBar();
    for (int added = 0; added < 2; ++added)
        pages->addPageButton()->click();
    pages->clickPage(2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pages->currentPage() == 2; }, kWaitMs));
    KXActionCanvasLabel *key = keyOfCode(1);
    ASSERT_TRUE(dropFromList(builtIn("page.goto"), key));
    ASSERT_TRUE(paneShown(InspectorDispatch::Pane::Page));
    inspector()->pageGotoButton()->setDefaultItem(2);
    emit inspector()->pageGotoButton()->sigIndexChanged(2);
    ASSERT_EQ(key->getPageIndex(), 3);

    pages->deletePage(pages->pageButtons().at(2));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pages->pageCount() == 2 && pages->currentPage() == 2; }, kWaitMs))
        << pages->pageCount() << " pages, page " << pages->currentPage();
    key = keyOfCode(1);
    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_TRUE(paneShown(InspectorDispatch::Pane::Page));
    EXPECT_EQ(inspector()->pageGotoButton()->getDefaultItemIndex(), 0);
    const QString manifest = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + QStringLiteral("/manifest.json");
    const auto storedPage = [&] {
        return QJsonDocument::fromJson(TestEnvironment::readFile(manifest))
            .object()
            .value(QStringLiteral("Actions"))
            .toObject()
            .value(key->getActionData().coordinates)
            .toObject()
            .value(QStringLiteral("Settings"))
            .toObject()
            .value(QStringLiteral("PageIndex"))
            .toInt();
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return storedPage() == 1; }, kWaitMs))
        << "what the picker shows is stored: " << storedPage();
    EXPECT_TRUE(pressRecorded([&] { return pages->currentPage() == 1; })) << "page " << pages->currentPage();
}

// A text step's copy-and-paste box shows what the step stores, and the step enters its text
// the way the box says: typed while it is clear, pasted once it is ticked.
TEST_F(MultiActionSteps, ATextStepEntersItsTextAsItsCopyAndPasteBoxShows)
{
    struct Case
    {
        const char *action;
        bool password;
    };
    const Case cases[] = {{"system.text", false},
                          {"hardware.system.text", false},
                          {"system.password", true},
                          {"hardware.system.password", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Each case in a new run over empty folders.
        quitWindow();
        TestEnvironment::beginIsolatedTest(QString::fromLatin1(c.action));
        desktop.calls.clear();
        KXActionCanvasLabel *key = padKeyWith(kRoutine);
        ASSERT_NE(key, nullptr);
        KXMultiActionListWidget *list = openEditor(key);
        ASSERT_TRUE(addStep(list, builtIn(c.action)));
        const ActionPaneWidgets &panes = inspector()->actionPanes();
        QCheckBox *box = c.password ? panes.passwordCopyBox : panes.textCopyBox;
        ASSERT_TRUE(box->isVisibleTo(inspector()));
        EXPECT_FALSE(box->isChecked()) << "nothing stored: the step types its text";
        EXPECT_FALSE(storedStepSettings(key, 0).contains(QStringLiteral("useCopyAndPaste")));
        QWidget *field = c.password ? static_cast<QWidget *>(panes.passwordEdit) : panes.textEdit;
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("hi"));
        closeEditor();
        EXPECT_TRUE(pressRecorded([&] { return desktop.calls.filter(QStringLiteral("hi")).size() == 1; }))
            << desktop.calls.join('\n').toStdString();
        EXPECT_TRUE(desktop.calls.filter(QStringLiteral("hi")).value(0).startsWith(QStringLiteral("type "))) << desktop.calls.join('\n').toStdString();

        list = openEditor(key);
        selectStep(list, 0);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return storedStepSettings(key, 0).value(QStringLiteral("useCopyAndPaste")).toBool(false); }, kWaitMs));
        closeEditor();
        desktop.calls.clear();
        EXPECT_TRUE(pressRecorded([&] { return desktop.calls.filter(QStringLiteral("hi")).size() == 1; }))
            << desktop.calls.join('\n').toStdString();
        EXPECT_TRUE(desktop.calls.filter(QStringLiteral("hi")).value(0).startsWith(QStringLiteral("paste"))) << desktop.calls.join('\n').toStdString();
    }
}

// An "Open applications" step starts nothing until an application is chosen in its pane;
// then it starts that one.
TEST_F(MultiActionSteps, AnOpenApplicationsStepStartsOnlyTheApplicationChosen)
{
    for (const char *name : {"First", "Second"}) {
        TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/.local/share/applications/")
                                       + QLatin1String(name) + QStringLiteral(".desktop"),
                                   QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=/bin/true\n");
    }
    Utilities::nameList.clear();
    Utilities::pathList.clear();
    Utilities::imageList.clear();
    KXActionCanvasLabel *key = padKeyWith(kRoutine);
    ASSERT_NE(key, nullptr);
    KXMultiActionListWidget *list = openEditor(key);
    ASSERT_TRUE(addStep(list, builtIn("system.openApps")));
    ASSERT_TRUE(paneShown(InspectorDispatch::Pane::AppList));
    QComboBox *apps = inspector()->actionPanes().appBox;
    ASSERT_GE(apps->count(), 2);
    EXPECT_EQ(apps->currentIndex(), -1) << "no application chosen yet";
    EXPECT_LT(storedStepSettings(key, 0).value(QStringLiteral("appId")).toInt(0), 0);
    closeEditor();
    press(1);
    ASSERT_TRUE(deviceIdle());
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return !desktop.calls.filter(QStringLiteral("openApp")).isEmpty(); }, 1500))
        << desktop.calls.join('\n').toStdString();

    list = openEditor(key);
    selectStep(list, 0);
    const int chosen = apps->findText(QStringLiteral("Second"));
    ASSERT_GE(chosen, 0);
    apps->setCurrentIndex(chosen);
    const QString path = storedStepSettings(key, 0)
                             .value(QStringLiteral("applications"))
                             .toArray()
                             .at(chosen)
                             .toObject()
                             .value(QStringLiteral("path"))
                             .toString();
    ASSERT_TRUE(path.endsWith(QStringLiteral("Second.desktop"))) << path.toStdString();
    closeEditor();
    EXPECT_TRUE(pressRecorded([&] { return desktop.calls.contains(QStringLiteral("openApp ") + path); }))
        << desktop.calls.join('\n').toStdString();
}

// Actions a multi-action's run can do nothing with are refused at the drop with the reason;
// the steps stay as they were. A hotkey beside them is taken.
TEST_F(MultiActionSteps, StepsThatWouldDoNothingAreRefusedWithTheReason)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    KXActionCanvasLabel *key = padKeyWith(kRoutine);
    ASSERT_NE(key, nullptr);
    KXMultiActionListWidget *list = openEditor(key);
    const QString refused[] = {
        builtIn("multiactions.routine"),     builtIn("multiactions.random"),     builtIn("multiactions.LunBo"),
        builtIn("multiactions.toggle"),      builtIn("multiactions.ActionWheel"), builtIn("multiactions.ActionTrigger"),
        builtIn("profile.openchild"),        builtIn("page.indicator"),           QStringLiteral("com.quenby.stream.cpu"),
        QStringLiteral("com.quenby.stream.Gpu_Memory_Usage"), builtIn("touchbar.volume"), builtIn("touchbar.screen.brightness"),
    };
    for (const QString &uuid : refused) {
        SCOPED_TRACE(uuid.toStdString());
        const int messages = refusalMessages;
        EXPECT_FALSE(dropFromList(uuid, list, QPoint(20, list->height() - 4)));
        EXPECT_EQ(refusalMessages, messages + 1) << "the user is told why";
        EXPECT_EQ(list->count(), 0);
        EXPECT_TRUE(storedSteps(key).isEmpty());
    }
    EXPECT_EQ(ActionPlacementRules::ruleNotMetText(ActionData(QJsonObject{{"UUID", builtIn("profile.openchild")}})).toStdString(),
              "This action does nothing inside a Multi Action, so it cannot be added here. Place it on a key of its own.");
    EXPECT_TRUE(dropFromList(builtIn("system.hotkey"), list, QPoint(20, list->height() - 4)));
    EXPECT_EQ(storedSteps(key).size(), 1);
}

// A carousel stored by an earlier run cycles from the start: its key's picture changes on the
// device step by step, and a press runs the step its key shows.
TEST_F(MultiActionSteps, ACarouselOfAnEarlierRunCyclesAndRunsTheStepItShows)
{
    const QString model = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("KEY1");
    QStringList files;
    QJsonArray steps;
    for (const char *name : {"first", "second"}) {
        files << TestEnvironment::currentHome() + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".txt");
        TestEnvironment::writeFile(files.last(), "x");
        steps.append(QJsonObject{{"UUID", builtIn("system.open")},
                                 {"ActionID", QStringLiteral("step-%1").arg(QLatin1String(name))},
                                 {"Name", "Open"},
                                 {"Settings", QJsonObject{{"path", files.last()}}},
                                 {"State", 0},
                                 {"States", QJsonArray{QJsonObject{{"Image", ""}}}}});
    }
    const int location = Utilities::mapToSoftwareLocation(model, 1);
    const QPoint at = Utilities::getCoordinatesByLocation(model, location);
    {
        // What the earlier run left: the pad's scene, with a carousel on the key of code 1.
        KXProfileManager *scenes = KXProfileManager::instance();
        ProfileData scene = scenes->createProfile(model, serial);
        ASSERT_FALSE(scene.folderName.isEmpty());
        QJsonObject root = scene.manifest.object();
        root.insert(QStringLiteral("Actions"),
                    QJsonObject{{QStringLiteral("%1,%2").arg(at.x()).arg(at.y()),
                                 QJsonObject{{"UUID", builtIn("multiactions.LunBo")},
                                             {"ActionID", "carousel-1"},
                                             {"Name", "Carousel"},
                                             {"Controller", "Keypad"},
                                             {"Settings", QJsonObject{{"StepTime", 1500}}},
                                             {"State", 0},
                                             {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                                             {"Actions", steps}}}});
        scene.manifest = QJsonDocument(root);
        ASSERT_TRUE(scenes->saveProfileData(scene));
        ASSERT_TRUE(Utilities::saveDeviceConfig(model, scene.folderName, scene.folderPath, serial, QString()));
        KXProfileManager::release();
    }
    showPadKeys();
    KXActionCanvasLabel *key = keyOfCode(1);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->getThisActionUUID(), builtIn("multiactions.LunBo"));
    const auto imagesOfTheKey = [&] {
        int images = 0;
        for (const KXSimulatedRequest &request : pad->requests())
            images += request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location ? 1 : 0;
        return images;
    };
    ASSERT_TRUE(deviceIdle());
    // The carousel steps by itself: the key's picture is sent again and again.
    const int before = imagesOfTheKey();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return imagesOfTheKey() >= before + 2; }, kWaitMs))
        << "the carousel does not step: " << imagesOfTheKey() - before << " pictures";

    // A press runs the step the key shows, which moves on with every step: two presses a
    // step apart open the two files.
    const KeyActionRunner &runner = key->model().runner();
    QStringList opened;
    for (int press = 0; press < 2; ++press) {
        const int position = runner.carouselPosition();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return runner.carouselPosition() != position; }, kWaitMs));
        desktop.calls.clear();
        ASSERT_TRUE(pressRecorded([&] { return !desktop.calls.filter(QStringLiteral("openFile")).isEmpty(); }))
            << desktop.calls.join('\n').toStdString();
        opened << desktop.calls.filter(QStringLiteral("openFile")).value(0);
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("openFile ") + files.at(0), QStringLiteral("openFile ") + files.at(1)}))
        << opened.join('\n').toStdString();
}

// An action wheel and an action trigger run from a knob only: a pad of keys neither offers
// them nor takes them on a key; a pad with knobs offers them on its knob tab and its knob
// takes them.
TEST_F(MultiActionSteps, TheActionWheelAndTriggerAreOfferedForKnobsOnly)
{
    const QString kinds[] = {builtIn("multiactions.ActionWheel"), builtIn("multiactions.ActionTrigger")};
    const auto rowOf = [this](const QString &uuid) {
        QTreeWidgetItem *row = nullptr;
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return (row = actionListRow(uuid)) != nullptr; }, kWaitMs));
        return row;
    };
    showPadKeys();
    window->show();
    for (const QString &uuid : kinds) {
        SCOPED_TRACE(uuid.toStdString());
        QTreeWidgetItem *row = rowOf(uuid);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return row->isHidden(); }, kWaitMs))
            << "the key tab of a pad without knobs offers it";
        EXPECT_FALSE(dropFromList(uuid, keyOfCode(1)));
        EXPECT_FALSE(keyOfCode(1)->haveAction());
    }

    quitWindow();
    TestEnvironment::beginIsolatedTest(QStringLiteral("knobs"));
    const QList<KXActionCanvasLabel *> keys = showDeviceKeys(QStringLiteral("PirrelProE"), QStringLiteral("SER1"));
    window->show();
    auto *tabs = window->actionList()->searchWidget()->findChild<KXControllerSelectionInterface *>();
    ASSERT_TRUE(tabs && tabs->knobButton());
    QTest::mouseClick(tabs->knobButton(), Qt::LeftButton);
    QList<KXActionCanvasLabel *> knobs;
    for (KXActionCanvasLabel *key : keys) {
        if (key->getController() == QLatin1String("Knob"))
            knobs << key;
    }
    ASSERT_GE(knobs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kinds[i].toStdString());
        QTreeWidgetItem *row = rowOf(kinds[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->isHidden()) << "the knob tab offers it";
        EXPECT_TRUE(dropFromList(kinds[i], knobs.at(i)));
        EXPECT_EQ(knobs.at(i)->getThisActionUUID(), kinds[i]);
    }
}

// An "Open applications" key from the action list shows the icon of the application it
// starts: its state keeps no picture of its own.
TEST_F(MultiActionSteps, AnOpenApplicationsKeyShowsItsApplicationsIcon)
{
    const QString iconFile = TestEnvironment::currentHome() + QStringLiteral("/red.png");
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    ASSERT_TRUE(red.save(iconFile));
    TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/.local/share/applications/Red.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Red\nExec=/bin/true\nIcon=" + iconFile.toUtf8() + "\n");
    // Only that application is installed.
    const QByteArray systemFolders = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(TestEnvironment::currentHome() + QStringLiteral("/no-system-data")));
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_DIRS", systemFolders); });
    Utilities::nameList.clear();
    Utilities::pathList.clear();
    Utilities::imageList.clear();
    KXActionCanvasLabel *key = padKeyWith(builtIn("system.openApps"));
    ASSERT_NE(key, nullptr);
    const QString manifest = static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + QStringLiteral("/manifest.json");
    const QJsonObject stored = QJsonDocument::fromJson(TestEnvironment::readFile(manifest))
                                   .object()
                                   .value(QStringLiteral("Actions"))
                                   .toObject()
                                   .value(key->getActionData().coordinates)
                                   .toObject();
    ASSERT_EQ(stored.value(QStringLiteral("UUID")).toString(), builtIn("system.openApps"));
    const QJsonObject state = stored.value(QStringLiteral("States")).toArray().at(0).toObject();
    EXPECT_FALSE(state.contains(QStringLiteral("Image"))) << QJsonDocument(state).toJson().toStdString();
    const QJsonArray applications = stored.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("applications")).toArray();
    ASSERT_EQ(applications.size(), 1);
    const QImage shown = key->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(middle.red(), 150) << middle.name().toStdString();
    EXPECT_LT(middle.green(), 90) << middle.name().toStdString();
}
