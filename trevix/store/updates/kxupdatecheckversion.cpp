/*
 * Checks for newer firmware and runs the upgrader as a separate process. checkVersion() remembers
 * what is checked and starts the fetch; the fetch's signals, connected in the constructor, stop
 * the loading box, report through sigCheckFinished and show the outcome, and a Yes leads to
 * runUpgradeFirmware(). From there a non-null m_process marks a running upgrade, and both a failed
 * start and a finished process come to endUpgrade(), which releases the device.
 */
#include "store/updates/kxupdatecheckversion.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "store/loadingbox.h"
#include "store/updates/firmwareinformation.h"
#include "store/updates/updatedocumentfetch.h"
#include "store/updates/updaterfirmware.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QProcess>

namespace {

// Upgraders let go while they run: kept here to the program's end, never destroyed (a
// QProcess destroyed while running kills its process).
QList<QProcess *> &upgradersLetGo()
{
    static auto *const kept = new QList<QProcess *>;
    return *kept;
}

} // namespace

kxUpdateCheckVersion::kxUpdateCheckVersion(QObject *parent)
    : QObject(parent)
    , m_informationUrl(KXCoreConfiguration::getFirmwareInformationUrl())
    , m_workFolder(Utilities::getAppDataLocation() + QStringLiteral("/update"))
    , m_fetch(new UpdateDocumentFetch(this))
{
    connect(m_fetch, &UpdateDocumentFetch::sigFailed, this, [this](const QString &error) {
        // The loading box stays on top of other windows, so it goes before the message box opens.
        if (m_loading)
            m_loading->stop();
        emit sigCheckFinished(false);
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Error", QStringLiteral("错误")),
                                    LanguageUtilities::text("FirmwareCheckFailed", QStringLiteral("无法检查固件更新。")) + QStringLiteral("\n") + error);
    });
    connect(m_fetch, &UpdateDocumentFetch::sigFetched, this, [this](const QByteArray &document) {
        if (m_loading)
            m_loading->stop();
        const QString offered = FirmwareInformation::offeredVersion(FirmwareInformation::parse(document), m_checkedName,
                                                                    m_checkedVersion);
        LanguageUtilities *texts = LanguageUtilities::instance();
        if (!UpdaterFirmware::needToUpdateFirmware(offered, m_checkedVersion)) {
            emit sigCheckFinished(false);
            CustomMessageBox::showInformation(texts, nullptr, LanguageUtilities::text("Tips", QStringLiteral("提示")),
                                              LanguageUtilities::text("FirmwareIsLatest", QStringLiteral("当前固件已是最新版本。")));
            return;
        }
        // Emitted before the question, which waits for an answer, so listeners learn the result
        // without waiting for the user.
        emit sigCheckFinished(true);
        // The name is trimmed for display only; the upgrader gets m_upgraderName unchanged. One
        // arg() call with three strings fills all places in one pass, so a "%1" inside a name or
        // version is not replaced again.
        const QString question = LanguageUtilities::text("NewFirmwareAvailable", QStringLiteral("%1 有新固件 %2（当前 %3）。现在更新吗？"))
                                     .arg(m_checkedName.trimmed(), offered, m_checkedVersion);
        if (CustomMessageBox::showQuestion(texts, nullptr, LanguageUtilities::text("Tips", QStringLiteral("提示")), question)
            == QMessageBox::Yes)
            runUpgradeFirmware(m_upgraderName);
    });
}

kxUpdateCheckVersion::~kxUpdateCheckVersion()
{
    if (m_loading)
        m_loading->stop();
    // The upgrader goes on by itself: a QProcess destroyed while running would kill it in
    // the middle of writing firmware, so it is let go instead (the program is ending).
    if (m_process) {
        // Disconnecting keeps endUpgrade() from running on an object being destroyed; dropping the
        // parent keeps the QObject destructor from deleting the process as a child.
        m_process->disconnect(this);
        m_process->setParent(nullptr);
        upgradersLetGo().append(m_process);
        m_process = nullptr;
    }
    if (m_heldDevice)
        m_heldDevice->holdWrites(false);
}

QString kxUpdateCheckVersion::programPath()
{
    const QString configured = Utilities::settingsValue(QStringLiteral("Flashwright/Program")).toString();
    if (!configured.isEmpty())
        return configured;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Flashwright"));
}

void kxUpdateCheckVersion::checkVersion(const QString &devName, const QString &localVersion,
                                        const QString &upgraderName)
{
    if (m_fetch->isRunning())
        return;
    // The answer comes later, so the values are kept for its handler; the return above stops a
    // second call from changing them during a fetch.
    m_checkedName = devName;
    m_upgraderName = upgraderName;
    m_checkedVersion = localVersion;
    // The box deletes itself on closing, which sets the QPointer to null, so a later check makes a
    // new one.
    if (!m_loading)
        m_loading = new LoadingBox;
    m_loading->start();
    m_fetch->fetch(m_informationUrl, QDir(m_workFolder).filePath(QStringLiteral("firmware-check.json")));
}

void kxUpdateCheckVersion::runUpgradeFirmware(const QString &devName)
{
    if (m_process)
        return;
    const QString language = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID());
    m_process = new QProcess(this);
    m_process->setProgram(programPath());
    // A list, never a shell line: names such as "VarnokPro " keep their blank.
    m_process->setArguments({QStringLiteral("TrevixUpDate"), devName, language});
    // Nothing is read back, so nothing may fill a pipe and stall the upgrader.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess then emits no finished(). After a
        // crash it does, and the connection below ends the upgrade.
        if (error != QProcess::FailedToStart || !m_process)
            return;
        // Both texts are read before endUpgrade(), which sets m_process to null.
        const QString detail = m_process->errorString();
        const QString program = QDir::toNativeSeparators(m_process->program());
        endUpgrade();
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Error", QStringLiteral("错误")),
                                    LanguageUtilities::text("FirmwareToolNotStarted", QStringLiteral("无法启动固件升级工具。"))
                                        + QStringLiteral("\n%1\n%2").arg(program, detail));
    });
    connect(m_process, &QProcess::finished, this, [this] { endUpgrade(); });
    if (m_device) {
        // Kept apart from m_device, so that setDevice() during the upgrade cannot make
        // endUpgrade() release another device. The hold comes before start(), so that it is in
        // place when the upgrader begins.
        m_heldDevice = m_device;
        m_heldDevice->holdWrites(true);
    }
    m_process->start();
}

void kxUpdateCheckVersion::endUpgrade()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    // Cleared first, so that a repeated call returns at the top. The deletion is deferred because
    // this runs inside a signal of the process itself.
    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    if (m_heldDevice) {
        m_heldDevice->holdWrites(false);
        // The view writes its keys again from scratch (the upgrade may have cleared them).
        m_heldDevice->requestRedraw();
    }
    m_heldDevice = nullptr;
}
