#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class UpdateDocumentFetch;

// The firmware update window. A check reads the firmware information document (the one the
// firmware upgrader reads, the edition's "FirmwareInformationUrl") and offers the device's
// newer version (the document lists it under its upgrade-tool name); the user's "Upgrade"
// emits sigStartTheFirmwareUpgrade with the name Flashwright admits for the device.
//
// One check at a time, and the window speaks for one device only: a check asked for while
// another runs or its offer is open waits its turn, and the same device is not checked twice
// in the background in one run (it connects again after each upgrade).
class UpdaterFirmware : public QWidget
{
    Q_OBJECT

public:
    explicit UpdaterFirmware(QWidget *parent = nullptr);

    // mode 1 without background: the user asked, so "latest" and failures are told.
    void checkForUpdates(bool background, int mode, const QString &modelKey, const QString &firmwareVersion,
                         int vendorId, int productId);
    // Reads the document and starts the upgrade of a device it lists, without asking.
    void MandatoryFirmwareUpgrade(const QString &modelKey, const QString &firmwareVersion);

    // Only the third and fourth dot-separated fields count, as integers (missing: 0): true
    // when the version's third field is greater, or equal with a greater fourth. An empty
    // version is never newer.
    static bool needToUpdateFirmware(const QString &version, const QString &reference);

    void setInformationUrl(const QString &address) { m_informationUrl = address; }
    void setWorkFolder(const QString &folder) { m_workFolder = folder; }

    bool isChecking() const;
    int waitingChecks() const { return int(m_waiting.size()); }
    // The device the window shows or checks ("" when idle).
    QString checkedModel() const { return m_active ? m_current.model : QString(); }
    QString checkedToolName() const { return m_active ? m_current.toolName : QString(); }
    QString offeredVersion() const { return m_offeredVersion; }
    QPushButton *upgradeButton() const { return m_upgrade; }
    QPushButton *laterButton() const { return m_later; }

signals:
    void sigStartTheFirmwareUpgrade(const QString &deviceName);
    // A check ended: offered when the window shows an upgrade.
    void sigCheckFinished(const QString &modelKey, bool offered);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    struct Request
    {
        bool userAsked = false;
        bool mandatory = false;
        QString model;
        QString toolName;
        QString upgraderName; // the name Flashwright is started with
        QString version;
        int vendorId = 0;
        int productId = 0;
        QString deviceKey() const;
    };

    void enqueue(Request request);
    void startNext();
    void onDocument(const QByteArray &document);
    void onFailed(const QString &error);
    void endActive(bool offered);
    void tell(const char *key, const QString &defaultText, const QString &detail, bool error);

    QString m_informationUrl;
    QString m_workFolder;
    UpdateDocumentFetch *m_fetch = nullptr;
    QList<Request> m_waiting;
    QSet<QString> m_checkedInBackground;
    Request m_current;
    bool m_active = false;
    bool m_offerShown = false;
    QString m_offeredVersion;
    QLabel *m_text = nullptr;
    QPushButton *m_upgrade = nullptr;
    QPushButton *m_later = nullptr;
};
