// The scene list editor on real scenes of the store: the display order merged with the
// data-cache database, removal, application bindings and their conflicts, the drop geometry
// of the list, and the export, backup and share commands with their questions answered.
#include "sceneeditor/kxprofileconfigurator.h"
#include "sceneeditor/kxprofileeditor.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "sceneeditor/sceneuploaddialog.h"
#include "account/kxhttprequest.h"

#include "account/kxuserbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modeldisplaynames.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"
#include "qstringprinter.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QApplication>
#include <QListView>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

namespace {

const QString kModel = QStringLiteral("Tazmer");

QString tr(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

// Drives the editor on the real store with its dialogs replaced. A test sets the answers first,
// calls a command or clicks it, then reads the recorded questions and notices, the signals, the
// store and the files.
class SceneEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        // The current device is a global setting that imports go by. It is set anew for each test,
        // so a test may change it without putting it back.
        Utilities::saveCurrentDevice(kModel);
        Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
        KXProfileEditor::Dialogs dialogs;
        // The text is recorded first, then the hook may tick or press something in the box, and
        // last the prepared answer is returned. A caller can thus go by the returned value or by
        // the button that was pressed in the box.
        dialogs.message = [this](QMessageBox &box) {
            asked.append(box.text());
            if (onQuestion)
                onQuestion(box);
            return answer;
        };
        dialogs.folder = [this](QWidget *, const QString &, const QString &) { return folderAnswer; };
        dialogs.saveFile = [this](QWidget *, const QString &, const QString &start, const QString &) {
            saveStarts.append(start);
            return saveAnswer;
        };
        dialogs.openFile = [this](QWidget *, const QString &, const QString &, const QString &) { return openAnswer; };
        dialogs.openFiles = [this](QWidget *, const QString &, const QString &, const QString &) { return openAnswers; };
        // Notices need no answer, so they are kept apart from the questions. A test can then show
        // that a command told something without asking.
        dialogs.notice = [this](QMessageBox &box) { notices.append(box.text()); };
        KXProfileEditor::setDialogs(dialogs);
        editor = std::make_unique<KXProfileEditor>();
        editor->resize(256, 400);
    }
    void TearDown() override
    {
        // The editor works on the store and calls the dialog hooks, so it goes before both. The
        // hooks are static and captured this fixture, so they must not outlast it.
        editor.reset();
        KXProfileEditor::setDialogs({});
        KXProfileEditor::setShareDialog({});
        // The login flag is static as well; left on, it would let a later test share without
        // logging in.
        KXUserButton::isLoginState = false;
        KXProfileManager::release();
    }

    // Creates a scene and returns its entry from the store's list, found by folder name. The given
    // name has no effect on it, so tests that need the name read it from the entry. If the scene
    // is not listed, the result is an empty entry.
    ProfileInformation scene(const QString &name, const QString &serial = QStringLiteral("S1"))
    {
        const ProfileData made = store->createProfile(kModel, serial);
        ProfileInformation summary;
        for (const ProfileInformation &listed : store->getManifestProfileNameList().value(kModel)) {
            if (listed.folderName == made.folderName)
                summary = listed;
        }
        Q_UNUSED(name) // the store names new scenes itself
        return summary;
    }

    // Renames the listed scenes in the store's table so the list shows the given names.
    void fill(const QString &serial = QStringLiteral("S1")) { editor->initProfileListWidget(kModel, serial); }

    // Gives the folder names in display order. They identify scenes even where two of them bear
    // one name.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < editor->profileListWidget()->count(); ++row)
            names.append(editor->profileOf(editor->profileListWidget()->item(row)).folderName);
        return names;
    }

    // The scene exported by the store into an archive in the home; empty when it failed.
    QString exportedArchive(const ProfileInformation &scene)
    {
        const QString archive = TestEnvironment::currentHome() + QStringLiteral("/a.KXProfile");
        // A true result from the store only means that the export began; the file appears later.
        const bool written = store->exportProfile(scene.folderPath, archive) && waitForExport(archive);
        return written ? archive : QString();
    }

    // The spy sees signals sent from now on. An export that ended before this call is recognised
    // by its file instead. The signal alone is not enough either, as the file must exist after it.
    bool waitForExport(const QString &target)
    {
        QSignalSpy finished(store, &KXProfileManager::sigExportFinished);
        if (QFileInfo::exists(target) && finished.isEmpty())
            return true;
        return finished.wait(20000) && QFileInfo::exists(target);
    }

    // One scene of the device, backed up by the editor's "Create backup" into a folder of the
    // home: the backup file, or nothing when none was made.
    QString backupMadeByTheEditor()
    {
        scene("A");
        fill();
        // The backup asks for the devices as two parallel lists, the display names and the serial
        // numbers.
        store->setSceneBackupDeviceListSource([] {
            return QList<QStringList>{{KXCoreConfiguration::getDeviceInfoName(kModel)}, {QStringLiteral("S1")}};
        });
        folderAnswer = TestEnvironment::currentHome() + QStringLiteral("/mybackups");
        // Entry 0 makes a backup, entry 1 restores one.
        editor->backupComboBox()->setCurrentIndex(0);
        editor->onBackupProfile();
        const QStringList made = QDir(folderAnswer).entryList({"*.kxSceneBackup"}, QDir::Files);
        // Anything but exactly one file counts as failure, so the callers need to check for
        // nothing but an empty path.
        return made.size() == 1 ? folderAnswer + "/" + made.first() : QString();
    }

    // What the user does with the mouse and keys on the shown editor.
    void clickRow(int row)
    {
        KXProfileListWidget *list = editor->profileListWidget();
        // Item rectangles are relative to the viewport, so the click has to go there and not to
        // the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void renameByTyping(int row, const QString &name)
    {
        clickRow(row);
        QTest::mouseClick(editor->renameButton(), Qt::LeftButton);
        QLineEdit *field = nullptr;
        // The list creates the line edit when renaming starts, so it has to be waited for. A
        // failed assertion leaves just this helper, not the test, which is why the caller checks
        // the rename itself.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = editor->profileListWidget()->findChild<QLineEdit *>();
            return field && field->isVisible();
        }));
        field->selectAll();
        // Typed character by character, Chinese names included.
        for (const QChar c : name) {
            // The key code says nothing about the character. The line edit inserts the event's
            // text, which works for characters that have no key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
        QTest::keyClick(field, Qt::Key_Return);
        // The list takes the name once the editor has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->profileListWidget()->findChild<QLineEdit *>(); }));
    }
    // Opens a command's drop-down with a click and clicks its entry.
    static void pickEntry(QComboBox *combo, int row)
    {
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        // As in the renaming helper, a failure here returns to the test, which notices it by the
        // missing effect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
        // The list ignores a release that follows its opening within a double click's time.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }
    // The manifest the archive holds at its top.
    static QJsonObject archivedManifest(const QString &archive)
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        if (!zip)
            return {};
        QByteArray content;
        if (zip_file_t *entry = zip_fopen(zip, "manifest.json", 0)) {
            char buffer[4096];
            zip_int64_t read = 0;
            // A count of 0 means the end and a negative one an error; both stop the loop.
            while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0)
                content.append(buffer, int(read));
            zip_fclose(entry);
        }
        zip_close(zip);
        return QJsonDocument::fromJson(content).object();
    }

    // Presses the box's accepting button (Restore, OK).
    static void accept(QMessageBox &box)
    {
        for (QAbstractButton *button : box.buttons()) {
            // Found by role and not by text, so it works in whatever language the box is shown and
            // for differently named buttons.
            if (box.buttonRole(button) == QMessageBox::AcceptRole)
                button->click();
        }
    }

    KXProfileManager *store = nullptr;
    std::unique_ptr<KXProfileEditor> editor;
    QStringList asked;
    // Runs while the question is up, before the answer is returned. Unset by default.
    std::function<void(QMessageBox &)> onQuestion;
    int answer = QMessageBox::Yes;
    QString folderAnswer;
    QString saveAnswer;
    QString openAnswer;
    QStringList openAnswers;
    QStringList saveStarts;
    QStringList notices;
};

} // namespace

TEST_F(SceneEditor, TheListFollowsTheStoredOrderDropsGoneScenesAndAppendsNewOnes)
{
    const ProfileInformation a = scene("A");
    const ProfileInformation b = scene("B");
    const ProfileInformation other = scene("Other", QStringLiteral("S2"));
    const ProfileInformation c = scene("C");
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // One order is stored for the model, whatever the serial number. S1 shows C and A from it,
    // then B, which it does not name. The gone scene leaves the stored order, while the scene of
    // S2 keeps its place there although S1 does not show it: C, Other, A, B.
    Utilities::updateDisplayProfileList(edition, kModel, {c.folderName, QStringLiteral("GONE.riDuzoziv"), other.folderName, a.folderName});
    fill();
    EXPECT_EQ(shownNames(), (QStringList{c.folderName, a.folderName, b.folderName}));
    EXPECT_EQ(Utilities::getDisplayProfileList(edition, kModel, {}),
              (QList<QString>{c.folderName, other.folderName, a.folderName, b.folderName}));
    // The other serial number's list keeps its own scene in the shared order.
    fill(QStringLiteral("S2"));
    EXPECT_EQ(shownNames(), QStringList{other.folderName});
}

TEST_F(SceneEditor, RemovingAsksOnceSkipsFixedScenesAndReportsTheLastOne)
{
    scene("A");
    scene("B");
    scene("C");
    fill();
    KXProfileListWidget *list = editor->profileListWidget();
    ASSERT_EQ(list->count(), 3);
    // This tag marks a scene that cannot be removed. The row is selected with the others to show
    // that it is left out of the question and of the removal.
    list->item(1)->setData(KXProfileListWidget::NameTagRole, QStringLiteral("Mini Game"));
    list->item(0)->setData(KXProfileListWidget::NameRole, QStringLiteral("First"));
    list->item(2)->setData(KXProfileListWidget::NameRole, QStringLiteral("Third"));
    for (int row = 0; row < 3; ++row)
        list->item(row)->setSelected(true);
    QSignalSpy removed(editor.get(), &KXProfileEditor::sigRemoveProfile);
    // The window carries the removal out in the store; the rows follow the store's report.
    QObject::connect(editor.get(), &KXProfileEditor::sigRemoveProfile, editor.get(),
                     [this](const ProfileInformation &summary, bool) { store->removeProfile(summary); });
    answer = QMessageBox::No;
    editor->onRemoveProfile();
    EXPECT_TRUE(removed.isEmpty());
    ASSERT_EQ(asked.size(), 1);
    // One question covers both removable scenes, a line for each. The names are those set on the
    // rows above.
    EXPECT_EQ(asked.first(), tr("RemoveScenesToolTips", "确定要删除以下场景吗？\n%1").arg(QStringLiteral("First\nThird")));
    answer = QMessageBox::Yes;
    editor->onRemoveProfile();
    ASSERT_EQ(removed.size(), 2);
    // The flag that goes with the signal would announce that the device's last scene is going. It
    // stays false for the second removal too, as one row is left.
    EXPECT_FALSE(removed.at(0).at(1).toBool());
    EXPECT_FALSE(removed.at(1).at(1).toBool()); // the fixed scene remains
    EXPECT_EQ(list->count(), 1);
    // Nothing is current after the removal, so there is nothing the button could act on.
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_FALSE(editor->removeButton()->isEnabled());
}

// One scene is named inside the question's sentence: the line never breaks within its quotes.
TEST_F(SceneEditor, RemovingOneSceneNamesItInTheSentence)
{
    scene("A");
    fill();
    KXProfileListWidget *list = editor->profileListWidget();
    ASSERT_EQ(list->count(), 1);
    list->item(0)->setData(KXProfileListWidget::NameRole, QStringLiteral("Scenes 1"));
    list->item(0)->setSelected(true);
    answer = QMessageBox::No;
    editor->onRemoveProfile();
    ASSERT_EQ(asked.size(), 1);
    // A single scene has a text of its own, with the name inside the sentence instead of on a line
    // below it.
    EXPECT_EQ(asked.first(), tr("RemoveSceneToolTips", "确定要删除场景“%1”吗？").arg(QStringLiteral("Scenes 1")));
    EXPECT_FALSE(asked.first().contains(QLatin1Char('\n')));
    EXPECT_EQ(list->count(), 1);
}

// A scene the window adds (made or imported) becomes the current entry and the only selected one.
TEST_F(SceneEditor, AnAddedSceneIsTheOnlySelectedEntry)
{
    scene("A");
    fill();
    KXProfileListWidget *list = editor->profileListWidget();
    // The old row is selected first. Had the addition merely extended the selection, two entries
    // would be selected afterwards.
    list->setCurrentRow(0);
    ASSERT_EQ(list->selectedItems().size(), 1);
    const ProfileInformation added = scene("B");
    editor->updateProfileListWidget(added, false);
    ASSERT_EQ(list->count(), 2);
    const QList<QListWidgetItem *> selected = list->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first(), list->item(1));
    EXPECT_EQ(list->currentItem(), list->item(1));
    EXPECT_EQ(editor->profileOf(list->item(1)).folderName, added.folderName);
}

TEST_F(SceneEditor, ABindingIsTakenFromEveryOtherSceneWithOneMessageEach)
{
    const QString app = QStringLiteral("/usr/bin/env");
    scene("Zero");
    scene("One");
    scene("Two");
    // Row 0 holds the application in slot 1, row 1 in slots 0 and 2.
    QList<ProfileInformation> listed = store->getManifestProfileNameList().value(kModel);
    ASSERT_EQ(listed.size(), 3);
    // Three slots on two rows hold the application, so three bindings have to go when the third
    // scene takes it.
    listed[0].AppIdentifiers = QStringList{QString(), app, QString()};
    listed[1].AppIdentifiers = QStringList{app, QString(), app};
    // The bindings are put into the store's table before the list is filled, as the rows take
    // their copy from there.
    store->updateDeviceProfileData(kModel, listed);
    fill();
    KXProfileListWidget *list = editor->profileListWidget();
    ASSERT_EQ(editor->profileOf(list->item(1)).AppIdentifiers.at(2), app);
    QSignalSpy conflicts(editor.get(), &KXProfileEditor::sigConflictReminder);
    // The editor binds to the current row, and leaves that row out when it looks for conflicts.
    list->setCurrentRow(2);
    editor->onAppIdentifierChanged(app, 0);
    // One message for each slot and not for each scene: row 0 is reported once, row 1 twice. The
    // text counts rows from 1, so they appear as 1, 2 and 2.
    ASSERT_EQ(conflicts.size(), 3);
    const QString message = tr("DefaultSceneClashToolTips", "检测到第%1个场景“%2”关联的应用程序与此场景冲突，已取消前者与应用程序的关联。");
    const QString zero = editor->profileOf(list->item(0)).Name;
    const QString one = editor->profileOf(list->item(1)).Name;
    EXPECT_EQ(conflicts.at(0).first().toString(), message.arg(1).arg(zero));
    EXPECT_EQ(conflicts.at(1).first().toString(), message.arg(2).arg(one));
    EXPECT_EQ(conflicts.at(2).first().toString(), message.arg(2).arg(one));
    EXPECT_EQ(editor->profileOf(list->item(0)).AppIdentifiers, (QStringList{"", "", ""}));
    EXPECT_EQ(editor->profileOf(list->item(1)).AppIdentifiers, (QStringList{"", "", ""}));
    EXPECT_EQ(editor->profileOf(list->item(2)).AppIdentifiers.at(0), app);
    // The row carries the first application in a role of its own as well, which has to follow the
    // change.
    EXPECT_EQ(list->item(2)->data(KXProfileListWidget::FirstAppRole).toString(), app);
    // The manifest holds the binding.
    const ProfileInformation bound = editor->profileOf(list->item(2));
    // Slot 0 is stored under the key "AppIdentifier0".
    EXPECT_EQ(Utilities::getManifestJsonData(bound.folderPath).value("AppIdentifier0").toString(), app);

    // "None" from a picker means no application: stored empty, nothing taken from others.
    conflicts.clear();
    // The picker reports the translated word it displays. It must be recognised and stored as
    // empty, or the word would be taken for an application.
    editor->onAppIdentifierChanged(tr("None", "无"), 0);
    EXPECT_TRUE(conflicts.isEmpty());
    EXPECT_EQ(editor->profileOf(list->item(2)).AppIdentifiers.at(0), QString());
    EXPECT_EQ(Utilities::getManifestJsonData(bound.folderPath).value("AppIdentifier0").toString(), QString());
}

TEST_F(SceneEditor, DropsMoveByTheHalfOfARow)
{
    for (int i = 0; i < 6; ++i)
        scene(QStringLiteral("S%1").arg(i));
    fill();
    editor->show();
    // The drop points below are computed from the rows' places, so the list has to be laid out.
    KXProfileListWidget *list = editor->profileListWidget();
    const int h = KXProfileListWidget::kItemHeight;
    struct Case
    {
        int from;
        int row;  // the row under the drop point
        int y;    // the offset from that row's top
        int expected;
    };
    // The half under the pointer decides. Dragging row 3 down over row 5, offset 20 still belongs
    // to the upper half and gives 4, while 21 gives 5. Dragging row 4 up over row 2, offset 20
    // gives 2, and 120 - 80 - 19 = 21 gives 3. A result of -1 means the row would land where it
    // already is, as with row 3 on the upper half of row 4.
    const QList<Case> cases = {
        {3, 5, 21, 5},  {3, 5, 20, 4}, {3, 4, 5, -1}, {3, 4, 25, 4},
        {4, 2, 120 - 80 - 19, 3}, {4, 2, 120 - 80 - 1, 3},
        {4, 2, 120 - 80 - 20, 2}, {4, 2, 120 - 80 - 39, 2}, {4, 2, 0, 1},
        {2, 1, 5, 1},   {2, 1, 30, -1}, {3, 0, 5, 0},   {3, 0, 30, 1},
    };
    for (const Case &c : cases) {
        const QPoint point(20, list->visualItemRect(list->item(c.row)).top() + c.y);
        EXPECT_EQ(list->dropRowFor(c.from, point), c.expected) << c.from << " to " << c.row << " at " << c.y;
    }
    Q_UNUSED(h)
}

TEST_F(SceneEditor, DontAskAgainCountsOnlyWithYes)
{
    const ProfileInformation a = scene("Alpha");
    scene("Beta");
    fill();
    folderAnswer = TestEnvironment::currentHome() + QStringLiteral("/exports");
    QDir().mkpath(folderAnswer);
    const QString alpha = editor->profileOf(editor->profileListWidget()->item(0)).Name;
    const QString beta = editor->profileOf(editor->profileListWidget()->item(1)).Name;
    // Just the first scene's file is there beforehand, so the first export can ask no more than
    // one question.
    const QString existing = folderAnswer + "/" + KXProfileEditor::exportFileName(alpha);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    // No with the box ticked: this scene stays, and the question stays on.
    onQuestion = [](QMessageBox &box) { box.checkBox()->setChecked(true); };
    answer = QMessageBox::No;
    editor->exportComboBox()->setCurrentIndex(0);
    editor->onExportProfileComboBox();
    EXPECT_TRUE(waitForExport(folderAnswer + "/" + KXProfileEditor::exportFileName(beta)));
    EXPECT_EQ(asked.size(), 1);
    // The tick came with a No, so it must not switch the question off for later exports.
    EXPECT_FALSE(Utilities::getOverwriteFilePromptDialogFlag());
    QFile kept(existing);
    kept.open(QIODevice::ReadOnly);
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();
    // Yes with the box ticked: replaced, and no more questions.
    answer = QMessageBox::Yes;
    // Watches from here on, so the exports of the first run, which was waited for above, do not
    // count.
    QSignalSpy finished(store, &KXProfileManager::sigExportFinished);
    editor->onExportProfileComboBox();
    // The first Yes with the tick sets the flag. The run that follows finds files in its way again
    // and replaces them without asking.
    EXPECT_TRUE(Utilities::getOverwriteFilePromptDialogFlag());
    asked.clear();
    editor->onExportProfileComboBox();
    EXPECT_TRUE(asked.isEmpty());
    // Every export has ended before the store goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() >= 4; }, 20000));
    Q_UNUSED(a)
}

TEST_F(SceneEditor, ExportFileNamesStayInTheirFolder)
{
    // Slashes, backslashes and colons become underscores one by one, so "C:\x" turns into "C__x".
    // Dots may stay inside a name, but a name that is nothing except ".." would mean the parent
    // folder and is replaced by "Scene".
    EXPECT_EQ(KXProfileEditor::exportFileName("a/../b"), QStringLiteral("a_.._b") + KXProfileEditor::exportSuffix());
    EXPECT_EQ(KXProfileEditor::exportFileName(".."), QStringLiteral("Scene") + KXProfileEditor::exportSuffix());
    EXPECT_EQ(KXProfileEditor::exportFileName("C:\\x"), QStringLiteral("C__x") + KXProfileEditor::exportSuffix());
}

TEST_F(SceneEditor, TheBackupCommandsWriteABackupAndScheduleARestore)
{
    const QString made = backupMadeByTheEditor();
    ASSERT_FALSE(made.isEmpty());
    // Making a backup asks nothing; the one recorded text is the report of success, which ends
    // with the file's path.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), tr("BackupSuccessful", "备份成功") + "\n" + made);

    // A folder inside the scene root is refused with the failure box.
    asked.clear();
    // This folder lies among the scenes that are being backed up.
    folderAnswer = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QStringLiteral("/inside");
    editor->onBackupProfile();
    EXPECT_EQ(asked, QStringList{tr("SceneBackupOperationFailed", "备份操作失败，请检查备份文件、磁盘空间及目录权限。")});

    // Restore: Cancel (the default) does nothing; Restore schedules it and asks for the restart.
    QSignalSpy restart(store, &KXProfileManager::sigSceneBackupRestartRequested);
    openAnswer = made;
    editor->backupComboBox()->setCurrentIndex(1);
    // The prepared answer is still Yes here, and yet nothing may be restored. The command must
    // therefore go by the button pressed in the box, which for Escape is Cancel.
    onQuestion = [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); };
    editor->onBackupProfile();
    EXPECT_TRUE(restart.isEmpty());
    onQuestion = &SceneEditor::accept;
    editor->onBackupProfile();
    // The restore itself is not carried out here. The request for a restart is the sign that it
    // was scheduled, and it must come once.
    EXPECT_EQ(restart.size(), 1);
}

// A backup file that fails its check is refused before the question, with the reason; the
// restore is asked for only of a file that passed.
TEST_F(SceneEditor, ARestoreChecksTheFileBeforeItAsksAndSaysWhyItRefusesOne)
{
    const QString made = backupMadeByTheEditor();
    ASSERT_FALSE(made.isEmpty());
    QFile good(made);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();
    const QString cut = TestEnvironment::currentHome() + QStringLiteral("/cut.kxSceneBackup");
    QFile truncated(cut);
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // Takes the last 50 bytes away, as an interrupted copy would.
    truncated.write(bytes.left(bytes.size() - 50));
    truncated.close();

    QSignalSpy restart(store, &KXProfileManager::sigSceneBackupRestartRequested);
    // Making the backup has already recorded its report of success.
    asked.clear();
    openAnswer = cut;
    editor->backupComboBox()->setCurrentIndex(1);
    // Were the damaged file asked about, this would accept it and the restart signal would give
    // the mistake away.
    onQuestion = &SceneEditor::accept;
    editor->onBackupProfile();
    ASSERT_EQ(asked.size(), 1) << "no question before the refusal";
    // The box leads with the reason; the general advice follows it.
    EXPECT_TRUE(asked.first().section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("cut off"))) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().endsWith(QStringLiteral("\n\n") + tr("SceneBackupOperationFailed", "备份操作失败，请检查备份文件、磁盘空间及目录权限。")));
    EXPECT_TRUE(restart.isEmpty());

    // The good file is asked about, then scheduled.
    asked.clear();
    openAnswer = good.fileName();
    editor->onBackupProfile();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(tr("SceneBackupReplaceConfirm", "确定要从备份恢复吗？")));
    EXPECT_EQ(restart.size(), 1);
}

// Exports say where the scenes went, once the files are written: the one file, or how many
// went into which folder.
TEST_F(SceneEditor, AnExportSaysWhereTheScenesWent)
{
    scene("A");
    scene("B");
    fill();
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/exports");
    QDir().mkpath(folder);
    editor->profileListWidget()->setCurrentRow(0);
    saveAnswer = folder + QStringLiteral("/one.KXProfile");
    editor->onExportProfile();
    // The export runs on after the command returns. A notice given right away would name a file
    // that may still fail.
    EXPECT_TRUE(notices.isEmpty()) << "nothing is told before the file is there";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    EXPECT_EQ(notices, QStringList{tr("SceneExportedTo", "场景已导出到：\n%1").arg(QDir::toNativeSeparators(saveAnswer))});
    EXPECT_TRUE(QFileInfo::exists(saveAnswer));

    notices.clear();
    folderAnswer = folder + QStringLiteral("/all");
    QDir().mkpath(folderAnswer);
    editor->exportComboBox()->setCurrentIndex(0);
    editor->onExportProfileComboBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    // Leaves time for a second notice, so that one message for each scene would be noticed here
    // and not slip in after the check.
    QTest::qWait(50);
    EXPECT_EQ(notices, QStringList{tr("ScenesExportedTo", "已导出 %1 个场景到：\n%2").arg(2).arg(QDir::toNativeSeparators(folderAnswer))})
        << "one message for the command";
}

// An import says what it added: the scene's name as it is listed, a copy's name for a name the
// device's scenes already bear.
TEST_F(SceneEditor, AnImportSaysWhichScenesItAdded)
{
    const ProfileInformation original = scene("A");
    fill();
    // The archive comes from a scene that stays on the device, so importing it always meets a name
    // that is taken.
    const QString archive = exportedArchive(original);
    ASSERT_FALSE(archive.isEmpty());
    const QString copyText = tr("ACopyOf", " 的副本");

    editor->onImportProfile(archive);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    // The notice must give the name the scene received, not the one inside the archive.
    EXPECT_EQ(notices, QStringList{tr("SceneImportedAs", "已添加场景“%1”。").arg(original.Name + copyText)});

    notices.clear();
    const QString notAScene = TestEnvironment::currentHome() + QStringLiteral("/b.KXProfile");
    QFile junk(notAScene);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no archive");
    junk.close();
    // The unusable file stands between two good ones, to show that it does not end the import.
    openAnswers = {archive, notAScene, archive};
    QSignalSpy refusals(store, &KXProfileManager::sigImportRefused);
    // Entry 1 asks for files, entry 0 for a whole folder.
    editor->importComboBox()->setCurrentIndex(1);
    editor->onImportProfileComboBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    ASSERT_EQ(refusals.size(), 1);
    // The first import took the plain copy name, so these two are numbered 2 and 3. The refused
    // file follows after an empty line, with its name and the reason the store reported.
    EXPECT_EQ(notices, QStringList{tr("ScenesImportedAs", "已添加 %1 个场景：\n%2")
                                       .arg(2)
                                       .arg(original.Name + copyText + QStringLiteral(" 2\n") + original.Name + copyText
                                            + QStringLiteral(" 3"))
                                   + QStringLiteral("\n\n")
                                   + tr("SceneImportRefusedFor", "以下文件未能导入：\n%1")
                                         .arg(QStringLiteral("b.KXProfile: ") + refusals.first().at(1).toString())})
        << "the added scenes and the refused file in one message";
}

// A file the store turns down at once is named with why, in the same message as the scenes the
// command added.
TEST_F(SceneEditor, AnImportSaysWhyAFileWasRefused)
{
    const ProfileInformation original = scene("A");
    fill();
    const QString archive = exportedArchive(original);
    ASSERT_FALSE(archive.isEmpty());
    const QString picture = TestEnvironment::currentHome() + QStringLiteral("/photo.png");
    TestEnvironment::writeFile(picture, QByteArray("\x89PNG"));
    const QString gone = TestEnvironment::currentHome() + QStringLiteral("/gone.KXProfile");
    // The reason lists the endings that are accepted, in this order.
    const QString notAScene = tr("SceneImportNotAnArchive", "不是场景文件（%1）").arg(".trevixProfile, .KXProfile, .polvekProfile");
    const QString missing = tr("SceneImportFileMissing", "文件不存在");
    const QString refused = tr("SceneImportRefusedFor", "以下文件未能导入：\n%1");
    const QString added = tr("SceneImportedAs", "已添加场景“%1”。").arg(original.Name + tr("ACopyOf", " 的副本"));
    struct Case
    {
        const char *what;
        QStringList files;
        QString told;
    };
    // Just the last case adds a scene, so its copy name carries no number. A scene added by an
    // earlier case would change that name and fail the comparison.
    const Case cases[] = {
        {"a picture", {picture}, refused.arg("photo.png: " + notAScene)},
        {"a file that is gone", {gone}, refused.arg("gone.KXProfile: " + missing)},
        {"a picture beside a scene", {picture, archive}, added + "\n\n" + refused.arg("photo.png: " + notAScene)},
    };
    for (const Case &c : cases) {
        notices.clear();
        openAnswers = c.files;
        // Chosen again for each round, so the command finds the file entry selected whatever it
        // did to the box before.
        editor->importComboBox()->setCurrentIndex(1);
        editor->onImportProfileComboBox();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000)) << c.what;
        EXPECT_EQ(notices, QStringList{c.told}) << c.what;
    }
    // The import may read the user's file, but must not move or delete it.
    EXPECT_TRUE(QFileInfo::exists(picture)) << "a refused file stays as it was";
}

TEST_F(SceneEditor, SharingWaitsForTheFinishedArchive)
{
    scene("Shared");
    fill();
    editor->profileListWidget()->setCurrentRow(0);
    QString sharedName;
    QByteArray sharedBytes;
    // The archive is read inside the hook, because it exists only while the share dialog is open.
    KXProfileEditor::setShareDialog([&](const QString &name, const QString &path) {
        sharedName = name;
        QFile archive(path);
        archive.open(QIODevice::ReadOnly);
        sharedBytes = archive.readAll();
    });
    editor->exportComboBox()->addItem(QStringLiteral("share")); // the "Quenby" edition's third entry
    // The command goes by the entry's position, so the third entry has to exist before it can be
    // selected.
    editor->exportComboBox()->setCurrentIndex(2);
    editor->onExportProfileComboBox();
    // Without a login the user is told so and the share dialog does not open; the name is still
    // empty.
    EXPECT_EQ(asked, QStringList{tr("PleaseLogin", "请登入")});
    EXPECT_TRUE(sharedName.isEmpty());

    KXUserButton::isLoginState = true;
    asked.clear();
    answer = QMessageBox::Yes;
    editor->onExportProfileComboBox();
    EXPECT_EQ(sharedName, KXProfileEditor::exportFileName(editor->profileOf(editor->profileListWidget()->item(0)).Name));
    // A zip archive starts with these two letters, so an empty or missing file would fail here.
    EXPECT_TRUE(sharedBytes.startsWith("PK")) << "the whole archive, packed before the dialog opened";
}

TEST_F(SceneEditor, SharingRunsTheUploadDialogWhileTheArchiveExists)
{
    scene("Shared");
    fill();
    // The service address is shared by the whole program, so it is put back once the dialog has
    // run.
    editor->profileListWidget()->setCurrentRow(0);
    // Nothing answers there: the dialog's list queries fail quietly.
    const QString serviceBefore = KXHttpRequest::serviceUrl();
    KXHttpRequest::setServiceUrl(QStringLiteral("https://127.0.0.1:1"));
    QString shownName;
    QString archivePath;
    bool archiveThere = false;
    // Replaces the dialog's modal run and looks at it while it is alive. The hook refers to local
    // variables and has to be removed before the test returns.
    SceneUploadDialog::setDialogRunner([&](SceneUploadDialog &dialog) {
        shownName = dialog.nameEdit()->text();
        archivePath = dialog.sceneArchivePath();
        archiveThere = QFileInfo(archivePath).isFile();
    });
    KXUserButton::isLoginState = true;
    answer = QMessageBox::Yes;
    editor->exportComboBox()->addItem(QStringLiteral("share"));
    editor->exportComboBox()->setCurrentIndex(2);
    editor->onExportProfileComboBox();
    SceneUploadDialog::setDialogRunner({});
    KXHttpRequest::setServiceUrl(serviceBefore);
    const QString fileName = KXProfileEditor::exportFileName(editor->profileOf(editor->profileListWidget()->item(0)).Name);
    // The dialog suggests the file name up to its first dot, without the ending.
    EXPECT_EQ(shownName, fileName.section(QLatin1Char('.'), 0, 0));
    EXPECT_TRUE(archiveThere) << "the dialog runs on the finished archive";
    // The archive was there during the dialog and is gone now, so nothing is left behind by a
    // share that was not sent.
    EXPECT_FALSE(QFileInfo::exists(archivePath)) << "the private folder goes once the dialog is closed";
}

TEST_F(SceneEditor, ThePanelReportsSlotZeroAndKeepsTheDefaultSceneBox)
{
    KXProfileConfigurator panel;
    panel.initAppIdentifier({QStringLiteral("/usr/bin/env")}, {});
    QSignalSpy changes(&panel, &KXProfileConfigurator::sigAppIdentifierChanged);
    panel.showProfileConfiguratorList({QString(), QString(), QString()});
    // Showing a scene reports its first slot at once, even when it is empty, and reports it just
    // once although three slots are shown.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().at(0).toString(), QString());
    EXPECT_EQ(panel.picker(0)->text(), tr("None", "无"));
    changes.clear();
    panel.defaultSceneCheckBox()->setChecked(true);
    ASSERT_EQ(changes.size(), 1);
    // The default scene is stored as an asterisk in slot 0, while the picker shows a readable name
    // for it.
    EXPECT_EQ(changes.first().at(0).toString(), QStringLiteral("*"));
    EXPECT_EQ(panel.picker(0)->text(), tr("DefaultScene", "默认场景"));
    changes.clear();
    // Choosing a program replaces the asterisk, so the box is unticked with it. That must not send
    // a change of its own, which would overwrite the program just chosen.
    panel.picker(0)->handleItemSelection(QStringLiteral("/usr/bin/env"), false);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(panel.defaultSceneCheckBox()->isChecked());
    changes.clear();
    // The box is already unticked, so nothing changes and nothing is reported.
    panel.defaultSceneCheckBox()->setChecked(false);
    EXPECT_TRUE(changes.isEmpty());
}

// The pickers are filled from two readings of the running programs, which name the same
// ones, and a program runs with several windows: each is listed once, the chosen one too.
TEST_F(SceneEditor, ThePickersListEachRunningProgramOnce)
{
    // This list is static and shared by the pickers, so entries from an earlier test are removed
    // first.
    AppIdentifierSelectButton::appsitems.clear();
    const QString env = QStringLiteral("/usr/bin/env");
    const QString truth = QStringLiteral("/usr/bin/true");
    KXProfileConfigurator panel;
    // The first reading names one program twice, the second repeats both. Four of the five
    // entries' worth of names must shrink to two programs.
    panel.initAppIdentifier({truth, env, truth}, {env, truth});
    panel.showProfileConfiguratorList({QString(), QString(), QString()});
    // Opens the menu for each look, so the entries are those of the current choice, and closes it
    // again for the next one.
    const auto listed = [&panel] {
        AppIdentifierSelectButton *picker = panel.picker(1);
        picker->showMenu();
        QStringList entries;
        for (int row = 0; row < picker->popupList()->count(); ++row)
            entries.append(picker->popupList()->item(row)->data(Qt::UserRole).toString());
        picker->popup()->close();
        return entries;
    };
    const QString none = tr("None", "无");
    const QString other = panel.picker(1)->otherOptionText();
    EXPECT_EQ(listed(), (QStringList{none, env, truth, other}));
    panel.picker(1)->handleItemSelection(truth, false);
    // The chosen program moves up behind "None" and is not listed a second time in its old place.
    EXPECT_EQ(listed(), (QStringList{none, truth, env, other}));
    EXPECT_TRUE(AppIdentifierSelectButton::appsitems.isEmpty()) << "the second reading added no program of its own";
}

// Two scenes of one device may bear one name (the user renamed the second after the first):
// the rename says so, and "Export all" writes each scene to a file of its own and counts the
// files it wrote.
TEST_F(SceneEditor, ExportingAllScenesOfOneNameWritesEachToAFileOfItsOwn)
{
    scene("A");
    scene("B");
    fill();
    // Mouse and key events are sent below, so the window has to be on the screen.
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    KXProfileListWidget *list = editor->profileListWidget();
    ASSERT_EQ(list->count(), 2);
    const QString first = editor->profileOf(list->item(0)).Name;
    // Taken by folder name, since after the rename the display name no longer tells the two scenes
    // apart.
    const QString secondFolder = editor->profileOf(list->item(1)).folderName;
    QSignalSpy renamed(editor.get(), &KXProfileEditor::sigRenameProfile);
    renameByTyping(1, first);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(editor->profileOf(list->item(1)).Name, first);
    EXPECT_EQ(notices, QStringList{tr("SceneNameAlsoUsed", "此设备的另一个场景也叫“%1”。全部导出时，其文件名会加上编号。").arg(first)})
        << "the same name is taken, and the user is told";

    notices.clear();
    folderAnswer = TestEnvironment::currentHome() + QStringLiteral("/empty");
    QDir().mkpath(folderAnswer);
    // Goes through the drop-down as a user would, instead of calling the command directly.
    pickEntry(editor->exportComboBox(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    EXPECT_TRUE(asked.isEmpty()) << "nothing was there to replace";
    const QString plain = KXProfileEditor::exportFileName(first);
    // The number goes between the name and the ending: a scene "X" gives "X" and "X (2)", each
    // with the same ending.
    const QString numbered = plain.left(plain.size() - KXProfileEditor::exportSuffix().size()) + QStringLiteral(" (2)")
        + KXProfileEditor::exportSuffix();
    // Sorted by name, the numbered file comes first.
    EXPECT_EQ(QDir(folderAnswer).entryList(QDir::Files, QDir::Name), (QStringList{numbered, plain}));
    // Each file holds its own scene: the first row's in the plain name, the second's numbered.
    const QJsonObject firstArchived = archivedManifest(folderAnswer + "/" + plain);
    const QJsonObject secondArchived = archivedManifest(folderAnswer + "/" + numbered);
    ASSERT_FALSE(firstArchived.isEmpty());
    ASSERT_FALSE(secondArchived.isEmpty());
    // Equal names must not lead to one scene being packed twice.
    EXPECT_NE(firstArchived, secondArchived);
    const QJsonObject secondOnDisk = QJsonDocument::fromJson(TestEnvironment::readFile(
        editor->profileOf(list->item(1)).folderPath + QStringLiteral("/manifest.json"))).object();
    // Compared with the second scene's manifest on disk, which shows that the number went to the
    // second row and not to the first.
    EXPECT_EQ(secondArchived, secondOnDisk) << secondFolder.toStdString();
    EXPECT_EQ(notices, QStringList{tr("ScenesExportedTo", "已导出 %1 个场景到：\n%2").arg(2).arg(QDir::toNativeSeparators(folderAnswer))});

    // Again into the same folder: the question is asked once for each file that was there.
    notices.clear();
    answer = QMessageBox::No;
    pickEntry(editor->exportComboBox(), 0);
    // Both files exist now. A No answers for one file only, so the second is asked about as well.
    EXPECT_EQ(asked.size(), 2);
}

// The message about an export or import that ended stands beside the settings window: the
// user goes on working there without answering it first.
TEST_F(SceneEditor, TheNoticeOfAnEndedExportLeavesTheWindowFree)
{
    KXProfileEditor::Dialogs dialogs;
    dialogs.saveFile = [this](QWidget *, const QString &, const QString &, const QString &) { return saveAnswer; };
    // Replaces the hooks from SetUp although the editor already exists, so the editor has to look
    // them up when it needs them. With no notice hook it opens its own box.
    KXProfileEditor::setDialogs(dialogs); // no notice seam: the real box
    scene("A");
    fill();
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    saveAnswer = TestEnvironment::currentHome() + QStringLiteral("/one.KXProfile");
    clickRow(0);
    pickEntry(editor->exportComboBox(), 1);
    QMessageBox *box = nullptr;
    // The test has no pointer to the box, so it is looked for among the visible top-level windows.
    // The export runs meanwhile, hence the long limit.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<QMessageBox *>(widget); shown && shown->isVisible())
                box = shown;
        }
        return box != nullptr;
    }, 20000));
    EXPECT_EQ(box->text(), tr("SceneExportedTo", "场景已导出到：\n%1").arg(QDir::toNativeSeparators(saveAnswer)));
    // A modal box would block the settings window until it is answered.
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Closed by hand, so that it does not stay open into the next test.
    box->close();
}

// A folder of files, some of them no scene archive or a damaged one: one message names the
// scenes added and every refused file with its reason.
TEST_F(SceneEditor, AFolderImportNamesEveryRefusedFileInOneMessage)
{
    const ProfileInformation original = scene("A");
    fill();
    const QString archive = exportedArchive(original);
    ASSERT_FALSE(archive.isEmpty());
    folderAnswer = TestEnvironment::currentHome() + QStringLiteral("/mixed");
    QDir().mkpath(folderAnswer);
    ASSERT_TRUE(QFile::copy(archive, folderAnswer + QStringLiteral("/good.KXProfile")));
    // Three files that cannot be imported, for different reasons: the right ending with the wrong
    // content, the first 40 bytes of a real archive, and an ending that is no scene's.
    TestEnvironment::writeFile(folderAnswer + QStringLiteral("/damaged.KXProfile"), QByteArray("no archive"));
    TestEnvironment::writeFile(folderAnswer + QStringLiteral("/cut.trevixProfile"),
                               TestEnvironment::readFile(archive).left(40));
    TestEnvironment::writeFile(folderAnswer + QStringLiteral("/notes.txt"), QByteArray("words"));
    QSignalSpy refused(store, &KXProfileManager::sigImportRefused);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    // Entry 0 imports a folder, which the folder hook supplies.
    pickEntry(editor->importComboBox(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    // Gives a second message the time to appear before they are counted.
    QTest::qWait(50);
    ASSERT_EQ(notices.size(), 1);
    const QString told = notices.first();
    EXPECT_TRUE(told.startsWith(tr("SceneImportedAs", "已添加场景“%1”。").arg(original.Name + tr("ACopyOf", " 的副本"))))
        << told.toStdString();
    // The store reports the damaged and the cut file. The text file is turned down by its ending
    // without such a signal, so its reason is checked separately below.
    ASSERT_EQ(refused.size(), 2);
    for (const QList<QVariant> &refusal : std::as_const(refused)) {
        const QString file = QFileInfo(refusal.at(0).toString()).fileName();
        // The message names files without their folder, so the reported path is shortened before
        // the comparison.
        EXPECT_TRUE(told.contains(file + QStringLiteral(": ") + refusal.at(1).toString())) << told.toStdString();
        EXPECT_TRUE(refusal.at(2).toBool()) << "named here, so the window shows no box of its own";
    }
    EXPECT_TRUE(told.contains(QStringLiteral("notes.txt: ")
                              + tr("SceneImportNotAnArchive", "不是场景文件（%1）").arg(".trevixProfile, .KXProfile, .polvekProfile")));
}

// A scene made for a model of another family is kept for that model; the message says where.
TEST_F(SceneEditor, AnImportForAnotherModelSaysWhereTheSceneWent)
{
    const ProfileInformation original = scene("A");
    fill();
    const QString archive = exportedArchive(original);
    ASSERT_FALSE(archive.isEmpty());
    const QString other = QStringLiteral("Tolvane");
    // The test needs two models that do not share scenes. It stops here should the two ever be put
    // into one family.
    ASSERT_FALSE(DeviceDatasheet::isSameOriginType(other, kModel));
    // Changed after the archive was made, so the scene belongs to one model while another is the
    // current one.
    Utilities::saveCurrentDevice(other);
    QSignalSpy imported(store, &KXProfileManager::sigImportFinished);
    editor->onImportProfile(archive);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 20000));
    ASSERT_EQ(imported.size(), 1);
    const ProfileInformation added = imported.first().at(1).value<ProfileInformation>();
    // The scene keeps the model it was made for and is not turned into one for the current device.
    EXPECT_EQ(added.DeviceUUID, kModel);
    // Both values are filled in by one call, as the model's name is used twice in the text.
    EXPECT_EQ(notices, QStringList{tr("SceneImportedForModel", "已为 %2 添加场景“%1”。连接 %2 后，它会列在该设备的场景中。")
                                       .arg(added.Name, ModelDisplayNames::displayName(kModel))});
    // Looked up by folder name, because the original scene is in the same list.
    bool kept = false;
    for (const ProfileInformation &listed : store->getManifestProfileNameList().value(kModel))
        kept = kept || listed.folderName == added.folderName;
    EXPECT_TRUE(kept) << "listed among the scenes of its own model";
}
