#pragma once

#include "model/profiledata.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class KXProfileListWidget;
class SceneExchangeNotices;
class QComboBox;
class QListWidgetItem;
class QMessageBox;
class QPushButton;

// The scene list editor of one device: the scene list above a bar of create, remove, backup,
// rename, import and export controls. Scene changes leave as signals; the settings window
// forwards them to the main window, which carries them out and calls back to keep the list
// in step.
class KXProfileEditor : public QWidget
{
    Q_OBJECT

public:
    // What the commands ask the user; tests answer without dialogs. Unset members use the
    // Qt file dialogs and QMessageBox::exec.
    struct Dialogs
    {
        std::function<QString(QWidget *parent, const QString &title, const QString &start, const QString &filter)> saveFile;
        std::function<QString(QWidget *parent, const QString &title, const QString &start, const QString &filter)> openFile;
        std::function<QStringList(QWidget *parent, const QString &title, const QString &start, const QString &filter)>
            openFiles;
        std::function<QString(QWidget *parent, const QString &title, const QString &start)> folder;
        // Runs a question or message box; returns the button pressed (the box's clicked button
        // is set as well when a custom button is chosen).
        std::function<int(QMessageBox &box)> message;
        // Shows a message about something that ended in the background (an export, an
        // import); unset, the box opens without blocking.
        std::function<void(QMessageBox &box)> notice;
    };
    // The sharing dialog, given the archive's file name and path once the export has finished
    // (SceneUploadDialog::run unless another is set; setting none restores it).
    using ShareDialog = std::function<void(const QString &fileName, const QString &archivePath)>;

    explicit KXProfileEditor(QWidget *parent = nullptr);
    ~KXProfileEditor() override;
    static KXProfileEditor *getInstance();

    static void setDialogs(Dialogs dialogs);
    static void setShareDialog(ShareDialog dialog);
    // ".gravosdeckProfile" in that edition, ".KXProfile" elsewhere.
    static QString exportSuffix();
    // A file name for the scene's display name that stays one path component.
    static QString exportFileName(const QString &displayName);

    KXProfileListWidget *profileListWidget() const { return m_list; }
    QPushButton *createButton() const { return m_createButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *renameButton() const { return m_renameButton; }
    QComboBox *backupComboBox() const { return m_backupComboBox; }
    QComboBox *importComboBox() const { return m_importComboBox; }
    QComboBox *exportComboBox() const { return m_exportComboBox; }
    ProfileInformation profileOf(QListWidgetItem *item) const { return itemProfileTable.value(item); }

signals:
    void sigSelectItem(const QString &AppIdentifierString);
    void sigSelectItemList(const QStringList &AppIdentifierStringList);
    void sigDeselectItem();
    void sigConflictReminder(const QString &conflictContext);
    void sigProfileItemPositionChanged(int oldIndex, int newIndex);
    void sigCreateProfile();
    void sigProfileAppIdentifierChanged(const ProfileInformation &profileInformation);
    void sigRenameProfile(const ProfileInformation &newProfileInformation);
    void sigRemoveProfile(const ProfileInformation &profileInformation, bool isLastProfile);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, const QString &serialNumber);

public slots:
    void initProfileListWidget(const QString &device, const QString &currentDisplaySerialNumber,
                               const QString &unused = QString());
    void updateProfileListWidget(const ProfileInformation &profile, bool isRemove);
    QListWidgetItem *addProfile(const ProfileInformation &profile);
    void addProfile(const QList<ProfileInformation> &profileInformationList);
    void removeProfile(const ProfileInformation &profile);
    void renameProfile(const ProfileInformation &profile);
    void shareProfile(const ProfileInformation &profile);
    void onAppIdentifierChanged(const QString &appIdentifier, int slot);
    QListWidgetItem *getSelectedProfileItem() const;
    void onSelectedProfileItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onProfileNameChanged(QListWidgetItem *item, const QString &newProfileName);
    void onCopyProfile();
    void onPasteProfile();
    void onRemoveProfile();
    void onShareProfile();
    void onRenameProfile();
    // The commands (kxprofileeditor_commands.cpp).
    void onExportProfile();
    void onExportProfileComboBox();
    void onImportProfile(const QString &path = QString());
    void onImportProfileComboBox(const QString &path = QString());
    void onBackupProfile();

public:
    void clearProfileCache();

private:
    void connectListSignals(bool on);
    // One scene is named in the question's sentence, several are listed below it, one a line,
    // so no line break falls inside a quoted name.
    bool confirmRemoval(const QStringList &names);
    // Each export hands its target to the store, announced to the command's notice.
    void exportOne(const ProfileInformation &profile);
    // The file name of one scene of a batch export: its exportFileName, numbered " (2)", " (3)"
    // ... when an earlier scene of the batch took that name; the name is added to taken.
    static QString batchFileName(const QString &displayName, QSet<QString> &taken);
    // One scene of a batch into the folder; taken holds the file names the batch has given out.
    void exportBatch(const ProfileInformation &profile, const QString &folder, QSet<QString> &taken);
    void startExport(const ProfileInformation &profile, const QString &target);
    void importFiles(const QStringList &files);
    void shareCurrent();
    int runMessage(QMessageBox &box);
    // A message about something that ended in the background: it does not block.
    void tell(bool information, const QString &text);
    // A row whose scene the store deleted by any road goes without a question.
    void onProfileDeleted(const ProfileInformation &profile);
    void showBackupFailure(const QString &reason);

    KXProfileListWidget *m_list = nullptr;
    QHash<QListWidgetItem *, ProfileInformation> itemProfileTable;
    QWidget *m_buttonBar = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QComboBox *m_backupComboBox = nullptr;
    QComboBox *m_importComboBox = nullptr;
    QComboBox *m_exportComboBox = nullptr;
    SceneExchangeNotices *m_exchangeNotices = nullptr;
};
