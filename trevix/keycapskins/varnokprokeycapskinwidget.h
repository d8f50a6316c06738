#pragma once

#include "keycapskins/subcombobbox.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>

class DeviceController;
class QDialog;
class QInputDialog;
class QLabel;
class QProgressDialog;
class QPushButton;
class QVBoxLayout;

// The key-cap skin page of the settings window for the Varnok keyboards: five skin slots
// (built-in "skin/z-Style<n>", or a user skin from "varnokkeycap" recorded in
// "varnokskin.plist"), a preview of the chosen skin, "STYL" to select it on the keyboard,
// skins the account just installed, and the transfer of a skin's twelve pictures.
class VarnokProKeycapSkinWidget : public QWidget
{
    Q_OBJECT
public:
    struct ComboxItemData
    {
        QString name;
        QString path;
        bool isBuiltIn = true;
        bool isEmpty() const { return name.isEmpty() && path.isEmpty(); }
    };

    static constexpr int kSlots = 5;
    static constexpr int kImages = 12;

    // currentDevice: the host's current device, read again at every use (may be null).
    VarnokProKeycapSkinWidget(std::function<DeviceController *()> currentDevice, QWidget *parent = nullptr);
    ~VarnokProKeycapSkinWidget() override;

    static QStringList &ListCurrSkinImgAbsolutePaths();

    SubCombobox<ComboxItemData> *skinComboBox() const { return skinComboBox_; }
    QProgressDialog *progressDialog() const { return progressDialog_; }
    QList<QLabel *> previewLabels() const { return previewLabels_; }

    QString getRoamingSkinAbsoluteDir(const QString &skinDirName) const;
    QJsonObject getManifestObject(const QString &skinDirName) const;
    QJsonArray getKeycapsArray(const QString &skinDirName) const;
    QString getKeycapName(const QString &skinDirName) const;
    QStringList listRoamingSkinImgAbsolutePaths(const QString &skinDirName) const;
    QStringList listRoamingAllSkinDir() const;
    QStringList listSkinImgAbsolutePaths(const ComboxItemData &item) const;
    QString getKeycapSkinIni(qint8 slot) const;
    void setKeycapSkinIni(qint8 slot, const QString &skinDirName) const;

    void transferSpecifyComboxIdxSkin(int visibleIndex);
    bool isTransferring() const { return m_transferring.load(); }
    void setSleeper(std::function<void(int ms)> sleeper) { m_sleep = std::move(sleeper); }

    // The dialogs of a full keyboard; tests replace how they are run (default: exec).
    std::function<int(QDialog *dialog)> runDialog;

signals:
    void sigComboxIdxChanged(int index, const QString &deviceUUID, const QString &serialNumber);
    void sigTransferSkinStarted(const QString &, const QString &);
    void sigTransferSkinFinished(const QString &, const QString &);

public slots:
    void onAddKeycapSkin(const QString &skinDirName, const QString &skinName);
    void updateKeycapSkinWidget();
    void onTransButttonClicked(bool clicked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initCombox();
    void initTransferBtn();
    void initProgressDialog();
    void onSkinChosen(int visibleIndex);
    void updateSkinLabels(const QStringList &paths) const;
    void refreshEmptyNote();
    void alertMessage(const QString &title, const QString &text) const;
    QDialog *makeConfirmDialog();
    QInputDialog *makeSelectDialog();
    int exec(QDialog *dialog);
    DeviceController *device() const { return currentDevice_ ? currentDevice_() : nullptr; }

    std::function<DeviceController *()> currentDevice_;
    QVBoxLayout *mainLayout_ = nullptr;
    SubCombobox<ComboxItemData> *skinComboBox_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    QProgressDialog *progressDialog_ = nullptr;
    QList<QLabel *> previewLabels_;
    QLabel *emptyNote_ = nullptr;
    QString roamingSkinDir_;
    QString slotFilePath_;

    std::atomic<bool> m_transferring{false};
    std::function<void(int ms)> m_sleep;
    QThreadPool m_pool; // the transfer, which the page waits for when it goes
};
