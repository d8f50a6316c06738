/*
 * Sends usage reports on the program's start, its continued running, connected devices and its
 * stop, each only while the stored consent reads "Agree". Start, update and device reports are
 * queued on a pool with one thread; the stop report runs on a thread of its own that is joined
 * before the call returns. The answer to the start report brings a software id, kept under m_lock,
 * without which update and stop send nothing. uploadSoftwareAdd() therefore comes first, and it
 * also starts the update timer. Asking for consent and deriving the system id are done here as
 * well.
 */
#include "kxuserinfoanddeviceinfoupload.h"

#include "account/httptransfer.h"
#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QSysInfo>
#include <QThreadPool>
#include <QtDebug>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <thread>

namespace {

const QString kConsentKey = QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState");
// The usage service's endpoints, below the account service's base.
const QString kSoftwareAddPath = QStringLiteral("/usage/software/add");
const QString kSoftwareUpdatePath = QStringLiteral("/usage/software/update");
const QString kSoftwareQuitPath = QStringLiteral("/usage/software/quit");
const QString kDeviceAddPath = QStringLiteral("/usage/device/add");
const int kDefaultUpdatePeriodMs = 30 * 60 * 1000;
const int kReportTimeoutMs = 15000;
// Fixed per application, so the system id cannot be joined with other programs' ids.
const QByteArray kSystemIdKey = QByteArray::fromHex("6a3c1f0e9b7d45a28c11e4f0d3b2a695");

QString &machineIdPath()
{
    static QString path;
    return path;
}

// The initialiser of configured runs once, during the first call, so the limit of one thread is in
// force before any report can be queued.
QThreadPool &reportPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1); // reports keep their order
        return true;
    }();
    Q_UNUSED(configured)
    return pool;
}

// Blocks the calling thread until there is an answer or timeoutMs has passed, so it is called from
// worker threads and not from the GUI thread.
HttpAnswer postReport(const QString &path, const QJsonObject &fields, int timeoutMs)
{
    HttpCall call;
    call.method = "POST";
    call.url = KXHttpRequest::endpoint(path);
    call.headers << "Content-Type: application/json";
    call.body = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    call.timeoutMs = timeoutMs;
    return HttpTransfer::perform(call);
}

QJsonObject softwareFields()
{
    return {{QStringLiteral("softwareName"), KXCoreConfiguration::getSoftwareName()},
            {QStringLiteral("softwareUUID"), KXCoreConfiguration::getSoftwareUUID()},
            {QStringLiteral("version"), QStringLiteral(TREVIX_SOFTWARE_VERSION)},
            {QStringLiteral("systemId"), KXUserInfoAndDeviceInfoUpload::systemId()},
            {QStringLiteral("platform"), QStringLiteral("linux")},
            {QStringLiteral("systemVersion"), QSysInfo::prettyProductName()}};
}

} // namespace

// The timer is built as a child of this object because moveToThread() takes children along.
// Without a parent it would stay in the creating thread and could not be started from the GUI
// thread. If no application object exists yet, both stay where they were created.
KXUserInfoAndDeviceInfoUpload::KXUserInfoAndDeviceInfoUpload() : m_updateTimer(this)
{
    // The first caller may be a worker (the crash reports); the timer and the answers belong
    // to the GUI thread all the same.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_updateTimer.setInterval(kDefaultUpdatePeriodMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &KXUserInfoAndDeviceInfoUpload::onUpdateTimer);
}

KXUserInfoAndDeviceInfoUpload *KXUserInfoAndDeviceInfoUpload::instance()
{
    static KXUserInfoAndDeviceInfoUpload upload;
    return &upload;
}

// Any value other than the exact word "Agree", an empty one included, counts as no consent.
bool KXUserInfoAndDeviceInfoUpload::isAgreeUploadInformation() const
{
    return Utilities::settingsValue(kConsentKey).toString() == QLatin1String("Agree");
}

// Tells a refusal from a question still open: isAgreeUploadInformation() is false for both, but
// only the open one may be asked again.
bool KXUserInfoAndDeviceInfoUpload::consentAnswered()
{
    const QString state = Utilities::settingsValue(kConsentKey).toString();
    return state == QLatin1String("Agree") || state == QLatin1String("Disagree");
}

void KXUserInfoAndDeviceInfoUpload::setConsent(bool agree)
{
    Utilities::setSettingsValue(kConsentKey, agree ? QStringLiteral("Agree") : QStringLiteral("Disagree"));
}

// Returns at once; the answer is handled in the finished handler, and the box deletes itself when
// closed.
void KXUserInfoAndDeviceInfoUpload::askConsentIfUnanswered(QWidget *parent)
{
    if (consentAnswered())
        return;
    auto *question = new QMessageBox(QMessageBox::Question, KXCoreConfiguration::getSoftwareName(),
                                     tr("May %1 send crash reports and anonymous usage information (software "
                                        "starts and stops, connected device models) to help improve it?\n\n"
                                        "You can change this later in the settings.")
                                         .arg(KXCoreConfiguration::getSoftwareName()),
                                     QMessageBox::Yes | QMessageBox::No, parent);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::NonModal);
    QObject::connect(question, &QMessageBox::finished, question, [question] {
        // Closing the question without an answer leaves it for the next start.
        QAbstractButton *button = question->clickedButton();
        if (!button)
            return;
        const bool agreed = question->buttonRole(button) == QMessageBox::YesRole;
        setConsent(agreed);
        // uploadSoftwareAdd() sends nothing without consent, so a start reported before this
        // answer was dropped. Calling it now reports the running session.
        if (agreed)
            instance()->uploadSoftwareAdd();
    });
    // show, not open: open makes the question window-modal, and it blocks nothing.
    question->show();
    question->raise();
    question->activateWindow();
}

// A path set here replaces both standard locations instead of being tried before them; an empty
// one brings them back.
void KXUserInfoAndDeviceInfoUpload::setMachineIdPath(const QString &path)
{
    machineIdPath() = path;
}

// Takes the first candidate file with content and returns a keyed hash of it, so the raw machine
// id does not leave this function. Returns an empty string if no candidate yields an id.
QString KXUserInfoAndDeviceInfoUpload::systemId()
{
    QByteArray machineId;
    const QStringList candidates = machineIdPath().isEmpty()
                                       ? QStringList{QStringLiteral("/etc/machine-id"),
                                                     QStringLiteral("/var/lib/dbus/machine-id")}
                                       : QStringList{machineIdPath()};
    for (const QString &candidate : candidates) {
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly)) {
            // Trimmed because the file usually ends in a line break, which would otherwise change
            // the hash.
            machineId = file.readAll().trimmed();
            if (!machineId.isEmpty())
                break;
        }
    }
    if (machineId.isEmpty())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), kSystemIdKey.constData(), kSystemIdKey.size(),
         reinterpret_cast<const unsigned char *>(machineId.constData()), size_t(machineId.size()), digest, &length);
    // Only the first 16 of the 32 bytes of the SHA-256 result are used, giving 32 hex digits.
    // Changing the key or this length gives every machine a new id.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 16).toHex());
}

// Both numbers are written as lower-case hex, padded with zeros to at least four digits: 4660 and
// 171 give "0x1234-0x00ab".
QString KXUserInfoAndDeviceInfoUpload::pidvid(int vendorId, int productId)
{
    return QStringLiteral("0x%1-0x%2").arg(vendorId, 4, 16, QLatin1Char('0')).arg(productId, 4, 16, QLatin1Char('0'));
}

// Returns a copy taken under the lock, since the report thread writes the id. It is empty until a
// start report has been accepted.
QString KXUserInfoAndDeviceInfoUpload::softwareId() const
{
    QMutexLocker locker(&m_lock);
    return m_softwareId;
}

void KXUserInfoAndDeviceInfoUpload::setUpdatePeriodMs(int ms)
{
    m_updateTimer.setInterval(ms);
}

// Waiting comes first, for two reasons. A start report still under way would otherwise store its
// id after the clearing. It also takes m_lock to do so, so waiting with the lock held would never
// end.
void KXUserInfoAndDeviceInfoUpload::reset()
{
    waitForReports();
    m_updateTimer.stop();
    QMutexLocker locker(&m_lock);
    m_softwareId.clear();
}

// Blocks until the queue is empty, then delivers the events already posted to this object. Qt
// requires sendPostedEvents() to be called from the thread the object lives in.
void KXUserInfoAndDeviceInfoUpload::waitForReports()
{
    reportPool().waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

// The fields are fixed when the report is queued, but consent is checked when it runs, so
// withdrawing it also drops reports still waiting. A report that is not accepted is logged and not
// repeated.
void KXUserInfoAndDeviceInfoUpload::sendReport(const QString &path, const QJsonObject &fields, bool keepSoftwareId)
{
    reportPool().start([this, path, fields, keepSoftwareId] {
        // Consent is read again right before the report leaves.
        if (!isAgreeUploadInformation())
            return;
        const HttpAnswer answer = postReport(path, fields, kReportTimeoutMs);
        const bool accepted = answer.ok();
        if (!accepted)
            qWarning().noquote() << "Usage report" << path << "not accepted:" << answer.describe();
        if (accepted && keepSoftwareId) {
            // Expects a body such as {"data":{"softwareId":"abc"}}. Malformed JSON or a missing
            // level yields empty objects, so each such case ends as an empty id.
            const QJsonObject data = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("data")).toObject();
            const QString id = data.value(QStringLiteral("softwareId")).toString();
            if (id.isEmpty())
                qWarning() << "Usage report of the start: no software id in the answer";
            else
                qInfo() << "Usage report of the start accepted";
            // The lock is taken only after the transfer, so softwareId() never waits for the
            // network. An empty id is stored as well and replaces an earlier one, which keeps
            // update and stop reports silent.
            QMutexLocker locker(&m_lock);
            m_softwareId = id;
        }
    });
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareAdd()
{
    if (!isAgreeUploadInformation())
        return;
    sendReport(kSoftwareAddPath, softwareFields(), true);
    // Started without waiting for the answer: the first tick comes a full period later, 1,800,000
    // ms by default, and ticks without an id do nothing.
    m_updateTimer.start();
}

// The timer keeps running when consent is withdrawn; ticks are merely skipped, so updates resume
// once consent is given again.
void KXUserInfoAndDeviceInfoUpload::onUpdateTimer()
{
    const QString id = softwareId();
    if (!isAgreeUploadInformation() || id.isEmpty())
        return;
    sendReport(kSoftwareUpdatePath, {{QStringLiteral("softwareId"), id}, {QStringLiteral("platform"), QStringLiteral("linux")}},
               false);
}

// Unlike update and stop, this report does not require a software id. The id is read at the call,
// so it is empty if the start report has not been answered by then.
void KXUserInfoAndDeviceInfoUpload::upLoadDeviceInfo(const Device &device)
{
    if (!isAgreeUploadInformation())
        return;
    const QJsonObject fields{{QStringLiteral("softwareId"), softwareId()},
                             {QStringLiteral("softwareName"), KXCoreConfiguration::getSoftwareName()},
                             {QStringLiteral("systemId"), systemId()},
                             {QStringLiteral("platform"), QStringLiteral("linux")},
                             {QStringLiteral("pidvid"), pidvid(device.vendorId, device.productId)},
                             {QStringLiteral("firmwareVersion"), device.firmwareVersion},
                             {QStringLiteral("name"), device.name},
                             {QStringLiteral("serialNumber"), device.serialNumber}};
    sendReport(kDeviceAddPath, fields, false);
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareQuit()
{
    // Stopped before anything else, even when no stop report follows, so that no further tick
    // queues an update.
    m_updateTimer.stop();
    // Reports still queued go first; they are bounded by their own time-outs.
    const QString id = softwareId();
    if (!isAgreeUploadInformation() || id.isEmpty())
        return;
    const QJsonObject fields{{QStringLiteral("softwareId"), id}, {QStringLiteral("platform"), QStringLiteral("linux")}};
    // Copied to a local so that the worker captures values only and does not touch this object. It
    // replaces the usual 15 seconds as the transfer's time limit.
    const int waitMs = m_quitWaitMs;
    // The worker's own time-out ends the transfer at the deadline, so joining it is bounded;
    // no event loop runs here, since the windows are being torn down.
    std::thread worker([fields, waitMs] {
        const HttpAnswer answer = postReport(kSoftwareQuitPath, fields, waitMs);
        if (!answer.ok())
            qWarning().noquote() << "Usage report of the stop not accepted:" << answer.describe();
    });
    // The join is required: destroying a std::thread that is still joinable ends the program.
    worker.join();
}
