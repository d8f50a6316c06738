#pragma once

#include "deviceview/lorvakeystylepanel.h"
#include "devicecontrol/devicetransferhandle.h"
#include "keycapskins/skinpictures.h"

#include <QMap>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <functional>

class KXDeviceDisplayWidget;
class QComboBox;
class QInputDialog;
class QProgressDialog;
class QPushButton;

// The key-style panel of a Lorva pad's view (and of a Varnok keyboard's, where a view makes
// one): five style slots in a chooser, the chosen slot's picture in the view and on the
// device ("M_V"), and the reload of a slot's pictures into the device after a question.
// Transfers run on a pool thread from a snapshot taken on the GUI thread; one at a time.
class KXSKinTransferWidget : public QWidget, public LorvaKeyStylePanel
{
    Q_OBJECT
public:
    KXSKinTransferWidget(KXDeviceDisplayWidget *view, QWidget *parent);
    ~KXSKinTransferWidget() override;

    // LorvaKeyStylePanel
    QWidget *panelWidget() override { return this; }
    QComboBox *slotComboBox() override;
    QAbstractButton *applyButton() override;
    QAbstractButton *transferButton() override;
    QProgressDialog *progressDialog() override { return m_progressDialog; }
    QInputDialog *slotChoiceDialog() override { return m_replaceDialog; }
    QMap<int, QString> &slotFolders() override { return m_slotFolders; }
    QString settingsFilePath() const override { return m_skinSettingsPath; }
    QString keycapFolder() const override { return m_keycapFolder; }
    QString nameByManifestFile(const QString &styleFolderPath) const override;
    bool transferLorva(const QString &styleFolder, int slot, const std::atomic<bool> &stopping) override;

    QComboBox *getTtcomboBox() const;
    // The display name of a downloaded style set: its manifest's "lang" name for the UI
    // language ("zh_name" or "en_name"); "" without such a manifest, "undefined" without a name.
    QString getNameByManifestFile(const QString &folderPath) const;
    // Sends "M_V" and the chosen slot's number to the view's device.
    void applySkinToDevice();

    // The transfers (pool thread; each takes its snapshot of the view on the GUI thread).
    void lorvaLocalTransferBtnCallback(int slotIndex);
    bool lorvaSpaceTransferBtnCallback(const QString &folderName, int slotIndex);
    void varnokTransferBtnCallback(int slotIndex);
    // One picture with its header; false when the device is gone (nothing sent).
    bool sendBytesToDevice(const QString &path, int a, bool eighteenPerPage, int slotIndex, quint8 setCode);
    void resetSendBytesToDeviceArgs();

    // Whether a transfer of this panel runs now.
    bool isTransferring() const { return m_transferring.load(); }
    // The transfers' pauses; tests make them instant.
    void setSleeper(std::function<void(int ms)> sleeper) { m_sleep = std::move(sleeper); }
    // The model pattern of the slot keys in skin.plist ("Lorva/diyStyle_%1"); empty for none.
    static QString slotKeyPattern(const QString &modelKey);

public slots:
    void onComboxCallback(int slotIndex);
    void onTransButttonCallback();

private:
    // Shows the slot and sends it to the pad; remember stores it as the user's choice.
    void chooseSlot(int slotIndex, bool remember);

    struct Snapshot
    {
        DeviceTransferHandle device;
        int displayMode = 0xAA;
        int chooserIndex = 0;
        QMap<int, QString> slotFolders;
    };
    Snapshot snapshotNow() const;
    // The snapshot from any thread; empty when the job is asked to stop meanwhile.
    Snapshot takeSnapshot();
    // Whether the running job is to end now: the panel goes, or the program ends.
    bool stopRequested() const;
    // Runs on the GUI thread with the view, if it is still there then (any thread).
    void postToView(std::function<void(KXDeviceDisplayWidget *view)> run);
    void runTransferJob(const Snapshot &snapshot, int slotIndex);
    bool runLorvaLocal(const Snapshot &snapshot, int slotIndex);
    bool runVarnok(const Snapshot &snapshot, int slotIndex);
    bool sendSet(const QFileInfoList &pictures, int first, int count, bool eighteenPerPage, int slotIndex,
                 quint8 setCode, const std::function<int(int a)> &progressOf);
    void fail(const QString &textKey, const QString &defaultText);
    // Shows an error box over the view (any thread).
    void postError(const QString &title, const QString &text);
    void postProgress(int value);
    void postCloseProgress();
    void postControlsEnabled(bool enabled);
    // Selects the slot on the GUI thread and waits until its "M_V" is queued, so it cannot
    // come between a picture's header and its data.
    void selectSlotAndWait(int slot);
    void postStopKeyAnimations();
    void pause(int ms);
    QString builtInStyleFolder(int slotIndex) const;
    // Whether the slot still holds its built-in style, whose pictures are not installed.
    bool holdsUnshippedBuiltInStyle(const QMap<int, QString> &slotFolders, int slotIndex) const;
    static QString unshippedBuiltInStyleText();
    QString downloadedStyleFolder(const QString &folderName) const;

    QComboBox *m_ttcomboBox = nullptr;
    QPushButton *m_reloadButton = nullptr;
    QMap<int, QString> m_slotFolders;
    QProgressDialog *m_progressDialog = nullptr;
    QInputDialog *m_replaceDialog = nullptr;
    QString m_skinSettingsPath;
    QString m_keycapFolder;
    QPointer<KXDeviceDisplayWidget> m_view;
    QString m_modelKey;
    QString m_slotKeyPattern;

    KeyStylePlacer m_placer; // the running transfer's wide-key state
    DeviceTransferHandle m_jobDevice; // the running transfer's device
    std::atomic<bool> m_transferring{false};
    std::atomic<bool> m_closing{false}; // the GUI thread waits for the job: it must not wait for the GUI
    const std::atomic<bool> *m_jobStopping = nullptr; // the running pack transfer's stop (job thread)
    std::function<void(int ms)> m_sleep;
    QThreadPool m_pool; // the reloads, which the panel waits for when it goes
};
