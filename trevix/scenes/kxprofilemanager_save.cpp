// Safe saving of scene manifests: atomic replacement, rename retries with a pending-save
// table that readers consult, the shutdown flush and the failure dialog.
#include "scenes/kxprofilemanager_p.h"

#include "common/checkedsavefile.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/manifestfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

KXProfileManager::ProfileSaveFailureReporter &failureReporter()
{
    static KXProfileManager::ProfileSaveFailureReporter reporter;
    return reporter;
}

QPointer<QDialog> &failureDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

QString dialogBackground()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#323338")
                                                                                  : QStringLiteral("rgb(48, 48, 48)");
}

const char *const kLabelAndButtonRules =
    "QLabel { color: white; background: transparent; }"
    "QPushButton { color: white; background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122); "
    "border-radius: 5px; padding: 2px; }"
    "QPushButton:hover { background-color: rgb(70, 70, 70); }"
    "QPushButton:pressed { background-color: rgb(40, 40, 40); }";

QString failureDialogStyle()
{
    return QStringLiteral("QWidget { background-color: %1; }").arg(dialogBackground())
        + QLatin1String(kLabelAndButtonRules)
        + QLatin1String(
               "QTextEdit { color: white; background-color: rgb(35, 35, 35); border: 1px solid rgb(80, 80, 80); }"
               "QScrollBar:vertical { background: rgb(35, 35, 35); width: 8px; margin: 0; }"
               "QScrollBar::handle:vertical { background: rgb(90, 90, 90); border-radius: 4px; min-height: 24px; }"
               "QScrollBar::handle:vertical:hover { background: rgb(130, 130, 130); }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
               "QScrollBar:horizontal { background: rgb(35, 35, 35); height: 8px; margin: 0; }"
               "QScrollBar::handle:horizontal { background: rgb(90, 90, 90); border-radius: 4px; min-width: 24px; }"
               "QScrollBar::handle:horizontal:hover { background: rgb(130, 130, 130); }"
               "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
               "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }");
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

QString sceneBackupsDirectory()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        + QStringLiteral("/SceneBackups");
}

// ---- Writing

QString KXProfileManager::profileSaveKey(const QFileInfo &file)
{
    const QString canonicalDir = QDir(file.absolutePath()).canonicalPath();
    if (!canonicalDir.isEmpty())
        return QDir(canonicalDir).filePath(file.fileName());
    return file.absoluteFilePath();
}

ProfileWriteResult KXProfileManager::writeProfileBytes(const QString &filePath, const QByteArray &data,
                                                       QString &errorText)
{
    CheckedSaveFile file(filePath);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return ProfileWriteResult::Written;
    errorText = file.errorString();
    if (file.isDiskFull())
        return ProfileWriteResult::DiskFull;
    return file.failedStep() == CheckedSaveFile::Step::Rename ? ProfileWriteResult::Retry : ProfileWriteResult::Failed;
}

bool KXProfileManager::saveProfile(QString path, QJsonObject object)
{
    return saveProfile(path, QJsonDocument(object));
}

bool KXProfileManager::saveProfile(QString path, QJsonDocument document)
{
    if (path.isEmpty()) {
        qCritical() << "saveProfile" << "empty profile path, refuse to save";
        return false;
    }
    if (path.endsWith(QLatin1String(".loadingPackage"))) {
        if (Utilities::createLoadingPackageFile(document, path))
            return true;
        qCritical() << "saveProfile" << "failed to create loadingPackage file:" << path;
        reportProfileSaveFailure(path, QString());
        return false;
    }
    if (document.object().isEmpty()) {
        qCritical() << "saveProfile" << "empty profile data, refuse to save:" << path;
        return false;
    }

    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    const QString saveKey = profileSaveKey(file);
    // The display form of an action never reaches the disk, whoever hands the document in.
    document = stripTemporaryActions(absolutePath, document);
    const QByteArray data = document.toJson(QJsonDocument::Indented);

    QString errorText;
    ProfileWriteResult result;
    quint64 generation = 0;
    bool tellDiskFull = false;
    {
        QMutexLocker locker(&d->saves.mutex);
        if (d->saves.refused.contains(saveKey)) {
            qCritical() << "saveProfile" << "refusing to replace a manifest that could not be read:" << absolutePath;
            return false;
        }
        d->saves.pending.remove(saveKey);
        const bool fileExisted = QFileInfo::exists(absolutePath);
        result = writeProfileBytes(absolutePath, data, errorText);
        if (result == ProfileWriteResult::Retry || result == ProfileWriteResult::DiskFull) {
            generation = ++d->saves.generation;
            d->saves.pending.insert(saveKey, PendingProfileSave{absolutePath, document, data, generation, fileExisted,
                                                                   result == ProfileWriteResult::DiskFull});
        }
        if (result == ProfileWriteResult::Written)
            retrySavesWaitingForSpaceLocked();
        else if (result == ProfileWriteResult::DiskFull)
            tellDiskFull = takeDiskFullReportLocked();
    }

    switch (result) {
    case ProfileWriteResult::Written:
        return true;
    case ProfileWriteResult::Retry:
        qWarning() << "Scene save will retry:" << absolutePath << errorText;
        if (QThread::currentThread() == thread()) {
            scheduleProfileSaveRetry(saveKey, generation, 0);
        } else {
            QMetaObject::invokeMethod(
                this, [this, saveKey, generation] { scheduleProfileSaveRetry(saveKey, generation, 0); },
                Qt::QueuedConnection);
        }
        return true;
    case ProfileWriteResult::DiskFull:
        // The old manifest stands and the edit waits in memory (readers see it); the next
        // change tries again. Like a save waiting for its retry, callers keep the edit.
        qCritical() << "saveProfile" << "the disk is full; the scene edit waits for the next change:" << absolutePath
                    << errorText;
        if (tellDiskFull)
            reportProfileSaveFailure(absolutePath, errorText, true);
        return true;
    case ProfileWriteResult::Failed:
        break;
    }
    qCritical() << "saveProfile" << "failed to save profile file:" << absolutePath << errorText;
    reportProfileSaveFailure(absolutePath, errorText);
    return false;
}

void KXProfileManager::saveProfileSoon(QString path, QJsonDocument document)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(".loadingPackage")) || document.object().isEmpty()) {
        saveProfile(path, document); // refused or written as saveProfile does
        return;
    }
    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    const QString saveKey = profileSaveKey(file);
    document = stripTemporaryActions(absolutePath, document);
    const QByteArray data = document.toJson(QJsonDocument::Indented);
    quint64 generation = 0;
    {
        QMutexLocker locker(&d->saves.mutex);
        if (d->saves.refused.contains(saveKey)) {
            qCritical() << "saveProfile" << "refusing to replace a manifest that could not be read:" << absolutePath;
            return;
        }
        generation = ++d->saves.generation;
        d->saves.pending.insert(saveKey, PendingProfileSave{absolutePath, document, data, generation,
                                                            QFileInfo::exists(absolutePath), false});
    }
    // The first attempt runs as a retry would: a newer save of the manifest supersedes it.
    QTimer::singleShot(d->saves.soonDelayMs, this,
                       [this, saveKey, generation] { onProfileSaveRetryTimeout(saveKey, generation, 0); });
}

// Called with the save-queue lock held, after a save reached the disk: the edits that
// found the disk full are written now.
void KXProfileManager::retrySavesWaitingForSpaceLocked()
{
    bool stillFull = false;
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (!it->waitingForSpace) {
            ++it;
            continue;
        }
        if (it->fileExisted && !QFileInfo::exists(it->filePath)) {
            it = d->saves.pending.erase(it); // its scene was deleted meanwhile
            continue;
        }
        QString errorText;
        const ProfileWriteResult result = writeProfileBytes(it->filePath, it->data, errorText);
        if (result == ProfileWriteResult::Written) {
            qInfo() << "Scene edit saved once the disk had room again:" << it->filePath;
            it = d->saves.pending.erase(it);
            continue;
        }
        if (result == ProfileWriteResult::DiskFull) {
            stillFull = true;
            ++it;
            continue;
        }
        qCritical() << "Scene save failed on its retry:" << it->filePath << errorText;
        it = d->saves.pending.erase(it);
    }
    if (!stillFull)
        d->saves.diskFullReported = false; // a later full disk is told again
}

bool KXProfileManager::takeDiskFullReportLocked()
{
    if (d->saves.diskFullReported)
        return false;
    d->saves.diskFullReported = true;
    return true;
}

int KXProfileManager::savesWaitingForSpace()
{
    QMutexLocker locker(&d->saves.mutex);
    int count = 0;
    for (const PendingProfileSave &entry : std::as_const(d->saves.pending))
        count += entry.waitingForSpace ? 1 : 0;
    return count;
}

void KXProfileManager::setProfileSaveRetryDelays(const std::array<int, 3> &delaysMs)
{
    d->saves.retryDelaysMs = delaysMs;
}

void KXProfileManager::setProfileSaveSoonDelay(int delayMs)
{
    d->saves.soonDelayMs = qMax(0, delayMs);
}

void KXProfileManager::scheduleProfileSaveRetry(QString saveKey, quint64 generation, int attempt)
{
    if (attempt < 0 || attempt > 2)
        return;
    QTimer::singleShot(d->saves.retryDelaysMs[size_t(attempt)], Qt::PreciseTimer, this,
                       [this, saveKey, generation, attempt] { onProfileSaveRetryTimeout(saveKey, generation, attempt); });
}

void KXProfileManager::onProfileSaveRetryTimeout(const QString &saveKey, quint64 generation, int attempt)
{
    QString filePath;
    QString errorText;
    bool diskFull = false;
    bool tellDiskFull = false;
    {
        QMutexLocker locker(&d->saves.mutex);
        const auto found = d->saves.pending.constFind(saveKey);
        if (found == d->saves.pending.constEnd() || found->generation != generation)
            return;
        const PendingProfileSave entry = *found;
        filePath = entry.filePath;
        if (entry.fileExisted && !QFileInfo::exists(entry.filePath)) {
            // Its scene was deleted meanwhile: do not bring the file back.
            d->saves.pending.remove(saveKey);
            return;
        }
        const ProfileWriteResult result = writeProfileBytes(entry.filePath, entry.data, errorText);
        if (result == ProfileWriteResult::Retry && attempt < 2) {
            scheduleProfileSaveRetry(saveKey, generation, attempt + 1);
            return;
        }
        if (result == ProfileWriteResult::DiskFull) {
            d->saves.pending[saveKey].waitingForSpace = true;
            diskFull = true;
            tellDiskFull = takeDiskFullReportLocked();
        } else {
            d->saves.pending.remove(saveKey);
        }
        if (result == ProfileWriteResult::Written)
            return;
    }
    if (diskFull) {
        qCritical() << "Scene save found the disk full; the edit waits for the next change:" << filePath << errorText;
        if (tellDiskFull)
            reportProfileSaveFailure(filePath, errorText, true);
        return;
    }
    qCritical() << "Scene save failed after retry:" << filePath << errorText;
    reportProfileSaveFailure(filePath, errorText);
}

void KXProfileManager::flushPendingProfileSaves()
{
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.constBegin(); it != d->saves.pending.constEnd(); ++it) {
        if (it->fileExisted && !QFileInfo::exists(it->filePath))
            continue;
        QString errorText;
        if (writeProfileBytes(it->filePath, it->data, errorText) != ProfileWriteResult::Written)
            qCritical() << "Could not save pending scene edit during shutdown:" << it->filePath << errorText;
    }
    d->saves.pending.clear();
}

namespace {

// The save-key prefix of every manifest in and below a folder.
QString saveKeyPrefixOf(const QString &folderPath, const std::function<QString(const QFileInfo &)> &keyOf)
{
    const QString key = keyOf(QFileInfo(QDir(folderPath).filePath(QStringLiteral("manifest.json"))));
    return key.left(key.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

void KXProfileManager::flushPendingProfileSavesUnder(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return;
    const QString prefix = saveKeyPrefixOf(folderPath, &KXProfileManager::profileSaveKey);
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        QString errorText;
        if (!(it->fileExisted && !QFileInfo::exists(it->filePath))
            && writeProfileBytes(it->filePath, it->data, errorText) != ProfileWriteResult::Written) {
            // Still blocked: the retry chain keeps the entry and reports a final failure.
            ++it;
            continue;
        }
        it = d->saves.pending.erase(it);
    }
}

QJsonDocument KXProfileManager::pendingProfileDocument(QString path)
{
    QMutexLocker locker(&d->saves.mutex);
    if (d->saves.pending.isEmpty())
        return QJsonDocument();
    const auto found = d->saves.pending.constFind(profileSaveKey(QFileInfo(path)));
    return found == d->saves.pending.constEnd() ? QJsonDocument() : found->document;
}

void KXProfileManager::cancelProfileSavesUnder(QString folderPath)
{
    const QString prefix = saveKeyPrefixOf(folderPath, &KXProfileManager::profileSaveKey);
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (it.key().startsWith(prefix))
            it = d->saves.pending.erase(it);
        else
            ++it;
    }
}

int KXProfileManager::removeStaleSaveTemporaries(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return 0;
    // Saves of this store write their temporaries under this lock; what is left is stale.
    QMutexLocker locker(&d->saves.mutex);
    const int removed = ManifestFiles::removeSaveTemporaries(folderPath);
    if (removed > 0)
        qWarning() << "Removed" << removed << "temporary files of interrupted saves in" << folderPath;
    return removed;
}

bool KXProfileManager::saveJsonSafely(QString path, QJsonObject object)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "saveJsonSafely" << "failed to create directory:" << path;
        return false;
    }
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QString errorText;
    if (!CheckedSaveFile::writeFile(path, data, &errorText)) {
        qCritical() << "saveJsonSafely" << "failed to save profile file:" << path << "error:" << errorText;
        return false;
    }
    return true;
}

// ---- Telling the user

void KXProfileManager::setProfileSaveFailureReporter(ProfileSaveFailureReporter reporter)
{
    failureReporter() = std::move(reporter);
}

void KXProfileManager::reportProfileSaveFailure(const QString &filePath, const QString &errorText, bool diskFull)
{
    const QFileInfo file(filePath);
    QString sceneName;
    const QString storedManifest = QDir(file.absolutePath()).filePath(QStringLiteral("manifest.json"));
    if (QFileInfo(storedManifest).isFile()) {
        QFile stored(storedManifest);
        if (stored.open(QIODevice::ReadOnly))
            sceneName = QJsonDocument::fromJson(stored.readAll()).object().value(QLatin1String("Name")).toString();
    }
    if (sceneName.isEmpty()) {
        sceneName = file.fileName().compare(QLatin1String("manifest.json"), Qt::CaseInsensitive) == 0
            ? QFileInfo(file.absolutePath()).fileName()
            : file.fileName();
    }
    const ProfileSaveFailureReport report{sceneName, filePath, errorText, diskFull};
    const auto deliver = [report] {
        if (failureReporter())
            failureReporter()(report);
        else
            showProfileSaveFailedDialog(report);
    };
    if (onGuiThread())
        deliver();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), deliver, Qt::QueuedConnection);
}

void KXProfileManager::showProfileSaveFailedDialog(const ProfileSaveFailureReport &report)
{
    if (QDialog *open = failureDialog().data()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const QString message = report.diskFull
        ? LanguageUtilities::instance()
              ->getTranslation(QStringLiteral("ProfileSaveDiskFull"),
                               QStringLiteral("%1 could not save the scene \"%2\": the disk is full.\n"
                                              "The scene file was left as it was and your change is kept; it is "
                                              "saved at your next change once there is room on the disk.\nFile: %3"),
                               QString())
              .arg(KXCoreConfiguration::getSoftwareName(), report.sceneName, report.filePath)
        : LanguageUtilities::instance()
              ->getTranslation(QStringLiteral("ProfileSaveFailed"),
                               QStringLiteral("Failed to save profile\nScene: %1\nFile: %2\nError: %3"), QString())
              .arg(report.sceneName, report.filePath,
                   report.errorText.isEmpty() ? QStringLiteral("(no error message)") : report.errorText);

    auto *dialog = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                            | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(KXCoreConfiguration::getSoftwareName());
    auto *layout = new QVBoxLayout(dialog);
    auto *messageRow = new QHBoxLayout;
    auto *icon = new QLabel(dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(message, dialog);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageRow->addWidget(icon, 0, Qt::AlignTop);
    messageRow->addWidget(text, 1);
    layout->addLayout(messageRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto *copy = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("CopyDetails"), QStringLiteral("Copy Details"),
                                                      QString()),
        dialog);
    QObject::connect(copy, &QPushButton::clicked, dialog, [message] { QApplication::clipboard()->setText(message); });
    buttonRow->addWidget(copy);
    auto *ok = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Ok"), QStringLiteral("确定"), QString()), dialog);
    ok->setObjectName(QStringLiteral("saveFailureOkButton"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttonRow->addWidget(ok);
    layout->addLayout(buttonRow);
    dialog->setStyleSheet(failureDialogStyle());
    dialog->resize(560, 170);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    failureDialog() = dialog;
    dialog->show();
}

QString KXProfileManager::sceneBackupDialogStyle()
{
    return QStringLiteral("QMessageBox { background-color: %1; }").arg(dialogBackground())
        + QLatin1String(kLabelAndButtonRules);
}

void KXProfileManager::styleSceneBackupDialog(QMessageBox &box)
{
    box.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    const QString style = sceneBackupDialogStyle();
    box.setStyleSheet(style);
    const QList<QAbstractButton *> buttons = box.buttons();
    for (QAbstractButton *button : buttons) {
        button->setStyleSheet(style);
        button->setMinimumSize(72, 24);
        button->setCursor(Qt::PointingHandCursor);
    }
}

