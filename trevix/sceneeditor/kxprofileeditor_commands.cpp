// The scene editor's export, import, share and backup commands. The archive work is the scene
// store's; these choose the scenes, the files and the questions.
#include "sceneeditor/kxprofileeditor.h"

#include "account/kxuserbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "sceneeditor/sceneexchangenotices.h"
#include "sceneeditor/sceneuploaddialog.h"
#include "scenes/kxprofilemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

// One set of replacement dialogs serves the whole process, so what setDialogs stores applies to
// each editor. The object is built on first use and starts with its members empty, which the ask
// functions below read as "use Qt".
KXProfileEditor::Dialogs &dialogs()
{
    static KXProfileEditor::Dialogs set;
    return set;
}

// Starts out as SceneUploadDialog::run, so shareCurrent has something to call even if
// setShareDialog was never used.
KXProfileEditor::ShareDialog &shareDialog()
{
    static KXProfileEditor::ShareDialog dialog = &SceneUploadDialog::run;
    return dialog;
}

bool isGravos()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK");
}

// The arg() applies to the parenthesised pattern alone, before the software name is joined in
// front, so a percent sign in that name is not taken for a placeholder.
QString exportFilter()
{
    return KXCoreConfiguration::getSoftwareName()
        + (isGravos() ? QStringLiteral(" %1 (*.gravosdeckProfile)") : QStringLiteral(" %1 (*.KXProfile)")).arg(LanguageUtilities::text("Scene", "场景"));
}

// The several flag widens the pattern list for the dialog that picks many files; it makes no
// difference in the Gravos edition, which has a single pattern.
QString importFilter(bool several)
{
    QString pattern = QStringLiteral(" %1 (*.gravosdeckProfile)");
    if (!isGravos())
        pattern = several ? QStringLiteral(" %1 (*.trevixProfile *.KXProfile *.polvekProfile)")
                          : QStringLiteral(" %1 (*.trevixProfile *.KXProfile)");
    return KXCoreConfiguration::getSoftwareName() + pattern.arg(LanguageUtilities::text("Scene", "场景"));
}

// Why the store turned an import down at once: the file is gone, or it is no scene archive.
QString importRefusal(const QString &file)
{
    // isFile() is false for a folder as well as for a path that does not exist, so both get the
    // first message. What is left is worded as a wrong kind of file, with the accepted suffixes
    // filled in.
    if (!QFileInfo(file).isFile())
        return LanguageUtilities::text("SceneImportFileMissing", "文件不存在");
    const QString kinds = isGravos() ? QStringLiteral(".gravosdeckProfile")
                                     : QStringLiteral(".trevixProfile, .KXProfile, .polvekProfile");
    return LanguageUtilities::text("SceneImportNotAnArchive", "不是场景文件（%1）").arg(kinds);
}

// This and the three functions after it share one pattern: a replacement set through setDialogs
// wins, otherwise the Qt dialog opens. An empty answer means the user cancelled, and callers must
// test for it.
QString askSaveFile(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    if (dialogs().saveFile)
        return dialogs().saveFile(parent, title, start, filter);
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

QString askOpenFile(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    if (dialogs().openFile)
        return dialogs().openFile(parent, title, start, filter);
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QStringList askOpenFiles(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    if (dialogs().openFiles)
        return dialogs().openFiles(parent, title, start, filter);
    return QFileDialog::getOpenFileNames(parent, title, start, filter);
}

QString askFolder(QWidget *parent, const QString &title, const QString &start)
{
    if (dialogs().folder)
        return dialogs().folder(parent, title, start);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

} // namespace

void KXProfileEditor::setDialogs(Dialogs set)
{
    // The whole set is replaced, not merged: a member left empty in the new set falls back to the
    // Qt dialog even if the previous set had filled it.
    dialogs() = std::move(set);
}

void KXProfileEditor::setShareDialog(ShareDialog dialog)
{
    // Calling an empty std::function throws, so an empty argument is swapped for the default here
    // and shareCurrent can call the result without a test.
    shareDialog() = dialog ? std::move(dialog) : ShareDialog(&SceneUploadDialog::run);
}

// Messages that need an answer or block the user go through here. The returned value identifies a
// standard button only; a box with custom buttons must be asked for its clickedButton()
// afterwards, as the restore question does.
int KXProfileEditor::runMessage(QMessageBox &box)
{
    if (dialogs().message)
        return dialogs().message(box);
    return box.exec();
}

QString KXProfileEditor::exportSuffix()
{
    return isGravos() ? QStringLiteral(".gravosdeckProfile") : QStringLiteral(".KXProfile");
}

// Turns a display name into a file name with the edition's suffix. "Work/Home: 1" becomes
// "Work_Home_ 1.KXProfile", while " .. " is trimmed to "..", counts as dots only and becomes
// "Scene.KXProfile". The result is not unique; batchFileName takes care of that.
QString KXProfileEditor::exportFileName(const QString &displayName)
{
    // The display name is no path: separators, control characters and a name of dots only
    // cannot carry the file elsewhere.
    QString name;
    for (const QChar c : displayName)
        name.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control
                        ? QLatin1Char('_')
                        : c);
    // Trimming comes before the test for emptiness, so a name made of spaces alone also ends up as
    // "Scene".
    name = name.trimmed();
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("Scene");
    return name + exportSuffix();
}

void KXProfileEditor::tell(bool information, const QString &text)
{
    // The box lives on the heap because it outlasts this call when it is shown without blocking.
    auto *box = new QMessageBox(information ? QMessageBox::Information : QMessageBox::Warning, QString(), text,
                                QMessageBox::Ok, this);
    KXProfileManager::styleSceneBackupDialog(*box);
    // A notice replacement gets the box only for the length of its call: it is deleted straight
    // afterwards, so the replacement must not keep the reference.
    if (dialogs().notice) {
        dialogs().notice(*box);
        delete box;
        return;
    }
    // Beside the settings window, not over it: the user goes on working while it is shown.
    box->setWindowModality(Qt::NonModal);
    // Closing the box frees it. If the editor goes first, the box goes with it as its child.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// Hands one scene to the store and books its target with the notices. It must run between the
// begin and finish calls of the command that leads here. The result of the packing is not known on
// return; only a refusal at once is dealt with here.
void KXProfileEditor::startExport(const ProfileInformation &profile, const QString &target)
{
    Utilities::saveSaveFilePath(QFileInfo(target).absolutePath());
    // The target is announced before the store is called, so the notices already know it when a
    // result or a refusal for it comes in. refusedAtOnce must be given the same string.
    m_exchangeNotices->expect(target);
    if (!KXProfileManager::instance()->exportProfile(profile.folderPath, target))
        m_exchangeNotices->refusedAtOnce(target, LanguageUtilities::text("SceneExportFolderMissing",
                                                                         QStringLiteral("The scene's folder is missing.")));
}

// Exports one scene to a file the user names. On cancel nothing is announced to the notices and
// the remembered folder stays as it was.
void KXProfileEditor::exportOne(const ProfileInformation &profile)
{
    const QString target = askSaveFile(nullptr, LanguageUtilities::text("ExportScene", "导出场景"),
                                       Utilities::getSaveFilePath() + exportFileName(profile.Name), exportFilter());
    if (target.isEmpty())
        return;
    startExport(profile, target);
}

// Three scenes called "Work" give "Work.KXProfile", "Work (2).KXProfile" and "Work (3).KXProfile".
// A later scene really named "Work (2)" finds its name taken and becomes "Work (2) (2).KXProfile".
// The set must be the same one for the whole batch and start empty.
QString KXProfileEditor::batchFileName(const QString &displayName, QSet<QString> &taken)
{
    // Scenes may share a display name: each of them still gets a file of its own, numbered
    // after the first, so no scene of the batch replaces another's archive.
    const QString plain = exportFileName(displayName);
    // The suffix is cut off by length, which works because exportFileName ends each name with
    // exportSuffix(). The number then goes before the suffix, not after it.
    const QString stem = plain.left(plain.size() - exportSuffix().size());
    QString name = plain;
    for (int number = 2; taken.contains(name); ++number)
        name = QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(exportSuffix());
    taken.insert(name);
    return name;
}

void KXProfileEditor::exportBatch(const ProfileInformation &profile, const QString &folder, QSet<QString> &taken)
{
    // The name is claimed before the overwrite question. If the user then declines, the name stays
    // taken, and a later scene of the same name gets the next number instead of asking about the
    // same file again.
    const QString target = QDir(folder).filePath(batchFileName(profile.Name, taken));
    // The flag being true means replace without asking. The names given out in this batch differ
    // from each other, so the question concerns files that were in the folder beforehand.
    if (QFileInfo::exists(target) && !Utilities::getOverwriteFilePromptDialogFlag()) {
        QMessageBox box(QMessageBox::Warning, KXCoreConfiguration::getSoftwareName(),
                        QFileInfo(target).fileName() + QLatin1Char(' ') + LanguageUtilities::text("ReplaceFilePrompt", "已存在。 \n要替换吗？"),
                        QMessageBox::Yes | QMessageBox::No);
        // Pressing Enter on the box must not replace a file, so No is the default.
        box.setDefaultButton(QMessageBox::No);
        auto *askNoMore = new QCheckBox(LanguageUtilities::text("AskNoMore", "不再询问"), &box);
        box.setCheckBox(askNoMore);
        const int answer = runMessage(box);
        // "Don't ask again" means replacing without asking: it counts only with Yes.
        if (answer == QMessageBox::Yes && askNoMore->isChecked())
            Utilities::setOverwriteFilePromptDialogFlag(true);
        // Any answer but Yes, closing the box included, skips this scene only; the caller's loop
        // goes on with the next one.
        if (answer != QMessageBox::Yes)
            return;
    }
    startExport(profile, target);
}

void KXProfileEditor::onExportProfile()
{
    QListWidgetItem *current = m_list->currentItem();
    if (!current)
        return;
    // begin(true) opens a round of export notices, and importFiles passes false for an import.
    // Each begin is matched by a finish, even if the user cancels the file dialog in between and
    // nothing was announced.
    m_exchangeNotices->begin(true);
    exportOne(itemProfileTable.value(current));
    m_exchangeNotices->finish();
}

// The entry picked in the combo box decides: 0 exports the whole list to a folder, 1 exports the
// selection, 2 shares the current scene.
void KXProfileEditor::onExportProfileComboBox()
{
    const int index = m_exportComboBox->currentIndex();
    // Sharing leaves before begin() because shareCurrent waits for its own archive and shows its
    // own messages; it takes no part in the notice round.
    if (index == 2) {
        shareCurrent();
        return;
    }
    m_exchangeNotices->begin(true);
    if (index == 0) {
        const QString folder = askFolder(nullptr, LanguageUtilities::text("ExportScene", "导出场景"), QString());
        if (!folder.isEmpty()) {
            // One set for the whole loop is what keeps equal display names apart. A set made anew
            // for each scene would let the second one claim the first one's file.
            QSet<QString> taken;
            for (int row = 0; row < m_list->count(); ++row)
                exportBatch(itemProfileTable.value(m_list->item(row)), folder, taken);
        }
    } else if (index == 1) {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        // A single selected scene gets a save dialog where its file name can be changed; two or
        // more get a folder dialog and names from batchFileName. An empty selection asks nothing.
        if (selected.size() == 1) {
            exportOne(itemProfileTable.value(selected.first()));
        } else if (selected.size() > 1) {
            const QString folder = askFolder(nullptr, LanguageUtilities::text("ExportScene", "导出场景"), QString());
            if (!folder.isEmpty()) {
                QSet<QString> taken;
                for (QListWidgetItem *item : selected)
                    exportBatch(itemProfileTable.value(item), folder, taken);
            }
        }
    }
    m_exchangeNotices->finish();
}

// Packs the current scene into a temporary folder, waits for the store to report, then opens the
// sharing dialog on the archive. It needs a logged-in user and the chosen scene as the active one.
// To the caller it blocks, though events are still processed while it waits.
void KXProfileEditor::shareCurrent()
{
    QListWidgetItem *current = m_list->currentItem();
    if (!current)
        return;
    if (!KXUserButton::isLoginState) {
        QMessageBox box(QMessageBox::Warning, LanguageUtilities::text("Warning", "警告"), LanguageUtilities::text("PleaseLogin", "请登入"), QMessageBox::Ok);
        runMessage(box);
        return;
    }
    const ProfileInformation profile = itemProfileTable.value(current);
    // The active scene is compared by folder name, not by display name, since display names may
    // repeat. The same folder name goes out in the signal as the scene's UUID.
    if (KXProfileManager::getCurrentMainKXProfileName() != profile.folderName) {
        QMessageBox box(QMessageBox::Information, LanguageUtilities::text("Tips", "提示"),
                        LanguageUtilities::text("SceneTips1", "是否将场景切换至选中场景，以继续分享"), QMessageBox::Yes | QMessageBox::Cancel);
        if (runMessage(box) != QMessageBox::Yes)
            return;
        emit sigSwitchProfile(profile.DeviceUUID, profile.folderName, profile.DeviceSerialNumber);
    }
    const QString fileName = exportFileName(profile.Name);
    // The folder and the archive in it are deleted when this function returns, so the archive path
    // is good only until the sharing dialog's call comes back.
    QTemporaryDir folder;
    if (!folder.isValid())
        qCritical().noquote() << "Cannot create a temporary folder:" << folder.errorString();
    const QString archive = folder.path() + QLatin1Char('/') + fileName;
    // The archive is packed in the background: the dialog opens only once it is complete.
    KXProfileManager *store = KXProfileManager::instance();
    // The three results below are filled in by the lambda through references to these locals. The
    // connection must therefore not outlive this function.
    QEventLoop wait;
    bool finished = false;
    bool written = false;
    QString problem;
    // Connected before the export starts, so a report sent while exportProfile is still running is
    // caught too.
    const QMetaObject::Connection done = connect(
        store, &KXProfileManager::sigExportFinished, &wait,
        [&](const QString &target, bool ok, const QString &why) {
            // The signal is sent for other exports as well, a batch still being packed for
            // example. Paths are cleaned on both sides so that a different spelling of the same
            // path still matches.
            if (QDir::cleanPath(target) != QDir::cleanPath(archive))
                return;
            finished = true;
            written = ok;
            problem = why;
            wait.quit();
        });
    // A refusal at once is treated as the final result: finished is set here, and the loop below
    // is not entered to wait for a report.
    if (!store->exportProfile(profile.folderPath, archive)) {
        finished = true;
        problem = LanguageUtilities::text("SceneExportFailed", QStringLiteral("The scene could not be exported."));
    }
    // The test matters: quit() called before exec() has no effect, so entering the loop after the
    // report has already come would wait without end.
    if (!finished)
        wait.exec();
    disconnect(done);
    // The reason goes to the log only; the user gets the general upload message.
    if (!written) {
        qWarning().noquote() << "Scene export for sharing failed:" << problem;
        QMessageBox box(QMessageBox::Warning, LanguageUtilities::text("Tips", "提示"), LanguageUtilities::text("UploadFileError", "上传文件出错"), QMessageBox::Ok);
        runMessage(box);
        return;
    }
    // The dialog runs while the archive's private folder still exists; the folder goes after it.
    shareDialog()(fileName, QDir::toNativeSeparators(archive));
}

// Runs one round of import notices over the files. Each is announced before the store gets it, and
// a refusal at once is reported under the same path, so one bad file does not stop those after it.
// An empty list just opens and closes the round.
void KXProfileEditor::importFiles(const QStringList &files)
{
    m_exchangeNotices->begin(false);
    for (const QString &file : files) {
        // Saved for each file, so the folder of the last one is where the next open dialog starts.
        Utilities::saveOpenFilePath(QFileInfo(file).absolutePath());
        m_exchangeNotices->expect(file);
        if (!KXProfileManager::instance()->importProfileToldByCaller(file))
            m_exchangeNotices->refusedAtOnce(file, importRefusal(file));
    }
    m_exchangeNotices->finish();
}

// With a path the import starts without a dialog; with an empty one the user is asked, and
// cancelling ends it before a notice round is opened.
void KXProfileEditor::onImportProfile(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        file = askOpenFile(nullptr, LanguageUtilities::text("ImportScene", "导入场景"), Utilities::getOpenFilePath(), importFilter(false));
        if (file.isEmpty())
            return;
    }
    importFiles({file});
}

// The argument is ignored; the source comes from the combo box, where 1 means chosen files and 0 a
// whole folder.
void KXProfileEditor::onImportProfileComboBox(const QString &)
{
    const int index = m_importComboBox->currentIndex();
    if (index == 1) {
        // A cancelled dialog gives an empty list, which importFiles accepts, so no test is needed
        // here.
        importFiles(askOpenFiles(nullptr, LanguageUtilities::text("ImportScene", "导入场景"), Utilities::getOpenFilePath(),
                                 importFilter(true)));
    } else if (index == 0) {
        const QString folder = askFolder(nullptr, LanguageUtilities::text("ImportScene", "导入场景"), QString());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QStringList files;
        // Files are taken from the folder itself, not from its subfolders, and are not filtered by
        // suffix. A file the store does not accept therefore shows up as a refusal in the notices.
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted))
            files.append(file.absoluteFilePath());
        importFiles(files);
    }
}

void KXProfileEditor::showBackupFailure(const QString &reason)
{
    // The reason comes first (a damaged file, a file of another kind); the general advice
    // follows it, and stands alone only when there is no reason to give.
    const QString advice = LanguageUtilities::text("SceneBackupOperationFailed", "备份操作失败，请检查备份文件、磁盘空间及目录权限。");
    const QString text = reason.isEmpty() ? advice : reason + QStringLiteral("\n\n") + advice;
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    KXProfileManager::styleSceneBackupDialog(box);
    runMessage(box);
}

// Entry 1 restores from a backup file and returns; any other entry creates a backup. Both run the
// store's work in the foreground under a wait cursor.
void KXProfileEditor::onBackupProfile()
{
    KXProfileManager *store = KXProfileManager::instance();
    if (m_backupComboBox->currentIndex() == 1) {
        const QString file = askOpenFile(this, LanguageUtilities::text("SceneBackupRestoreTitle", "从备份中恢复"), Utilities::getSaveFilePath(),
                                         LanguageUtilities::text("SceneBackupFileFilter", "场景备份 (*.kxSceneBackup)"));
        if (file.isEmpty())
            return;
        // The file is checked before the question: a refusal after it would ask for nothing.
        QString refusal;
        // Override cursors are stacked, so each set needs its restore. It is undone before any box
        // opens, or the box would appear under a wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool readable = readSceneBackup(file, QString(), nullptr, &refusal);
        QApplication::restoreOverrideCursor();
        if (!readable) {
            showBackupFailure(refusal);
            return;
        }
        QMessageBox confirm(QMessageBox::Warning, QString(),
                            LanguageUtilities::text("SceneBackupReplaceConfirm",
                                 "确定要从备份恢复吗？\n\n将替换所有设备上的全部场景配置。此操作无法撤销。软件将重启以完成恢复。")
                                + QStringLiteral("\n\n") + file,
                            QMessageBox::NoButton, this);
        // These are custom buttons, so the choice is read from clickedButton() and not from
        // runMessage's return value. A replacement for the message dialog has to click one of
        // them.
        QPushButton *cancel = confirm.addButton(LanguageUtilities::text("Cancel", "取消"), QMessageBox::RejectRole);
        QPushButton *restore = confirm.addButton(LanguageUtilities::text("Restore", "恢复"), QMessageBox::AcceptRole);
        KXProfileManager::styleSceneBackupDialog(confirm);
        // Restoring replaces the scenes of all devices, so both Enter and Escape lead to Cancel.
        confirm.setDefaultButton(cancel);
        confirm.setEscapeButton(cancel);
        runMessage(confirm);
        if (confirm.clickedButton() != restore)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // True means only that the restore has been scheduled. There is no success message here,
        // as the question has already announced the restart that completes it.
        const bool scheduled = store->requestSceneBackupRestore(file, &refusal);
        QApplication::restoreOverrideCursor();
        if (!scheduled)
            showBackupFailure(refusal);
        return;
    }
    const QString folder = askFolder(this, LanguageUtilities::text("SceneBackupCreate", "创建备份"), Utilities::getSaveFilePath());
    if (folder.isEmpty())
        return;
    QString written;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = store->createSceneBackup(false, QStringLiteral("manual"), &written, &error, folder);
    QApplication::restoreOverrideCursor();
    if (ok) {
        // The folder is remembered only after a backup was written there, so a folder that failed
        // is not offered next time.
        Utilities::saveSaveFilePath(folder);
        QMessageBox box(QMessageBox::Information, QString(), LanguageUtilities::text("BackupSuccessful", "备份成功") + QLatin1Char('\n') + written,
                        QMessageBox::Ok, this);
        KXProfileManager::styleSceneBackupDialog(box);
        runMessage(box);
        return;
    }
    qWarning().noquote() << "Manual scene backup failed:" << error;
    // The store's error text is logged, and the empty reason makes showBackupFailure show the
    // general advice alone.
    showBackupFailure(QString());
}
