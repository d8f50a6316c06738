/*
 * Runs firmware checks one after another from a queue. checkForUpdates and
 * MandatoryFirmwareUpgrade build a Request, enqueue filters it, and startNext makes it m_current
 * and fetches the document. onDocument or onFailed then either ends the request through endActive
 * or leaves it active with an offer on screen, which hideEvent ends once the window is hidden.
 * Both endings schedule startNext, so the queue keeps moving. m_active covers the whole life of a
 * request, and m_offerShown only the part where the user is being asked.
 */
#include "store/updates/updaterfirmware.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "os/screenfit.h"
#include "store/updates/firmwareinformation.h"
#include "store/updates/updatedocumentfetch.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int field(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index).trimmed().toInt() : 0;
}

} // namespace

// Identifies a device for the duplicate tests in enqueue. A mandatory request sets no ids, so its
// key ends in "|0|0".
QString UpdaterFirmware::Request::deviceKey() const
{
    return QStringLiteral("%1|%2|%3").arg(model).arg(vendorId).arg(productId);
}

bool UpdaterFirmware::needToUpdateFirmware(const QString &version, const QString &reference)
{
    if (version.isEmpty())
        return false;
    const QStringList mine = version.split(QLatin1Char('.'));
    const QStringList theirs = reference.split(QLatin1Char('.'));
    if (field(mine, 2) != field(theirs, 2))
        return field(mine, 2) > field(theirs, 2);
    return field(mine, 3) > field(theirs, 3);
}

UpdaterFirmware::UpdaterFirmware(QWidget *parent)
    : QWidget(parent)
    , m_informationUrl(KXCoreConfiguration::getFirmwareInformationUrl())
    , m_workFolder(Utilities::getAppDataLocation() + QStringLiteral("/update"))
    , m_fetch(new UpdateDocumentFetch(this))
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("UpdaterFirmware"));
    setWindowTitle(LanguageUtilities::text("FirmwareUpdate", QStringLiteral("固件更新")));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("UpdaterFirmwareText"));
    m_text->setWordWrap(true);
    m_upgrade = new QPushButton(LanguageUtilities::text("UpdateFirmware", QStringLiteral("更新固件")), this);
    m_upgrade->setObjectName(QStringLiteral("UpdaterFirmwareUpgrade"));
    m_later = new QPushButton(LanguageUtilities::text("RemindMeLater", QStringLiteral("稍后提醒")), this);
    m_later->setObjectName(QStringLiteral("UpdaterFirmwareLater"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_later);
    buttons->addWidget(m_upgrade);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(460, 180);
    ScreenFit::limitToScreen(this);

    connect(m_fetch, &UpdateDocumentFetch::sigFetched, this, &UpdaterFirmware::onDocument);
    connect(m_fetch, &UpdateDocumentFetch::sigFailed, this, &UpdaterFirmware::onFailed);
    connect(m_upgrade, &QPushButton::clicked, this, [this] {
        // Without an open offer m_current may be idle or still being checked, so a click must not
        // start an upgrade.
        if (!m_offerShown)
            return;
        // Copied because hide() ends the request through hideEvent, after which startNext may
        // replace m_current while a slot still uses the name.
        const QString name = m_current.upgraderName;
        hide();
        emit sigStartTheFirmwareUpgrade(name);
    });
    // Hiding is the whole answer: hideEvent ends the request and moves the queue on.
    connect(m_later, &QPushButton::clicked, this, &QWidget::hide);
}

// False while an offer waits for its answer, although the request is still active and holds back
// the queue.
bool UpdaterFirmware::isChecking() const { return m_active && !m_offerShown; }

void UpdaterFirmware::checkForUpdates(bool background, int mode, const QString &modelKey,
                                      const QString &firmwareVersion, int vendorId, int productId)
{
    Request request;
    // Both conditions are needed: a background check stays silent even with mode 1.
    request.userAsked = !background && mode == 1;
    request.model = modelKey;
    request.toolName = KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey);
    request.upgraderName = KXCoreConfiguration::firmwareUpgraderName(modelKey);
    request.version = firmwareVersion;
    request.vendorId = vendorId;
    request.productId = productId;
    enqueue(request);
}

void UpdaterFirmware::MandatoryFirmwareUpgrade(const QString &modelKey, const QString &firmwareVersion)
{
    Request request;
    // userAsked stays false, so a failure of this request shows no message; listeners only get
    // sigCheckFinished.
    request.mandatory = true;
    request.model = modelKey;
    request.toolName = KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey);
    request.upgraderName = KXCoreConfiguration::firmwareUpgraderName(modelKey);
    request.version = firmwareVersion;
    enqueue(request);
}

void UpdaterFirmware::enqueue(Request request)
{
    // A model the upgrader refuses is never offered an update it could not take; asked for,
    // the user is told so.
    if (!KXCoreConfiguration::canUpgradeFirmwareHere(request.model)) {
        if (request.userAsked)
            tell("FirmwareNotUpdatableHere", QStringLiteral("此型号的固件无法在此更新。"), QString(), false);
        return;
    }
    const QString key = request.deviceKey();
    // The active request counts until its offer is answered, so a device that connects again under
    // an open offer is not queued twice. This holds for requests by the user as well.
    if (m_active && m_current.deviceKey() == key)
        return;
    for (const Request &waiting : std::as_const(m_waiting)) {
        if (waiting.deviceKey() == key)
            return;
    }
    // Checks the user asks for and mandatory ones neither consult this set nor enter it. The key
    // is stored when the check is queued, not when it succeeds, so a failed background check is
    // not repeated in the same run.
    if (!request.userAsked && !request.mandatory) {
        if (m_checkedInBackground.contains(key))
            return;
        m_checkedInBackground.insert(key);
    }
    m_waiting.append(request);
    if (!m_active)
        startNext();
}

void UpdaterFirmware::startNext()
{
    // enqueue may start a request before a scheduled call arrives here; the late call then finds
    // m_active set and leaves the running request alone.
    if (m_active || m_waiting.isEmpty())
        return;
    m_current = m_waiting.takeFirst();
    m_active = true;
    // Clears what the previous device left behind, so offeredVersion() does not report its version
    // for this one.
    m_offerShown = false;
    m_offeredVersion.clear();
    m_fetch->fetch(m_informationUrl, QDir(m_workFolder).filePath(QStringLiteral("firmware-information.json")));
}

void UpdaterFirmware::onFailed(const QString &error)
{
    // Read before endActive, whose signal may lead a listener to queue a check that replaces
    // m_current at once.
    const bool userAsked = m_current.userAsked;
    endActive(false);
    if (userAsked)
        tell("FirmwareCheckFailed", QStringLiteral("无法检查固件更新。"), error, true);
}

void UpdaterFirmware::onDocument(const QByteArray &document)
{
    const QJsonObject json = FirmwareInformation::parse(document);
    // An empty JSON object ends here as well and is treated as a failure.
    if (json.isEmpty()) {
        onFailed(LanguageUtilities::text("FirmwareInfoNotObject", QStringLiteral("The firmware information is not a JSON object.")));
        return;
    }
    // No version is compared on this path: being listed is enough to start the upgrade. Both
    // values are taken before endActive because m_current may change during it.
    if (m_current.mandatory) {
        const bool listed = FirmwareInformation::hasDevice(json, m_current.toolName);
        const QString name = m_current.upgraderName;
        endActive(false);
        if (listed)
            emit sigStartTheFirmwareUpgrade(name);
        return;
    }
    const QString offered = FirmwareInformation::offeredVersion(json, m_current.toolName, m_current.version);
    // An empty version means no offer and is let through; needToUpdateFirmware answers false for
    // it, so the user hears that the firmware is the latest.
    if (!offered.isEmpty() && !FirmwareInformation::isPlainVersion(offered)) {
        onFailed(LanguageUtilities::text("FirmwareInfoBadVersion", QStringLiteral("The firmware information names a version that is not a plain version text.")));
        return;
    }
    if (!needToUpdateFirmware(offered, m_current.version)) {
        const bool userAsked = m_current.userAsked;
        endActive(false);
        if (userAsked)
            tell("FirmwareIsLatest", QStringLiteral("当前固件已是最新版本。"), QString(), false);
        return;
    }
    m_offeredVersion = offered;
    // The request stays active from here on, so waiting devices cannot take over the window before
    // this offer is answered.
    m_offerShown = true;
    m_text->setText(ScreenFit::displayText(
        LanguageUtilities::text("NewFirmwareAvailable", QStringLiteral("%1 有新固件 %2（当前 %3）。现在更新吗？"))
            .arg(m_current.toolName.trimmed(), offered, m_current.version)));
    ScreenFit::limitToScreen(this);
    show();
    raise();
    activateWindow();
    // Sent without endActive, which would clear the offer and start the next check; hideEvent does
    // that part later and sends no second signal.
    emit sigCheckFinished(m_current.model, true);
}

void UpdaterFirmware::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding the window while a document is still being fetched must not end that check, so only
    // an open offer counts as answered.
    if (m_active && m_offerShown) {
        m_active = false;
        m_offerShown = false;
        // The next device's check begins once this answer has been handled.
        QTimer::singleShot(0, this, &UpdaterFirmware::startNext);
    }
}

void UpdaterFirmware::endActive(bool offered)
{
    // Copied because m_active is cleared before the signal: a slot may queue a check that starts
    // at once and overwrites m_current while other slots still read the model.
    const QString model = m_current.model;
    m_active = false;
    m_offerShown = false;
    emit sigCheckFinished(model, offered);
    // Started from the event loop, so the next request does not begin nested inside the handler
    // that is ending this one.
    QTimer::singleShot(0, this, &UpdaterFirmware::startNext);
}

void UpdaterFirmware::tell(const char *key, const QString &defaultText, const QString &detail, bool error)
{
    QString text = LanguageUtilities::text(key, defaultText);
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    LanguageUtilities *texts = LanguageUtilities::instance();
    if (error)
        CustomMessageBox::showError(texts, this, LanguageUtilities::text("Error", QStringLiteral("错误")), text);
    else
        CustomMessageBox::showInformation(texts, this, LanguageUtilities::text("Tips", QStringLiteral("提示")), text);
}
