// The panes, their geometry per edition, the title, the window events and the connections
// of the main window.
#include "mainwindowfixture.h"

#include "account/kxuser.h"
#include "kxlibrary/qtaeshandler.h"
#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdebugger.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "support/diagnosticsexportdialog.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "mainwindow/editionstylesheet.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"
#include "support/kxsupportwidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "scenes/kxprofilemanager.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives a pane's rectangle in the window's coordinates, so panes with different parents can be
// compared. mapTo needs the window to be an ancestor of the pane. QRect::right() is left + width -
// 1 and bottom() is top + height - 1: a pane at x 0 and 260 wide has right() 259, so a neighbour
// starting at 260 passes even a strict comparison.
QRect in(QWidget *window, QWidget *pane) { return QRect(pane->mapTo(window, QPoint(0, 0)), pane->size()); }

// Must run before makeWindow() in a test that wants the window built for this edition. The
// configuration is read from the source tree and copied into the test's home, and the path handed
// over is that of the copy, so the source file itself is not the one in use.
void useEdition(const QString &edition)
{
    const QString source = TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/editions/%1/CoreConfiguration.json").arg(edition);
    const QString copy = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/edition.json"),
                                                    TestEnvironment::readFile(source));
    KXCoreConfiguration::setCoreConfigurationFilePath(copy);
}

// A desktop entry in the user's applications folder whose icon is a red picture file; its
// path, empty when the icon could not be written.
QString writeRedIconApplication(const QString &name)
{
    // The picture has to exist before the entry that points to it is of use, so a failed save
    // returns early and no desktop entry is written. Callers test the result with isEmpty().
    const QString home = TestEnvironment::currentHome();
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::red);
    if (!icon.save(home + QStringLiteral("/icon.png")))
        return QString();
    // Only the file name is lower-cased: "Cached" gives cached.desktop with Name=Cached. Icon
    // holds an absolute path, so this entry needs no icon theme lookup. The returned path matters
    // to the callers, as the cache file's name is a hash of it.
    return TestEnvironment::writeFile(
        home + QStringLiteral("/.local/share/applications/%1.desktop").arg(name.toLower()),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\nIcon=%2/icon.png\n").arg(name, home).toUtf8());
}

} // namespace

TEST_F(MainWindowTest, DefaultLayoutHasThreeColumnsWithTheLookOfTheWindow)
{
    // Geometry is read only after the window is exposed and the pending events have run, because
    // layouts settle their sizes in the event loop. Reading it straight after makeWindow() would
    // measure panes that are not laid out yet.
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();

    EXPECT_GE(window->width(), 1120);
    EXPECT_GE(window->height(), 800);
    EXPECT_EQ(window->windowLayout()->count(), 3);
    // The whole sheet is compared as text and only the white space at its ends is ignored, so any
    // change to the style, even a space inside it, has to be repeated here. The same holds for the
    // filler's sheet, with its space before the colon.
    EXPECT_EQ(window->styleSheet().trimmed(), QStringLiteral("QWidget { background-color: #232323; border: none; }"));
    EXPECT_EQ(window->topBarFiller()->styleSheet(), QStringLiteral("background-color : #2D2D2D"));

    Trevix *w = window.get();
    const QRect toolbar = in(w, w->toolbar());
    const QRect sceneBar = in(w, w->sceneBar());
    const QRect canvas = in(w, w->canvas());
    const QRect inspector = in(w, w->inspector());
    const QRect right = in(w, w->rightToolbar());
    const QRect search = in(w, w->searchPanel());
    const QRect support = in(w, w->supportWidget());
    // Exact sizes are checked for the bars and the right column, lower bounds for the canvas and
    // the inspector, which may take up extra room. The order of the panes comes from comparing
    // edges: a bar 50 high at y 0 has bottom() 49, so a pane starting at 50 counts as below it.
    EXPECT_EQ(toolbar.height(), 50);
    EXPECT_EQ(right.height(), 50);
    EXPECT_LT(toolbar.bottom(), sceneBar.top()); // the tool bar over the scene bar
    EXPECT_LE(sceneBar.right(), canvas.left());   // left column, then the centre
    EXPECT_LT(right.bottom(), canvas.top());       // the top bar over the canvas
    EXPECT_LT(canvas.bottom(), inspector.top());   // the inspector below
    EXPECT_GE(canvas.width(), 520);
    EXPECT_GE(canvas.height(), 340);
    EXPECT_GE(inspector.width(), 540);
    EXPECT_GE(inspector.height(), 288);
    EXPECT_EQ(search.width(), 260);
    EXPECT_EQ(support.size(), QSize(260, 50));
    EXPECT_LE(canvas.right(), search.left()); // the right column
    EXPECT_GT(support.top(), search.bottom());
    EXPECT_EQ(in(w, w->actionList()).width(), 260);
    EXPECT_LT(search.bottom(), in(w, w->actionList()).top());
}

TEST_F(MainWindowTest, GravosDeckPutsTheLeftColumnBesideTheCanvasInTwoColumns)
{
    // The edition is chosen before the window is built, since the number of columns is checked on
    // the finished layout: two here, against three in the default one.
    useEdition(QStringLiteral("GRAVOS_DECK"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowLayout()->count(), 2);
    const QRect sceneBar = in(window.get(), window->sceneBar());
    const QRect canvas = in(window.get(), window->canvas());
    EXPECT_LE(sceneBar.right(), canvas.left());
    // The tops need not be equal, only less than 60 pixels apart. This tells a scene bar beside
    // the canvas from one stacked above or below it, while leaving room for a bar or margin over
    // one of them.
    EXPECT_LT(qAbs(sceneBar.top() - canvas.top()), 60);
    EXPECT_EQ(window->canvas()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The path was set through a static call and outlives the window, so it is emptied again for
    // the tests that follow.
    KXCoreConfiguration::setCoreConfigurationFilePath(QString());
}

TEST_F(MainWindowTest, StyleSheetsByEdition)
{
    // An edition with a sheet of its own gets its name appended to the base path, and any other
    // name falls back to the plain sheet. The match is case sensitive: "Ondavis" gives
    // MainWidget_Ondavis.qss, while "ondavis" gives MainWidget.qss. Reading a base path that has
    // no sheet gives an empty string, not an error.
    EXPECT_EQ(EditionStyleSheet::resourcePath(":/qss/MainWidget", "GRAVOS_DECK"), QStringLiteral(":/qss/MainWidget_GRAVOS_DECK.qss"));
    EXPECT_EQ(EditionStyleSheet::resourcePath(":/qss/MainWidget", "Ondavis"), QStringLiteral(":/qss/MainWidget_Ondavis.qss"));
    EXPECT_EQ(EditionStyleSheet::resourcePath(":/qss/MainWidget", "ondavis"), QStringLiteral(":/qss/MainWidget.qss"));
    EXPECT_TRUE(EditionStyleSheet::read(":/qss/MainWidget", "Ondavis").contains(QLatin1String("#702979")));
    EXPECT_TRUE(EditionStyleSheet::read(":/qss/MainWidget", "GRAVOS_DECK").contains(QLatin1String("#232323")));
    EXPECT_TRUE(EditionStyleSheet::read(":/qss/Nothing", "Quenby").isEmpty());
}

TEST_F(MainWindowTest, TitleNamesTheProductAndTheDeviceState)
{
    // The titles below are compared with English literals, so the language is fixed before the
    // window is built. The language is initialised first and the choice made after it.
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    makeWindow();
    EXPECT_EQ(window->windowTitle(), KXCoreConfiguration::getSoftwareName());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    // The saved model and serial name the device that was just attached, and they are stored
    // before connectToDevices() runs, so the connection finds them in place.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-A"));
    window->connectToDevices();
    // The connection finishes in the event loop, so the test waits for the end of the title and
    // only then compares it whole. On a timeout the title actually reached is printed.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->windowTitle().endsWith(QLatin1String("Device connected")); }, kWaitMs))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->windowTitle(), KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - Device connected"));

    // The simulated device is unplugged first and the handler then called directly with its ids
    // and serial. The title is compared with no event loop in between, so the handler has to
    // change it before it returns.
    simulated->unplug();
    window->handlingDeviceUnplugEvent(simulated->model().vendorId, simulated->model().productId, QStringLiteral("SER-A"), false);
    EXPECT_EQ(window->windowTitle(), KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - Device Not Detected!"));

    // The on-screen virtual device, kept in the settings and picked in the scene bar, has no
    // hardware to miss.
    window->settingWindow()->addVirtualDevice();
    // Stands in for the popup menu, which would otherwise wait for a user's choice. It gets the
    // menu the picker has built and returns the entry whose text is the virtual device's key, or
    // nullptr, meaning nothing chosen, when the menu has no such entry.
    DropDownButton::setMenuRunner([](QMenu *menu, const QPoint &) -> QAction * {
        for (QAction *entry : menu->actions())
            if (entry->text() == DeviceModelRecords::virtualDeviceKey())
                return entry;
        return nullptr;
    });
    // The runner is static, so it would stay in force for later tests. The guard clears it on
    // every way out, including the return a failed ASSERT makes.
    const auto restoreMenu = qScopeGuard([] { DropDownButton::setMenuRunner({}); });
    QTest::mouseClick(window->sceneBar()->devicePicker(), Qt::LeftButton);
    // The canvas may have no current view while the devices change, so the pointer is tested
    // before its id is read. The title is checked only once the virtual device's view is the
    // current one.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->canvas()->currentDeviceWidget()
                        && window->canvas()->currentDeviceWidget()->getCurrentDeviceUUID() == DeviceModelRecords::virtualDeviceKey(); },
        kWaitMs));
    EXPECT_EQ(window->windowTitle(), KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - Device connected"));
}

TEST_F(MainWindowTest, WindowStateKeepsTheMaximisedFlagThroughMinimising)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Minimising must not clear the flag, so that the window can come back maximised; only the
    // return to the normal state clears it. Events are processed after each step because the
    // window learns of its new state through them.
    window->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_TRUE(window->isMaximizedFlag());
    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(window->isMaximizedFlag());
    window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_FALSE(window->isMaximizedFlag());
    EXPECT_TRUE(window->savedGeometry().isValid());
}

TEST_F(MainWindowTest, ASecondShowRaisesAgainButDoesNotCentreOrConnectTwice)
{
    makeWindow();
    // The spy is connected before the first show so that it counts both. The window is moved
    // between the two shows: had the second one centred it again, the position would no longer be
    // (5, 7).
    QSignalSpy shows(window.get(), &Trevix::sigWindowShow);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->move(5, 7);
    window->hide();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(shows.count(), 2);
    EXPECT_EQ(window->pos(), QPoint(5, 7));
}

// Each wired signal, emitted on its real pane or seam, reaches its receiver.
TEST_F(MainWindowTest, PaneSignalsReachTheirReceivers)
{
    makeWindow();
    Trevix *w = window.get();

    w->debugger()->show(); // it collects lines only while shown
    // Four senders share one debugger. The lines are compared right after the emits, without
    // running the event loop, so they must arrive at once and in this order. The comparison is
    // exact: a further line logged while the debugger is shown would fail it.
    emit KXPluginServer::instance()->sigPrintLog(QStringLiteral("from the plug-in server"));
    emit w->settingWindow()->sigPrintLog(QStringLiteral("from the settings"));
    emit w->storeWindow()->sigPrintLog(QStringLiteral("from the store"));
    emit w->user()->sigPrintLog(QStringLiteral("from the account"));
    EXPECT_EQ(w->debugger()->lines(), (QStringList{"from the plug-in server", "from the settings", "from the store", "from the account"}));

    // Hidden first, so that being visible afterwards can only come from the signal.
    w->debugger()->hide();
    emit w->settingWindow()->sigShowDebuggerWindow();
    EXPECT_TRUE(w->debugger()->isVisible());
    w->debugger()->hide();

    emit w->rightToolbar()->sigShowNotificationWidget();
    EXPECT_EQ(w->notificationWidget()->shownCount(), 1);
    // Two senders drive the same unread mark on the right bar: the notification pane sets it here
    // and the account clears it below. Using a different sender for each direction checks both
    // connections.
    emit w->notificationWidget()->sigClearUnreadMessageNotifications(true);
    EXPECT_TRUE(w->rightToolbar()->hasUnreadNotifications());
    emit w->user()->sigUpdateNotificationButtonState(false);
    EXPECT_FALSE(w->rightToolbar()->hasUnreadNotifications());

    // The account stores the token: in the key file form, as the test bus has no keyring
    // that answers.
    QtAESHandler::setSecretServiceEnabled(false);
    emit KXWebsocketServer::instance()->sigGetUserToken(nullptr, QStringLiteral("token"));
    EXPECT_TRUE(w->user()->hasToken());
    QtAESHandler::setSecretServiceEnabled(true);

    w->toolbar()->storeButton()->click();
    EXPECT_EQ(w->storeWindow()->requestedPage(), QStringLiteral("discover"));
    EXPECT_TRUE(w->storeWindow()->isVisible());
    w->storeWindow()->hide();
    w->toolbar()->settingButton()->click();
    EXPECT_TRUE(w->settingWindow()->isVisible());
    w->settingWindow()->hide();

    // Two different devices are entered in the scene bar, and the settings window must then report
    // more than one. The same labels are used again by the device chooser below.
    w->sceneBar()->updateDisplayDeviceList(QStringLiteral("A_0001"), QStringLiteral("0001"));
    w->sceneBar()->updateDisplayDeviceList(QStringLiteral("B_0002"), QStringLiteral("0002"));
    EXPECT_TRUE(w->settingWindow()->hasMultipleRememberedDevices());

    // The count is taken beforehand and only its growth is checked, since earlier steps may have
    // logged the same event. If it stood at 2, it has to be 3 after the signal: exactly one
    // switch, not two.
    const int switches = w->eventCount(QStringLiteral("onUsbDeviceChanged"));
    emit w->deviceChooser()->sigSetCurrentDevice(QStringLiteral("B_0002"), QStringLiteral("0002"));
    EXPECT_EQ(w->sceneBar()->currentDisplayDevice(), QStringLiteral("B_0002"));
    EXPECT_EQ(w->eventCount(QStringLiteral("onUsbDeviceChanged")), switches + 1);

    // Checks a relay: the canvas emits, and the search pane must emit its own signal once with the
    // same controller name. ASSERT on the count protects the at(0) below from an empty spy.
    QSignalSpy controller(w->searchPanel(), &KXSearchWidget::sigOnclickController);
    emit w->canvas()->sigControllerChanged(QStringLiteral("Knob"));
    ASSERT_EQ(controller.count(), 1);
    EXPECT_EQ(controller.at(0).at(0).toString(), QStringLiteral("Knob"));

    w->hide();
    emit w->storeWindow()->sigShowTrevix();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, TrayMenuEntriesAndTheStoreRule)
{
    makeWindow();
    // The tray icon may not exist yet when makeWindow() returns, so the test waits for it before
    // using the pointer.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->trayIcon() != nullptr; }, kWaitMs));
    QStringList texts;
    for (QAction *action : window->trayIcon()->menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // Separators count as entries: of the indices 0 to 8, 1 and 7 are separators, which puts the
    // diagnostics entry at 6, the last one of the middle group. A new menu entry shifts these
    // positions.
    EXPECT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.at(1), QStringLiteral("-"));
    EXPECT_EQ(texts.at(6), window->trayIcon()->exportDiagnosticsAction()->text());
    EXPECT_EQ(texts.at(7), QStringLiteral("-"));
    QSignalSpy store(window->trayIcon(), &KXSystemTrayIcon::sigShowStore);
    window->trayIcon()->storeAction()->trigger();
    ASSERT_EQ(store.count(), 1);
    EXPECT_EQ(store.at(0).at(0).toString(), QStringLiteral("discover"));

    // Neither the edition nor the device decides alone: Quenby shows the store entry with Tazmer
    // but not with VarnokPro, while QARNDovrin shows it with VarnokPro too.
    EXPECT_FALSE(KXSystemTrayIcon::storeEntryVisible("PELTRIN_TM_GRID", "Tazmer"));
    EXPECT_TRUE(KXSystemTrayIcon::storeEntryVisible("Quenby", "Tazmer"));
    EXPECT_FALSE(KXSystemTrayIcon::storeEntryVisible("Quenby", "VarnokPro"));
    EXPECT_TRUE(KXSystemTrayIcon::storeEntryVisible("QARNDovrin", "VarnokPro"));

    // The diagnostics entry opens one export dialog; a second click raises the same one.
    window->trayIcon()->exportDiagnosticsAction()->trigger();
    window->trayIcon()->exportDiagnosticsAction()->trigger();
    // The dialog is looked up among the window's descendants, so it has to be parented to the
    // window for this to find it. A size of 1 after two triggers shows that the second one made no
    // new dialog.
    const QList<DiagnosticsExportDialog *> dialogs = window->findChildren<DiagnosticsExportDialog *>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first()->isVisible());
    dialogs.first()->close();
}

// Every button of the right bar leads somewhere: the AI customer-service chat is an online
// service of the maker that this build cannot reach, so the bar offers no button for it.
TEST_F(MainWindowTest, TheRightBarOffersOnlyButtonsThatLeadSomewhere)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList shown;
    for (QPushButton *button : window->rightToolbar()->findChildren<QPushButton *>()) {
        // isVisibleTo() asks whether the button would be seen within the window, so a button
        // hidden itself or through a parent on the bar is left out.
        if (button->isVisibleTo(window.get()))
            shown << button->objectName();
    }
    // findChildren() follows the order in which objects were created, so the names are sorted to
    // make the comparison independent of it. The expected list must stay in alphabetical order
    // when a button is added.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"accountButton", "downloadButton", "notificationButton", "portalButton"}));
}

// The icon cache is filled once the window is shown (the pickers that use it are not part
// of the first window); it adds what is missing and never rewrites a file it has.
TEST_F(MainWindowTest, ApplicationIconCacheWritesOnlyMissingIcons)
{
    // Filling the cache belongs to the start work that is put off until after the first show, so a
    // test may look at the cache files only when deferredStartPending() has turned false.
    const auto showAndSettle = [this] {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    };
    const QString desktop = writeRedIconApplication(QStringLiteral("Cached"));
    ASSERT_FALSE(desktop.isEmpty());

    makeWindow();
    // A cache file is named after the desktop entry, not the icon: the MD5 of the entry's path in
    // UTF-8, as 32 hex digits, plus .jpg. The same path therefore leads to the same file in the
    // second window below.
    const QString file = Trevix::applicationIconCacheFolder() + QLatin1Char('/')
                         + QString::fromLatin1(QCryptographicHash::hash(desktop.toUtf8(), QCryptographicHash::Md5).toHex())
                         + QStringLiteral(".jpg");
    EXPECT_FALSE(QFileInfo::exists(file)) << "the window's construction leaves the icons to the first show";
    showAndSettle();
    // Refreshes the list of applications before pathList is searched. indexOf() gives -1 for an
    // entry that was not found, hence the test for 0 or more.
    Utilities::getApps();
    const int index = Utilities::pathList.indexOf(desktop);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(QFileInfo::exists(file));

    // The icon is replaced by bytes that no image writer would produce, so any rewrite by the
    // second start shows up. The first window is destroyed and the profile manager released before
    // the second window is made, so that start runs anew.
    TestEnvironment::writeFile(file, "kept");
    window.reset();
    KXProfileManager::release();
    makeWindow();
    showAndSettle();
    EXPECT_EQ(TestEnvironment::readFile(file), QByteArray("kept"));
}

// Most entries name an icon of the icon theme, not a file: the cache holds those too, looked up
// in the desktop's theme folders (here a small theme in a private data folder) and, for names
// no theme has, in its pixmaps folder, also where no desktop theme set the lookup up.
TEST_F(MainWindowTest, ApplicationIconCacheHoldsThemeIcons)
{
    const QString home = TestEnvironment::currentHome();
    const QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    // The environment belongs to the whole process, so the old value is put back on every way out.
    // The new value has to be set before makeWindow(), as the start looks up applications and
    // icons through it.
    const auto restore = qScopeGuard([&savedDataDirs] { qputenv("XDG_DATA_DIRS", savedDataDirs); });
    const QString share = home + QStringLiteral("/system-share");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(share));
    // A theme's icons are found only in the folders its index lists, so 32x32/apps is declared
    // here and the first case's picture is stored there.
    TestEnvironment::writeFile(share + QStringLiteral("/icons/hicolor/index.theme"),
                               "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    // One icon lies in the theme, the other only in the pixmaps folder. Their colours differ, so a
    // mix-up of the two would be noticed as well as a missing icon.
    const struct
    {
        const char *name;
        QString iconFile;
        QColor colour;
    } cases[] = {
        {"trvx-theme-icon", share + QStringLiteral("/icons/hicolor/32x32/apps/trvx-theme-icon.png"), Qt::red},
        {"trvx-pixmap-icon", share + QStringLiteral("/pixmaps/trvx-pixmap-icon.png"), Qt::blue},
    };
    QStringList cacheFiles;
    for (const auto &c : cases) {
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(c.colour);
        // QImage::save() does not create folders, so the path is made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.iconFile).absolutePath()));
        ASSERT_TRUE(icon.save(c.iconFile));
        // Icon holds a bare name without folder or extension, which forces the lookup that this
        // test is about.
        const QString desktop = TestEnvironment::writeFile(
            share + QStringLiteral("/applications/%1.desktop").arg(QLatin1String(c.name)),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\nIcon=%1\n")
                .arg(QLatin1String(c.name))
                .toUtf8());
        // Filled in the order of the cases, as the loop after the start pairs the two by index.
        cacheFiles << Trevix::applicationIconCacheFolder() + QLatin1Char('/')
                          + QString::fromLatin1(QCryptographicHash::hash(desktop.toUtf8(), QCryptographicHash::Md5).toHex())
                          + QStringLiteral(".jpg");
    }

    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return QFileInfo::exists(cacheFiles.at(i)); }, kWaitMs));
        const QImage cached(cacheFiles.at(i));
        ASSERT_FALSE(cached.isNull());
        const QColor centre = cached.pixelColor(cached.width() / 2, cached.height() / 2);
        // JPEG is lossy, so the colour may be slightly off. The differences in red and blue are
        // added: a stored red of 254 instead of 255 gives 1 and passes, while a blue picture in
        // place of the red one gives 255 + 255 = 510 and fails.
        EXPECT_LT(std::abs(centre.red() - cases[i].colour.red()) + std::abs(centre.blue() - cases[i].colour.blue()), 40)
            << centre.name().toStdString();
    }
}

// The cache takes the icons the start read; an application launcher placed afterwards still
// gets its grey icons (the template the view gives grey launcher keys), made from the cache.
TEST_F(MainWindowTest, ALauncherPlacedAfterStartGetsGreyIconsFromTheCache)
{
    const QString desktop = writeRedIconApplication(QStringLiteral("Launched"));
    ASSERT_FALSE(desktop.isEmpty());
    // The digest is kept apart because both files use it: digest.jpg is the cached icon and
    // digest_grey.jpg the grey one made later.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(desktop.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString cached = Trevix::applicationIconCacheFolder() + QLatin1Char('/') + digest + QStringLiteral(".jpg");

    attach(QStringLiteral("VelkorV3"), QStringLiteral("GREY-1"));
    Utilities::saveCurrentDevice(QStringLiteral("VelkorV3"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("GREY-1"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    // The grey icon is made from the cached one, so that file must exist before the action is
    // placed on a key.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return QFileInfo::exists(cached); }, kWaitMs));
    KXActionCanvasLabel *key = nullptr;
    // The keys come with the device's view, so the canvas is searched again on each turn until it
    // holds a keypad key of this device. With several matches the last one is taken; any of them
    // would do.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            for (KXActionCanvasLabel *candidate : window->canvas()->getAllActionCanvasLabel())
                if (candidate->getCurrentDeviceUUID() == QLatin1String("VelkorV3")
                    && candidate->getController() == QLatin1String("Keypad"))
                    key = candidate;
            return key != nullptr;
        },
        kWaitMs));

    key->AddAction(ActionData(QJsonObject{{"UUID", "com.quenby.trevix.system.openApps"}, {"Name", "Open applications"}}));
    QString greyImage;
    // The new action's application list is matched by the path of the desktop entry. If the entry
    // is absent, greyImage stays empty and the ASSERT below stops the test before an image is
    // loaded.
    for (const QJsonValue &entry : KXProfileManager::instance()->appListTemplate().value(QStringLiteral("applications")).toArray())
        if (entry.toObject().value(QStringLiteral("path")).toString() == desktop)
            greyImage = entry.toObject().value(QStringLiteral("image")).toString();
    ASSERT_TRUE(greyImage.endsWith(digest + QStringLiteral("_grey.jpg"))) << greyImage.toStdString();
    const QImage grey(greyImage);
    ASSERT_FALSE(grey.isNull()) << "no grey icon was written";
    // The source picture is pure red, so it could not pass as greyscale unconverted. The size is
    // compared with the cached picture, not with the 32 by 32 original.
    EXPECT_TRUE(grey.isGrayscale());
    EXPECT_EQ(grey.size(), QImage(cached).size());
}

TEST_F(MainWindowTest, TheWindowGrowsToShowTheTazmerViewWhole)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("FIT-1"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("FIT-1"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return window->canvas()->currentDeviceWidget() && window->canvas()->currentDeviceWidget()->isVisible(); },
        kWaitMs));
    Trevix *w = window.get();
    // The device's arrival widens the window once its view takes part in the layout.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [w] { return in(w, w->canvas()).right() <= in(w, w->searchPanel()).left() && w->canvas()->width() >= 740; }, kWaitMs));
    QWidget *view = w->canvas()->currentDeviceWidget();
    const QRect shown = in(w, view);
    const QRect canvas = in(w, w->canvas());
    EXPECT_GE(view->width(), 740);
    EXPECT_GE(shown.left(), canvas.left()); // all of the view inside the canvas
    EXPECT_LE(shown.right(), canvas.right());
    EXPECT_LE(canvas.right(), in(w, w->searchPanel()).left()); // and the right column beside it
    EXPECT_GE(w->width(), 1120);
    EXPECT_GE(w->height(), 800);
    EXPECT_GE(w->width(), w->minimumWidth());
}

// Two devices: the canvas shows the chosen device's view only, whichever is chosen, so the
// window neither stacks both views nor grows past the screen.
TEST_F(MainWindowTest, TwoDevicesShowOnlyTheChosenViewAndTheWindowKeepsToTheScreen)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("TWO-T"));
    attach(QStringLiteral("PirrelProE"), QStringLiteral("TWO-P"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->connectToDevices();
    Trevix *w = window.get();
    // Both devices announced: the first one to arrive has been chosen by then.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [w] { return w->canvas()->deviceWidgets().size() == 2 && w->deviceChooser()->getDeviceconnectlist().size() == 2; },
        kWaitMs));
    // Visibility is asked relative to the canvas, so the answer concerns the views alone and not
    // the state of the window around them.
    const auto shownViews = [w] {
        QList<KXDeviceDisplayWidget *> shown;
        for (KXDeviceDisplayWidget *view : w->canvas()->deviceWidgets())
            if (view->isVisibleTo(w->canvas()))
                shown.append(view);
        return shown;
    };
    const QRect available = w->screen()->availableGeometry();
    for (const QString &model : {QStringLiteral("PirrelProE"), QStringLiteral("Tazmer")}) {
        const QString serial = model == QLatin1String("Tazmer") ? QStringLiteral("TWO-T") : QStringLiteral("TWO-P");
        // Calls the window's slot directly with the label and serial, in the form the device
        // chooser's signal uses. The second pass switches away from the first one's device, so the
        // hiding of an earlier view is covered.
        w->onUsbDeviceChanged(Trevix::deviceLabel(model, serial), serial);
        QTest::qWait(50); // the window fits itself to the canvas in the next turns
        const QList<KXDeviceDisplayWidget *> shown = shownViews();
        ASSERT_EQ(shown.size(), 1) << model.toStdString();
        EXPECT_EQ(shown.first()->getCurrentDeviceUUID(), model);
        EXPECT_EQ(w->canvas()->currentDeviceWidget(), shown.first());
        // frameGeometry() includes the title bar and borders, and availableGeometry() leaves out
        // the space that desktop panels reserve, so the whole window must fit, not just its
        // contents.
        EXPECT_TRUE(available.contains(w->frameGeometry()))
            << model.toStdString() << ": " << w->frameGeometry().width() << "x" << w->frameGeometry().height() << "+"
            << w->frameGeometry().x() << "+" << w->frameGeometry().y();
        // A key selected in the shown view is the only selected key on screen.
        shown.first()->getActionCanvasLabelListRef().first()->changeToClickStyles();
        int selectedOnScreen = 0;
        for (KXActionCanvasLabel *key : w->canvas()->getAllActionCanvasLabel())
            selectedOnScreen += key->isOnClickStyles() && key->isVisibleTo(w) ? 1 : 0;
        EXPECT_EQ(selectedOnScreen, 1) << model.toStdString();
    }
}

// The on-screen virtual device opens beside the main window, inside the screen, covering none
// of it (not over the scene list at the screen's corner); shown again it stays where the user
// dragged it.
TEST_F(MainWindowTest, TheVirtualDeviceOpensBesideTheMainWindow)
{
    makeWindow();
    window->resize(1120, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    // At 1120 wide, the window's contents end about 1160 pixels from the left edge of the screen,
    // and the virtual device needs what remains on the right.
    window->move(available.left() + 40, available.top() + 40); // room on its right
    QCoreApplication::processEvents();
    window->canvas()->toggleVirtualTrevix(); // what its hot key does
    QWidget *floating = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            // The floating device is a window of its own, so it is searched for among the
            // top-level widgets, by class name. It must also be visible, as a hidden instance
            // would satisfy the name alone.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("VirtualDeviceWidget") && top->isVisible())
                    floating = top;
            return floating != nullptr;
        },
        kWaitMs));
    const QRect placed = floating->frameGeometry();
    EXPECT_FALSE(placed.intersects(window->frameGeometry()))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_GT(placed.left(), window->frameGeometry().right());
    EXPECT_TRUE(available.contains(placed));

    // The move differs from the opening place by (30, 50). The next toggle hides the device and
    // the one after shows it again; if each show placed it anew, it would return to the first
    // position and the last check would fail.
    floating->move(placed.topLeft() + QPoint(30, 50)); // the user drags it
    window->canvas()->toggleVirtualTrevix();
    EXPECT_FALSE(floating->isVisible());
    window->canvas()->toggleVirtualTrevix();
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->frameGeometry().topLeft(), placed.topLeft() + QPoint(30, 50));
}
