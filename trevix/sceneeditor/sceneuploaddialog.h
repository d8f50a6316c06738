#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>

class KXHttpRequest;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The form in which a signed-in user submits one exported scene to the online scene
// marketplace: the scene types of the device's product type (at most three ticked), an avatar
// made from the device view or chosen, a version and an introduction. Submit uploads the
// archive and the avatar to object storage (with progress; Cancel stops it) and posts the
// product record that points to both. The scene itself is never touched: the dialog only
// reads the exported archive.
class SceneUploadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SceneUploadDialog(QWidget *parent = nullptr);
    ~SceneUploadDialog() override;

    // The archive's file name; the name edit shows it up to its first dot.
    void setSceneName(const QString &fileName);
    // The archive's path (kept with native separators).
    void setSceneAllName(const QString &path);
    // Size of a regular file at path, -1 when there is none.
    static qint64 getFileSize(const QString &path);

    // The four message boxes.
    void errorTips();
    void errorTips2();
    void errorTips3(const QString &message);
    void showTips();

    // What the scene editor's share command runs: a dialog for the archive, run modally.
    static void run(const QString &fileName, const QString &archivePath);

    // Seams. The product-type name of a device family comes from the device bar's table, the
    // picture of the current device view from the canvas (both installed by the main window).
    static void setProductTypeNames(std::function<QString(int originType)> names);
    static void setDeviceImageSource(std::function<QPixmap()> source);
    // Tests: the message boxes, how run() runs the dialog, the clock of the storage keys and
    // the delay of the default avatar.
    static void setMessageRunner(std::function<int(QMessageBox &box)> runner);
    static void setDialogRunner(std::function<void(SceneUploadDialog &dialog)> runner);
    static void setClock(std::function<QDateTime()> clock);
    static void setAvatarDelayMs(int ms);

    // 8 for the product-type names "Varnok" and "Tolvane", 5 for any other.
    static int productTypeFor(const QString &productTypeName);
    // The avatar made from a device view's picture for a product-type name.
    static QImage defaultAvatarFrom(const QImage &view, const QString &productTypeName);

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QListWidget *typeList() const { return m_typeList; }
    QLineEdit *versionEdit() const { return m_versionEdit; }
    QTextEdit *introductionEdit() const { return m_introductionEdit; }
    QPushButton *submitButton() const { return m_submitButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QString deviceId() const { return m_deviceId; }
    int productType() const { return m_productType; }
    QString avatarPath() const { return m_avatarPath; }
    QString sceneArchivePath() const { return m_sceneArchivePath; }
    bool isUploading() const;

public slots:
    void selectAvatarFile();
    void submit();
    // Stops a running upload; the form stays open for another try.
    void cancelUpload();

protected:
    void reject() override;

private:
    void onListReply(const QString &path, const QString &tag1, const QString &tag2, const QString &body);
    void onTypeItemChanged();
    void makeDefaultAvatar();
    void uploadNext();
    void onUploadProgress(qint64 sent, qint64 total);
    void onUploadFinished(int result, const QString &address);
    void postRecord();
    void onSaveReply(const QString &path, const QString &tag1, const QString &tag2, const QString &body);
    void setUploading(bool uploading);
    int runMessage(QMessageBox &box);

    QLineEdit *m_nameEdit = nullptr;
    QListWidget *m_typeList = nullptr;
    QLabel *m_avatarPreview = nullptr;
    QLineEdit *m_versionEdit = nullptr;
    QTextEdit *m_introductionEdit = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QProgressBar *m_progressBar = nullptr;

    QString m_sceneFileName;
    QString m_sceneArchivePath;
    QStringList m_typeNames;
    QStringList m_typeIds;
    KXHttpRequest *m_listClient = nullptr;
    bool m_chinese = false;
    QString m_userToken;
    QString m_deviceId;
    QString m_productTypeName;
    qint64 m_sceneSize = -1;
    QString m_productTypeText;
    int m_productType = 5;
    QTemporaryFile m_avatarFile;
    QString m_avatarPath;

    // One submission: what is uploaded, in order, and where it landed.
    struct Submission
    {
        QString types, name, version, introduction;
        QString sceneKey, avatarKey;
        QString sceneAddress, avatarAddress;
        qint64 avatarSize = 0;
        int step = 0; // 0 the archive, 1 the avatar
        bool cancelled = false;
    };
    Submission m_submission;
    QPointer<KXHttpRequest> m_upload;
    QPointer<KXHttpRequest> m_save;
};
