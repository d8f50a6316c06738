#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Usage reporting: the software start, a periodic update, each connected device and the
// software stop, sent to the account service only while the user has agreed. The consent is
// read before every report, so withdrawing it stops the next one. Reports go out on a worker;
// none blocks the GUI thread except the stop report, which waits for its worker at most
// setQuitWaitMs (3000 ms) without running an event loop.
class KXUserInfoAndDeviceInfoUpload : public QObject
{
    Q_OBJECT
public:
    static KXUserInfoAndDeviceInfoUpload *instance();

    // "Agree" or "Disagree" in "PrivacySecurityAgreeState/PrivacySecurityAgreeState"; true
    // only for "Agree": no answer yet means nothing is sent.
    bool isAgreeUploadInformation() const;
    static bool consentAnswered();
    static void setConsent(bool agree);
    // While unanswered, asks (a question beside the window that blocks nothing); the answer
    // is stored, and agreeing sends the start report.
    static void askConsentIfUnanswered(QWidget *parent);

    // Linux: an application-specific hash of the systemd machine id, never the id itself.
    static QString systemId();
    static void setMachineIdPath(const QString &path);

    struct Device
    {
        QString name;
        int vendorId = 0;
        int productId = 0;
        QString firmwareVersion;
        QString serialNumber;
    };
    // "0x<vendor>-0x<product>" in hexadecimal.
    static QString pidvid(int vendorId, int productId);

    void uploadSoftwareAdd();
    void upLoadDeviceInfo(const Device &device);
    void uploadSoftwareQuit();

    QString softwareId() const;
    // Intervals (tests make them short).
    void setUpdatePeriodMs(int ms);
    void setQuitWaitMs(int ms) { m_quitWaitMs = ms; }
    // Forgets the software id and stops the periodic report (tests).
    void reset();
    // Blocks until the reports started so far are done (tests).
    void waitForReports();

private:
    KXUserInfoAndDeviceInfoUpload();
    void sendReport(const QString &path, const QJsonObject &fields, bool keepSoftwareId);
    void onUpdateTimer();

    mutable QMutex m_lock;
    QString m_softwareId;
    QTimer m_updateTimer;
    int m_quitWaitMs = 3000;
};
