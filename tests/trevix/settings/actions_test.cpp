// The General page's slots: the language and its restart, the device's name, forgetting it,
// resetting its scenes, start at login on real files, and the scene-folder helpers.
#include "settingsfixture.h"

#include "common/desktopentry.h"
#include "streamcapture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>

#include <unistd.h>

namespace {

// The manifest lands directly in folder, so how deep a manifest lies below the scene folder's root
// is decided by the caller's path. The reset test uses this to place one manifest three levels
// down.
QString writeManifest(const QString &folder, const QJsonObject &manifest)
{
    return TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
}

} // namespace

// The same choice is made twice, first answered with Cancel and then with OK, so the difference in
// outcome comes from the answer alone. A cancel has to undo the visible choice as well as skip the
// store: the list goes from 2 to 0 and back to 2.
TEST_F(SettingsWindowTest, VentikOneAsksBeforeItStoresTheLanguage)
{
    useEdition(QStringLiteral("VENTIK-ONE"));
    // Edition and stored language are set before the window is made, because the window has to
    // start from them: the list must begin at index 2 for the return to 2 to mean anything.
    Utilities::saveLanguage(2);
    makeWindow();
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    // The question is answered while setCurrentIndex is still running, so the answer has to be in
    // place before the index changes, and the checks can follow at once without an event loop.
    answer = QMessageBox::Cancel;
    window->languageComboBox()->setCurrentIndex(0); // English
    EXPECT_EQ(boxes.size(), 1); // asked once, not again when the box goes back
    EXPECT_EQ(window->languageComboBox()->currentIndex(), 2);
    // The stored value is read apart from the list, since a list that went back to 2 would not
    // show that 0 had already been written.
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), 2);
    EXPECT_EQ(restart.count(), 0);

    answer = QMessageBox::Ok;
    // The cancel put the list back to 2, so choosing 0 is a real change again; QComboBox reports
    // no change when the index stays the same.
    window->languageComboBox()->setCurrentIndex(0);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), 0);
    EXPECT_EQ(window->languageIndex(), 0);
    EXPECT_EQ(restart.count(), 1);
    // The boxes are not cleared between the two answers, hence last(): the second question must
    // name the language as the list writes it.
    EXPECT_TRUE(boxes.last().contains(window->languageComboBox()->itemText(0)));
}

// No edition is chosen here, so the fixture's own applies. The answer is Cancel on purpose: the
// language is stored and the restart asked for all the same, which is the opposite of the test
// above.
TEST_F(SettingsWindowTest, OtherEditionsStoreTheLanguageAndRestartWhateverTheAnswer)
{
    // Starting from language 1 makes the choice of index 0 a change; from 0 the list would report
    // nothing and no slot would run.
    Utilities::saveLanguage(1);
    makeWindow();
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    answer = QMessageBox::Cancel;
    window->languageComboBox()->setCurrentIndex(0);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), 0);
    EXPECT_EQ(restart.count(), 1);
}

// The notice says what follows it: the restart comes as soon as it is answered with OK, not
// after some other window closes.
TEST_F(SettingsWindowTest, TheLanguageNoticeSaysTheRestartFollowsItsOk)
{
    Utilities::saveLanguage(1);
    makeWindow();
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    window->languageComboBox()->setCurrentIndex(0);
    // An assertion, not an expectation, because last() on an empty list is not allowed.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.last(), QStringLiteral("The application language has been switched to %1. The program restarts as soon "
                                           "as you press OK.")
                                .arg(window->languageComboBox()->itemText(0)));
    EXPECT_EQ(restart.count(), 1);
}

// A language whose table is missing (a build that leaves it out) is not switched to: the
// notice says so, and nothing is stored or restarted. A language whose table is there is.
TEST_F(SettingsWindowTest, ALanguageWithoutItsTableIsRefusedWithANotice)
{
    // The program's tables, German left out.
    const QString tables = TestEnvironment::currentHome() + QStringLiteral("/tables");
    // The folder has to exist first: QFile::copy creates no parent folders.
    QDir().mkpath(tables);
    for (const QString &code : LanguageUtilities::supportedLanguageCodes()) {
        if (code != QLatin1String("de")) {
            // A failed copy ends the test here. A French table lost by accident would otherwise
            // make the second half fail for a reason that has nothing to do with the window.
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/languages/%1.json").arg(code), QStringLiteral("%1/%2.json").arg(tables, code)));
        }
    }
    // Loading from the copied folder leaves German as the one supported language without a table,
    // while the list in the window still offers it.
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId(), tables);
    // The notice below is compared with its English wording, so English is made the current
    // language before the window exists.
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    Utilities::saveLanguage(1);
    makeWindow();
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    QComboBox *list = window->languageComboBox();
    // German must still be in the list, since the refusal comes when it is chosen, not by hiding
    // it. findText gives -1 for a missing entry, which the next line catches.
    const int german = list->findText(QStringLiteral("Deutsch"));
    ASSERT_GE(german, 0);
    list->setCurrentIndex(german);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.last(), QStringLiteral("Deutsch is not translated yet: its texts would be the English ones. The "
                                           "language stays as it is."));
    // Three places could disagree after a refusal: the visible list, the window's own index and
    // the stored setting. Each must still say 1, the language saved before the window was made.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(window->languageIndex(), 1);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), 1);
    EXPECT_EQ(restart.count(), 0);

    // French has its table: it is stored, and the program restarts in it.
    const int french = list->findText(QStringLiteral("Français"));
    ASSERT_GE(french, 0);
    list->setCurrentIndex(french);
    // The stored value is the position in the list, so it is compared with the index found for
    // French rather than with a fixed number.
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), french);
    // The spy has counted since before the German attempt, so a total of 1 also shows that the
    // refusal asked for no restart.
    EXPECT_EQ(restart.count(), 1);
}

// The language list depends on the selected device here, so it is rebuilt while the window lives.
// A rebuild also sets the current entry, and if that were taken for a user's choice, each refresh
// could ask for one more restart.
TEST_F(SettingsWindowTest, BexlinRebuildsItsListPerDeviceWithoutRestartingForEver)
{
    useEdition(QStringLiteral("Bexlin"));
    Utilities::saveLanguage(0);
    Utilities::saveCurrentDevice(QStringLiteral("WistroLorvaV25"));
    makeWindow();
    QSignalSpy restart(window.get(), &KXSetting::sigRestartApplication);
    // After a restart in the first language, every scene-bar refresh finds it in use.
    for (int i = 0; i < 3; ++i)
        window->onUpdateLanguageCombox();
    EXPECT_EQ(restart.count(), 0);
    EXPECT_EQ(window->languageComboBox()->count(), 2);

    // The device is changed without a refresh, so the list still has its two entries and index 1
    // can be chosen.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    window->languageComboBox()->setCurrentIndex(1); // English: stored, restart asked
    ASSERT_EQ(restart.count(), 1);
    // The refresh now builds the list for Tazmer, which has English alone. Index 1 no longer
    // exists, so the stored language becomes 0 and one more restart is asked for: the count goes
    // from 1 to 2.
    window->onUpdateLanguageCombox();
    EXPECT_EQ(window->languageComboBox()->count(), 1);
    EXPECT_EQ(window->languageComboBox()->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(restart.count(), 2);
    // A second refresh finds the stored language in use and must leave the count at 2; this is
    // where a restart loop would show.
    window->onUpdateLanguageCombox();
    EXPECT_EQ(restart.count(), 2);
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("TrevixLanguage/language")).toInt(), 0);
    // The two Chinese names are treated differently: zh_CN is shortened to zh, while zh_TW keeps
    // its region.
    EXPECT_EQ(KXSetting::langNameToPathName(QStringLiteral("zh_CN")), QStringLiteral("zh"));
    EXPECT_EQ(KXSetting::langNameToPathName(QStringLiteral("zh_TW")), QStringLiteral("zh_TW"));
}

TEST_F(SettingsWindowTest, TheDeviceNameIsStoredUnlessItIsTheModelsOwn)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    makeWindow();
    QSignalSpy changed(window.get(), &KXSetting::sigDeviceDisplayNameChanged);
    // findChild without a name takes the first line edit it finds, so this holds as long as the
    // name field is the one found first in the window.
    QLineEdit *name = window->findChild<QLineEdit *>();
    ASSERT_NE(name, nullptr);
    const QString model = KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Tazmer"));
    // With nothing stored for Tazmer and S1 the field shows the model's name, which is also the
    // text that later counts as no name of its own.
    EXPECT_EQ(name->text(), model);

    name->setText(QStringLiteral("  Desk pad  "));
    // The slot is called by hand because setText does not emit editingFinished. It trims the
    // blanks and writes the trimmed text back into the field.
    window->saveCurrentDeviceDisplayName();
    EXPECT_EQ(Utilities::getDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("S1"), QString()),
              QStringLiteral("Desk pad"));
    EXPECT_EQ(name->text(), QStringLiteral("Desk pad"));
    // The model's own name, or a blank one, removes the stored name.
    for (const QString &typed : {model, QStringLiteral("   ")}) {
        // A name is stored first in each round so that there is something to remove; without it
        // the check would pass on a setting that never existed.
        name->setText(QStringLiteral("Other"));
        window->saveCurrentDeviceDisplayName();
        name->setText(typed);
        window->saveCurrentDeviceDisplayName();
        // The last argument is what comes back when nothing is stored. Getting "none" tells a
        // removed name from one stored as blank or as the model's name.
        EXPECT_EQ(Utilities::getDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("S1"), QStringLiteral("none")),
                  QStringLiteral("none"));
        EXPECT_EQ(name->text(), model);
    }
    name->setText(QStringLiteral("Other"));
    window->saveCurrentDeviceDisplayName();
    window->resetCurrentDeviceDisplayName();
    EXPECT_EQ(name->text(), model);
    // The signal carries model and serial number, not the new name, so a receiver has to look the
    // name up itself.
    EXPECT_EQ(changed.last(), (QVariantList{QStringLiteral("Tazmer"), QStringLiteral("S1")}));
}

TEST_F(SettingsWindowTest, ForgettingRemovesTheNameBeforeItAsksTheBar)
{
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    Utilities::setDeviceDisplayName(QStringLiteral("Tazmer"), QStringLiteral("S1"), QStringLiteral("Mine"));
    makeWindow();
    QStringList order;
    // Both handlers append to one list, which makes the order between two different signals
    // visible; two separate spies would give counts but no order.
    QObject::connect(window.get(), &KXSetting::sigDeviceDisplayNameChanged, window.get(), [&] { order << "name"; });
    // The stored name is read at the moment the signal arrives. "gone" therefore means that it had
    // been removed before the request went out, not some time afterwards.
    QObject::connect(window.get(), &KXSetting::sigForgetDeviceRequested, window.get(), [&](const QString &model, const QString &serial) {
        order << "forget:" + model + "/" + serial
                     + "/" + Utilities::getDeviceDisplayName(model, serial, QStringLiteral("gone"));
    });
    answer = QMessageBox::No;
    window->forgetCurrentDevice();
    // After No neither signal may have come, so the name is still stored for the second attempt.
    EXPECT_TRUE(order.isEmpty());
    answer = QMessageBox::Yes;
    window->forgetCurrentDevice();
    EXPECT_EQ(order, (QStringList{"name", "forget:Tazmer/S1/gone"}));
}

TEST_F(SettingsWindowTest, ResettingTheDeviceListsOnlyItsSceneFoldersAndRestarts)
{
    const QString scenes = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/profiles");
    const QString mine = scenes + QStringLiteral("/A.trevixProfile");
    // Four manifests, one match. A has the right model and serial, B another serial, C the model
    // in lower case, and D the right values but three levels below the scenes folder. The reset
    // may list A alone.
    writeManifest(mine, {{"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "S1"}});
    writeManifest(scenes + QStringLiteral("/B.trevixProfile"), {{"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "S2"}});
    writeManifest(scenes + QStringLiteral("/C.trevixProfile"), {{"DeviceUUID", "tazmer"}, {"DeviceSerialNumber", "S1"}});
    writeManifest(scenes + QStringLiteral("/D.trevixProfile/Profiles/P"), {{"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "S1"}});
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    makeWindow();
    int restarts = 0;
    // The restart goes through a replaceable service, so the test counts the requests and keeps
    // running.
    SettingsWindowServices::instance().restartApplication = [&restarts] { ++restarts; };

    answer = QMessageBox::Cancel;
    window->ResetCurrentDev();
    // A cancel must leave the stored reset mark unset as well, because a mark left behind would
    // outlast this session.
    EXPECT_FALSE(Utilities::isResetCurrentData());
    EXPECT_EQ(restarts, 0);

    answer = QMessageBox::Ok;
    window->ResetCurrentDev();
    EXPECT_TRUE(Utilities::isResetCurrentData());
    ASSERT_EQ(Utilities::getResetCurrentDataPluginName().size(), 1);
    // Both sides are made canonical so that a link or a dot in the path makes no difference.
    // canonicalFilePath is empty for a missing file, so the check that the folder still exists
    // also rules out two empty strings being equal.
    EXPECT_EQ(QFileInfo(Utilities::getResetCurrentDataPluginName().first()).canonicalFilePath(),
              QFileInfo(mine).canonicalFilePath());
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(QFileInfo::exists(mine)); // deleted at the next start, not now
}

TEST_F(SettingsWindowTest, ResettingAllDataAsksFirst)
{
    useEdition(QStringLiteral("VENTIK-ONE"));
    makeWindow();
    QSignalSpy reset(window.get(), &KXSetting::sigResetApplicationData);
    answer = QMessageBox::Cancel;
    window->resetApplicationData();
    // The outcome is judged by the signal alone: 0 after Cancel, 1 after OK on the same window.
    EXPECT_EQ(reset.count(), 0);
    answer = QMessageBox::Ok;
    window->resetApplicationData();
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(SettingsWindowTest, StartAtLoginWritesAnAutostartEntryThatStartsThisProgram)
{
    // The path holds a space, a double quote, a dollar sign, backticks, a backslash and a percent
    // sign. In the Exec line of a desktop entry these need quoting or escaping, and a single
    // percent sign would start a field code.
    const QString program = TestEnvironment::currentHome() + QStringLiteral("/my apps/Tre\"vix $HOME`x`\\100%.bin");
    KXSetting::setAutostartProgram(program);
    const QString name = QStringLiteral("Trevix");
    const QString path = KXSetting::autostartFilePath(name);
    EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                + QStringLiteral("/autostart/")));
    // Before the first write, removing reports false and reading finds nothing; the same removal
    // at the end, with an entry present, returns true.
    EXPECT_FALSE(KXSetting::removeAppAutoLaunch(name));
    EXPECT_FALSE(KXSetting::isAppAutoLaunchSet(name));

    KXSetting::setAppAutoMinimize(name);
    EXPECT_TRUE(KXSetting::isAppAutoLaunchSet(name));
    // Reading through DesktopEntry undoes the escaping, so the comparison is with the plain path:
    // what was written must come back as one argument, followed by the flag.
    EXPECT_EQ(DesktopEntry(path).commandLine(), (QStringList{program, QStringLiteral("--RunInBackground")}));
    // The mask keeps the nine owner, group and other bits, because Qt also reports separate bits
    // for the current user. What must remain is rw-r--r--, with no execute bit.
    const QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & modeBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Starts as false so that the true below can only have been set by the call.
    bool hidden = false;
    EXPECT_TRUE(KXSetting::autostartStartsThisProgram(name, &hidden));
    EXPECT_TRUE(hidden);

    const QByteArray minimised = TestEnvironment::readFile(path);
    KXSetting::setAppAutoLaunch(name);
    // Switching to the plain start rewrites the command line: the flag from the hidden start must
    // be gone, not merely followed by another entry.
    EXPECT_EQ(DesktopEntry(path).commandLine(), QStringList{program});
    EXPECT_FALSE(TestEnvironment::readFile(path).contains("--RunInBackground"));
    KXSetting::setAppAutoMinimize(name);
    EXPECT_EQ(TestEnvironment::readFile(path), minimised); // writing twice gives the same file

    // A moved program is not this one.
    KXSetting::setAutostartProgram(program + QStringLiteral(".moved"));
    // The entry on disk is unchanged; what moved is the program it is compared with. An entry that
    // names another path does not count as this program's.
    EXPECT_FALSE(KXSetting::autostartStartsThisProgram(name));
    KXSetting::setAutostartProgram(program);
    EXPECT_TRUE(KXSetting::removeAppAutoLaunch(name));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Start at login switched off has no entry, as on every first start: reading it back when the
// settings window shows the device says nothing on the terminal.
TEST_F(SettingsWindowTest, NoAutostartEntryIsNoFailure)
{
    const QString name = QCoreApplication::applicationName();
    // The test is about a missing entry, so one left in place would make the rest meaningless. The
    // name is the application's, under which the window keeps its entry.
    ASSERT_FALSE(QFileInfo::exists(KXSetting::autostartFilePath(name)));
    bool set = true;
    // Capturing the descriptor catches whatever is written to standard error while the lambda
    // runs. set begins as true, so the false afterwards comes from the call.
    QByteArray printed = streamOutputOf(STDERR_FILENO, [&] { set = KXSetting::isAppAutoLaunchSet(name); });
    EXPECT_FALSE(set);
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    makeWindow();
    printed = streamOutputOf(STDERR_FILENO, [&] { window->updateDisplay(QStringLiteral("Tazmer"), QStringLiteral("S1")); });
    // The refresh of the whole window is held to less than the single check above: other messages
    // may appear, but none that mentions Auto-launch.
    EXPECT_FALSE(printed.contains("Auto-launch")) << printed.toStdString();
}

TEST_F(SettingsWindowTest, TheLoginTreeWritesAndRemovesTheEntry)
{
    KXSetting::setAutostartProgram(QStringLiteral("/opt/trevix/bin/Trevix"));
    makeWindow();
    const QString path = KXSetting::autostartFilePath(QCoreApplication::applicationName());
    auto *tree = window->findChild<QTreeWidget *>();
    ASSERT_NE(tree, nullptr);
    // The tree is reached by position: the first top-level item is the start at login, and its
    // first child is the hidden start.
    QTreeWidgetItem *powerOn = tree->topLevelItem(0);
    QTreeWidgetItem *minimize = powerOn->child(0);

    powerOn->setCheckState(0, Qt::Checked);
    // setCheckState changes the mark, and the slot is then called as a click would call it. The
    // order matters, because the slot acts on the state it finds.
    window->bootUpItemClicked(powerOn, 0);
    EXPECT_EQ(DesktopEntry(path).commandLine(), QStringList{QStringLiteral("/opt/trevix/bin/Trevix")});
    EXPECT_TRUE(minimize->flags() & Qt::ItemIsEnabled);
    minimize->setCheckState(0, Qt::Checked);
    window->bootUpItemClicked(minimize, 0);
    EXPECT_TRUE(DesktopEntry(path).commandLine().contains(QStringLiteral("--RunInBackground")));

    // Shown again, the window reads the entry back.
    powerOn->setCheckState(0, Qt::Unchecked);
    // Both marks are cleared by hand first, so the checked states after the refresh can have come
    // only from the entry on disk.
    minimize->setCheckState(0, Qt::Unchecked);
    window->updateDisplay(QStringLiteral("Tazmer"), QStringLiteral("S1"));
    EXPECT_EQ(powerOn->checkState(0), Qt::Checked);
    EXPECT_EQ(minimize->checkState(0), Qt::Checked);

    powerOn->setCheckState(0, Qt::Unchecked);
    window->bootUpItemClicked(powerOn, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Switching the start off clears the child and disables it too. This differs from the refresh
    // without an entry further down, which leaves the child enabled.
    EXPECT_EQ(minimize->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(minimize->flags() & Qt::ItemIsEnabled);

    // Without an entry the refresh leaves both unchecked and the hidden start open to choose
    // first: checked alone it writes nothing, then the start itself writes the hidden one.
    minimize->setCheckState(0, Qt::Checked);
    window->updateDisplay(QStringLiteral("Tazmer"), QStringLiteral("S1"));
    EXPECT_EQ(powerOn->checkState(0), Qt::Unchecked);
    EXPECT_EQ(minimize->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(minimize->flags() & Qt::ItemIsEnabled);
    minimize->setCheckState(0, Qt::Checked);
    window->bootUpItemClicked(minimize, 0);
    // The hidden start checked alone is remembered in the tree and nowhere else, so there is still
    // no file until the parent is checked.
    EXPECT_FALSE(QFileInfo::exists(path));
    powerOn->setCheckState(0, Qt::Checked);
    window->bootUpItemClicked(powerOn, 0);
    EXPECT_TRUE(DesktopEntry(path).commandLine().contains(QStringLiteral("--RunInBackground")));

    // The refresh reads the entry through the check that tells on standard output.
    testing::internal::CaptureStdout();
    window->updateDisplay(QStringLiteral("Tazmer"), QStringLiteral("S1"));
    const std::string told = testing::internal::GetCapturedStdout();
    EXPECT_NE(told.find("Auto-launch file exists at: " + path.toStdString()), std::string::npos) << told;
    EXPECT_EQ(powerOn->checkState(0), Qt::Checked);
    EXPECT_EQ(minimize->checkState(0), Qt::Checked);
}

TEST_F(SettingsWindowTest, SceneFolderHelpersWorkOnRealFolders)
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/scenes");
    // A root that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(KXSetting::CheckManifestFilesAndDelete(root, QStringLiteral("Tazmer"), QString()).isEmpty());
    // An empty serial number stands for a manifest without one, so noSerial is found. The others
    // drop out: other has the serial S9, noModel names no model, and broken is not valid JSON.
    writeManifest(root + QStringLiteral("/noSerial"), {{"DeviceUUID", "Tazmer"}});
    writeManifest(root + QStringLiteral("/other"), {{"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "S9"}});
    writeManifest(root + QStringLiteral("/noModel"), {{"DeviceSerialNumber", ""}});
    TestEnvironment::writeFile(root + QStringLiteral("/broken/manifest.json"), "{not json");
    QStringList found = KXSetting::CheckManifestFilesAndDelete(root, QStringLiteral("Tazmer"), QString());
    EXPECT_EQ(found, QStringList{root + QStringLiteral("/noSerial")});
    // The serial S9 exists for Tazmer, so the lower-case spelling alone makes this empty: models
    // are compared with regard to case.
    EXPECT_TRUE(KXSetting::CheckManifestFilesAndDelete(root, QStringLiteral("tazmer"), QStringLiteral("S9")).isEmpty());

    const QString exports = TestEnvironment::currentHome() + QStringLiteral("/exports");
    TestEnvironment::writeFile(exports + QStringLiteral("/b.polvekProfile"), "b");
    TestEnvironment::writeFile(exports + QStringLiteral("/a.TREVIXPROFILE"), "a");
    // (The super-user reads every file, so only others see an unreadable one left out.)
    if (geteuid() != 0) {
        TestEnvironment::writeFile(exports + QStringLiteral("/unreadable.trevixProfile"), "u");
        // The right to read is taken away after the content is written. Owner write alone is left,
        // so the file exists and has a fitting suffix but cannot be opened for reading.
        QFile::setPermissions(exports + QStringLiteral("/unreadable.trevixProfile"), QFileDevice::WriteOwner);
    }
    TestEnvironment::writeFile(exports + QStringLiteral("/note.txt"), "n");
    TestEnvironment::writeFile(exports + QStringLiteral("/sub/c.trevixProfile"), "c");
    // Written b first and expected a first, so the result is sorted by name. Suffixes match
    // whatever their case, note.txt has the wrong one, and files in subfolders are not looked at.
    EXPECT_EQ(KXSetting::readDefaultCurDevProfileFiles(exports),
              (QStringList{exports + QStringLiteral("/a.TREVIXPROFILE"), exports + QStringLiteral("/b.polvekProfile")}));

    // Files directly in the folder move to its backup subfolder, while the content of sub stays
    // where it is.
    KXSetting::traverseDirectoryAndCutFile(QDir(exports));
    EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/backup/note.txt")));
    EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/sub/c.trevixProfile")));
    TestEnvironment::writeFile(exports + QStringLiteral("/note.txt"), "newer");
    // The second run meets a note.txt already in backup. The newer file must replace it, where a
    // plain rename through QFile would refuse an existing target.
    KXSetting::traverseDirectoryAndCutFile(QDir(exports));
    EXPECT_EQ(TestEnvironment::readFile(exports + QStringLiteral("/backup/note.txt")), QByteArray("newer"));

    TestEnvironment::writeFile(exports + QStringLiteral("/again.txt"), "x");
    KXSetting::deleteAllFilesInDirectory(exports);
    EXPECT_FALSE(QFileInfo::exists(exports + QStringLiteral("/again.txt")));
    // Deleting stops at the folder's own files: sub and backup keep their content.
    EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/sub/c.trevixProfile")));
    EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/backup/note.txt")));
}

TEST_F(SettingsWindowTest, MovingAFileAsideReplacesTheTargetOnlyWhenTheMoveSucceeds)
{
    const QString home = TestEnvironment::currentHome();
    // Across file systems (a tmpfs target) the file is copied beside the target first.
    QStringList folders{home + QStringLiteral("/backup")};
    // /dev/shm is used when it can be written to, and the process id in the name keeps test runs
    // at the same time apart. Otherwise the loop has the home folder alone.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        folders.append(QStringLiteral("/dev/shm/trevix-move-%1").arg(QCoreApplication::applicationPid()));
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        TestEnvironment::writeFile(folder + QStringLiteral("/note.txt"), "old");
        // Old target and new source are written anew in each round, because the move of the round
        // before took the source away.
        TestEnvironment::writeFile(home + QStringLiteral("/note.txt"), "new");
        EXPECT_TRUE(KXSetting::CutFileToDirectory(home + QStringLiteral("/note.txt"), folder));
        EXPECT_EQ(TestEnvironment::readFile(folder + QStringLiteral("/note.txt")), QByteArray("new"));
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/note.txt")));
        // Hidden files are listed too, so a temporary copy left beside the target would show up
        // here.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("note.txt")});

        // A source that cannot be read leaves the old target in place.
        if (geteuid() != 0) {
            TestEnvironment::writeFile(home + QStringLiteral("/locked/note.txt"), "locked");
            QFile::setPermissions(home + QStringLiteral("/locked/note.txt"), QFileDevice::WriteOwner);
            // Two obstacles are needed: the file cannot be read for copying, and its folder cannot
            // be written to, so it cannot be renamed out of it either.
            QFile::setPermissions(home + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const bool moved = KXSetting::CutFileToDirectory(home + QStringLiteral("/locked/note.txt"), folder);
            // The rights are given back before the result is checked, since the next round has to
            // write into the same folder again.
            QFile::setPermissions(home + QStringLiteral("/locked"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            EXPECT_FALSE(moved);
            EXPECT_EQ(TestEnvironment::readFile(folder + QStringLiteral("/note.txt")), QByteArray("new"));
        }
        if (!folder.startsWith(home))
            QDir(folder).removeRecursively();
    }
}
