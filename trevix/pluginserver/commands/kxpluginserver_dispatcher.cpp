// The command dispatcher: every frame from every socket, parsed and turned into a signal.
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>
#include <QtDebug>

#include "common/translatedfilecodes.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/commands/plugincommand.h"
#include "pluginserver/commands/pluginsendercheck.h"
#include "pluginserver/plugincontextlookup.h"

// Turns each text frame from a socket into a PluginCommand and routes it by event name, mostly by
// emitting a signal that other code acts on. onTextMessageReceived charges the frame to the
// socket's budget, parse splits it into fields, and dispatch looks up the sender's record before
// it picks a branch. Commands about a placed key go through the owned check, while hosted pages,
// registrations and file or web commands have conditions of their own. Parsing reports no error:
// text that is not a JSON object leaves the event empty, and dispatch drops it without a reply.
PluginCommand PluginCommand::parse(const QPointer<QWebSocket> &sender, const QString &text)
{
    PluginCommand command;
    command.sender = sender;
    // The raw text is kept because sendToPropertyInspector, sendToPlugin and
    // getDetectedSensorsData pass the frame on as it came, including fields that are not split out
    // here.
    command.text = text;
    // Broken JSON and a top-level array such as [1,2] both give an empty object here, so every
    // field below then reads as empty.
    command.frame = QJsonDocument::fromJson(text.toUtf8()).object();
    command.action = command.frame.value(QStringLiteral("action")).toString();
    command.event = command.frame.value(QStringLiteral("event")).toString();
    command.context = command.frame.value(QStringLiteral("context")).toString();
    command.device = command.frame.value(QStringLiteral("device")).toString();
    command.payload = command.frame.value(QStringLiteral("payload")).toObject();
    return command;
}

namespace {
// Names of events the host sends; a socket that sends one back gets no reaction.
const QSet<QString> &hostEventNames()
{
    // Built once, on the first call, and matched case-sensitively. A name that is both a request
    // and its reply, such as getScreenshot or getSystemAudioVolume, must stay out of this set:
    // dispatch tests it first and would drop the plug-in's request.
    static const QSet<QString> names{
        QStringLiteral("keyDown"), QStringLiteral("keyUp"), QStringLiteral("willAppear"),
        QStringLiteral("willDisappear"), QStringLiteral("deviceDidConnect"), QStringLiteral("deviceDidDisconnect"),
        QStringLiteral("applicationDidLaunch"), QStringLiteral("applicationDidTerminate"),
        QStringLiteral("systemDidWakeUp"), QStringLiteral("titleParametersDidChange"),
        QStringLiteral("didReceiveSettings"), QStringLiteral("didReceiveGlobalSettings"),
        QStringLiteral("propertyInspectorDidAppear"), QStringLiteral("propertyInspectorDidDisappear"),
        QStringLiteral("dialDown"), QStringLiteral("dialUp"), QStringLiteral("dialRotate"),
        QStringLiteral("touchTap")};
    return names;
}

// Nothing is converted: a missing key, or a value that is not a JSON string (the number 5, say),
// gives an empty string.
QString payloadString(const PluginCommand &command, const char *key)
{
    return command.payload.value(QLatin1String(key)).toString();
}

// The fallback also covers values of the wrong kind: with fallback 0, both the text "2" and the
// number 1.5 give 0. Negative numbers pass through, so a caller that needs a lower bound has to
// clamp, as switchToProfile does for its page.
int payloadInt(const PluginCommand &command, const char *key, int fallback)
{
    return command.payload.value(QLatin1String(key)).toInt(fallback);
}

// New settings replace the stored ones whole: a payload that is no JSON object (missing, an
// array, a text) would read as empty and wipe them, so it is refused and the settings stay.
bool hasSettingsObject(const PluginCommand &command)
{
    // The frame is asked again because command.payload is an empty object both for a missing
    // payload and for an explicit {}. The explicit {} passes, so a plug-in can still clear its
    // settings on purpose.
    if (command.frame.value(QStringLiteral("payload")).isObject())
        return true;
    qWarning().noquote() << command.event << "for" << command.context
                         << "refused: its payload is not a JSON object; the settings stay as they were";
    return false;
}
} // namespace

void KXPluginServer::onTextMessageReceived(const QPointer<QWebSocket> &socket, const QString &message)
{
    // The budget comes before the parsing, so a frame over it costs no JSON work. The size counts
    // UTF-16 units of the decoded text, not bytes on the wire.
    if (!takeFromBudget(socket, message.size()))
        return;
    dispatch(PluginCommand::parse(socket, message));
}

namespace {
// A line of exactly kMaxLogLine characters stays whole. A longer one keeps its first kMaxLogLine
// characters plus a note with the original length, so the result is slightly longer than the
// limit.
QString cutLogLine(const QString &line)
{
    if (line.size() <= KXPluginServer::kMaxLogLine)
        return line;
    return line.left(KXPluginServer::kMaxLogLine) + QStringLiteral(" [cut: %1 characters]").arg(line.size());
}

// These two events are the only ones that dispatch accepts from a local page whose socket has no
// record yet.
bool isRegistration(const QString &event)
{
    return event == QLatin1String("registerPlugin") || event == QLatin1String("registerPropertyInspector");
}
} // namespace

// Goes from the least known sender to the best known: no record, then a plug-in by name, then an
// inspector by the folder of the plug-in it belongs to, and by its bare id when that folder can't
// be found.
QString KXPluginServer::logSenderName(const PluginCode &sender) const
{
    if (sender.pluginUUID.isEmpty())
        return QStringLiteral("Unregistered plug-in socket");
    if (!sender.isPropertyInspector)
        return QStringLiteral("Plug-in %1").arg(sender.pluginName);
    // inspectedPluginName uses the manager without a null test, so the test is made here. It also
    // gives an empty name for an inspector that is not the one shown now.
    const QString folder = KXPluginManager::instance() ? inspectedPluginName(sender.pluginUUID) : QString();
    if (!folder.isEmpty())
        return QStringLiteral("Inspector of plug-in %1").arg(folder);
    return QStringLiteral("Inspector %1").arg(sender.pluginUUID);
}

// The sender's record is looked up once, and the branches compare the event name exactly. A branch
// whose check fails simply ends, so the sender can't tell a refusal from an unknown event.
void KXPluginServer::dispatch(const PluginCommand &command)
{
    const QString &event = command.event;
    if (event.isEmpty() || hostEventNames().contains(event))
        return;

    KXPluginManager *manager = KXPluginManager::instance();
    // Without a manager an empty record stands in, so the sender counts as unregistered in the
    // tests below.
    const PluginCode sender = manager ? manager->getPluginCode(command.sender) : PluginCode();
    // Local pages (and sandboxed frames of any page, which send "null") are let in for HTML
    // plug-ins and inspectors: until such a socket registers, it may do nothing else.
    if (sender.pluginUUID.isEmpty() && command.sender && isLocalPageOrigin(command.sender->origin())
        && !isHostedPage(command.sender) && !isRegistration(event))
        return;
    // Evaluated only in the branches that call it. True is passed for getGlobalSettings,
    // setGlobalSettings and switchToProfile, where the context may be the sender's own
    // registration id instead of a key's context.
    const auto owned = [&](bool ownIdAllowed) {
        return PluginSenderCheck::mayNameContext(sender, command.context, ownIdAllowed, m_contextLookup);
    };
    const QString &context = command.context;

    if (event == QLatin1String("setTitle")) {
        // A missing target becomes 0 but a missing state becomes -1, so the receiver can tell "no
        // state given" from state 0. setImage does the same.
        if (owned(false))
            emit sigSetTitle(context, payloadString(command, "title"), payloadInt(command, "target", 0),
                             payloadInt(command, "state", -1));
    } else if (event == QLatin1String("setAcImgTop")) {
        if (owned(false))
            emit sigShowAcTop(context, payloadString(command, "image"));
    } else if (event == QLatin1String("setImage")) {
        if (owned(false))
            emit sigSetImage(context, payloadString(command, "image"), payloadInt(command, "target", 0),
                             payloadInt(command, "state", -1));
    } else if (event == QLatin1String("showAlert")) {
        if (owned(false))
            emit sigShowAlert(context);
    } else if (event == QLatin1String("showOk")) {
        if (owned(false))
            emit sigShowOk(context);
    } else if (event == QLatin1String("getSettings")) {
        if (owned(false))
            emit sigGetSettings(context);
    } else if (event == QLatin1String("exitFullScreen")) {
        if (owned(false))
            emit sigExitAcTop(context);
    } else if (event == QLatin1String("setSettings")) {
        // Ownership is tested first, so the warning about a bad payload is logged only for senders
        // that may name this context.
        if (owned(false) && hasSettingsObject(command))
            emit sigSetSettings(context, command.payload);
    } else if (event == QLatin1String("getGlobalSettings")) {
        if (owned(true))
            emit sigGetGlobalSettings(context);
    } else if (event == QLatin1String("setGlobalSettings")) {
        if (owned(true) && hasSettingsObject(command))
            emit sigSetGlobalSettings(context, command.payload);
    } else if (event == QLatin1String("setState")) {
        // Here a missing state means state 0, unlike the -1 that setTitle and setImage pass on.
        if (owned(false))
            emit sigSetState(context, payloadInt(command, "state", 0));
    } else if (event == QLatin1String("switchToProfile")) {
        // A plug-in may switch scenes in its own name as well as for one of its keys.
        if (owned(true))
            emit sigSwitchToProfile(context, command.action, command.device, payloadString(command, "profile"),
                                    qMax(0, payloadInt(command, "page", 0)));
    } else if (event == QLatin1String("onSwitchToFolderProfile")) {
        if (owned(false))
            emit sigSwitchFolderProfile(context, command.action, command.device,
                                        command.payload.value(QStringLiteral("settings")).toObject());
    } else if (event == QLatin1String("onSwitchFromFolderProfile")) {
        if (owned(false))
            emit sigSwitchFromFolderProfile(context, command.action, command.device);
    } else if (event == QLatin1String("openTouchbarSecondaryMenu")) {
        // A missing or mistyped "actions" value still emits the signal, with an empty array.
        if (owned(false))
            emit sigTouchbarTofolder(context, command.action, command.device,
                                     command.payload.value(QStringLiteral("actions")).toArray());
    } else if (event == QLatin1String("exitTouchbarSecondaryMenu")) {
        if (owned(false))
            emit sigTouchbarFormfolder(context, command.action, command.device);
    } else if (event == QLatin1String("enterGatheringEvent")) {
        if (owned(false))
            emit sigTouchbarEnterGatheringEvent(context, command.action, command.device);
    } else if (event == QLatin1String("sendToPropertyInspector")) {
        if (owned(false))
            emit sigSendToPropertyInspector(context, command.text, command.action);
    } else if (event == QLatin1String("sendToPlugin")) {
        // The receiver gets the untouched frame as well as the parsed payload, so it can forward
        // the one and read the other.
        if (owned(false))
            emit sigSendToPlugin(context, command.text, command.action, command.payload);
    } else if (event == QLatin1String("sendToDevice")) {
        if (owned(false))
            emit sigSendToDevice(context, command.action, command.payload);
    } else if (event == QLatin1String("webSendToDevice")) {
        // Raw bytes to a device: only Trevix's own keyboard pages may write them.
        if (isHostedPage(command.sender))
            emit sigWebSendToDevice(context, command.action, command.payload, command.sender);
    } else if (event == QLatin1String("webConnectDevice")) {
        if (!isHostedPage(command.sender))
            return;
        // Holds one page only: a later webConnectDevice from another hosted page takes the place
        // of the earlier socket.
        m_webPageSocket = command.sender;
        emit sigWebPageConnected(command.sender);
        onKeyBoardDeviceConnect(-1, -1);
        // The page speaks the language the interface is in.
        onKeyBoardDeviceLanguage(TranslatedFileCodes::ofInterface(), command.sender);
        const QString deviceUUID = payloadString(command, "deviceUUID");
        const QString serialNumber = payloadString(command, "serialNumber");
        // A page may connect without naming a device. It then gets the steps above but no device
        // connection, which needs both ids.
        if (!deviceUUID.isEmpty() && !serialNumber.isEmpty())
            emit sigWebConnectDevice(command.sender, deviceUUID, serialNumber);
    } else if (event == QLatin1String("downUrlFile")) {
        // There is no owned check here because the frame names no key; downloadUrlFile tests the
        // sender itself, as do saveJson and openUrl.
        downloadUrlFile(command);
    } else if (event == QLatin1String("webSaveJson")) {
        saveJson(command);
    } else if (event == QLatin1String("registerWebRequiredCommand")) {
        if (isHostedPage(command.sender))
            emit sigRegisterWebRequiredCommand(command.frame.value(QStringLiteral("command")).toString(), command.sender);
    } else if (event == QLatin1String("openUrl")) {
        openUrl(command);
    } else if (event == QLatin1String("logMessage") || event == QLatin1String("setText")) {
        // Both events read the payload's "message" field. The cut comes before both uses, so the
        // log and the receivers of sigPrintLog get the same bounded line.
        const QString message = cutLogLine(payloadString(command, "message"));
        // The program's log names who wrote the line: a plug-in or the inspector page of one.
        qInfo().noquote() << logSenderName(sender) + QStringLiteral(":") << message;
        emit sigPrintLog(message);
    } else if (event == QLatin1String("setBackground")) {
        handleSetBackground(command.sender, command.device, payloadString(command, "image"),
                            command.payload.value(QStringLiteral("clearIcon")).toBool(false));
    } else if (event == QLatin1String("stopBackground")) {
        handleStopBackground(command.sender, command.device,
                             command.payload.value(QStringLiteral("clearIcon")).toBool(false));
    } else if (event == QLatin1String("registrationScreenSaverEvent")) {
        // Only a started plug-in, only for one of its own placed actions.
        if (isStartedPlugin(sender) && owned(false)
            && (command.action.isEmpty() || !m_contextLookup
                || m_contextLookup->actionUUIDOfContext(context) == command.action))
            handleRegistrationScreenSaver(command.sender, command.device, command.action, context);
    } else if (event == QLatin1String("getUserInfo")) {
        // A started plug-in qualifies at any time once registered, an inspector only while it is
        // the one shown. sendUserInfo applies its own, narrower test before it answers.
        const bool startedPlugin = !sender.isPropertyInspector && !sender.pluginName.isEmpty();
        if (!sender.pluginUUID.isEmpty() && (startedPlugin || isShownInspector(sender)))
            emit sigGetUserInfo(command.sender);
    } else if (event == QLatin1String("getScreenshot")) {
        // A request made during sleep is dropped, not queued, so the plug-in has to ask again
        // after the wake-up.
        if (!m_sleeping)
            emit sigGetScreenshot(command.sender);
    } else if (event == QLatin1String("startAudioCapture")) {
        if (!m_sleeping)
            emit sigStartAudioCapture();
    } else if (event == QLatin1String("stopAudioCapture")) {
        if (!m_sleeping)
            emit sigStopAudioCapture();
    } else if (event == QLatin1String("getSystemAudioVolume")) {
        if (!m_sleeping)
            emit sigGetSystemAudioVolume(command.sender);
    } else if (event == QLatin1String("registerPlugin")) {
        // The flag tells registerSender which kind of record to make. No owned check is possible,
        // since the socket normally has no record until this call succeeds.
        registerSender(command, false);
    } else if (event == QLatin1String("registerPropertyInspector")) {
        registerSender(command, true);
    } else if (event == QLatin1String("getDetectedSensorsData")) {
        emit sigGetDetectedSensorsData(command.text);
    } else if (event == QLatin1String("setRGB")) {
        if (owned(false))
            emit sigSetRGB(context, command.action, command.payload);
    } else if (event == QLatin1String("triggerKey")) {
        if (owned(false))
            emit sigPluginTriggerKey(context, command.action, command.payload);
    }
    // "setFeedback" and every other name: ignored, nothing sent back.
}

// Needs the lookup: without one, no inspector counts as shown. Two empty ids would compare equal,
// which is why dispatch tests pluginUUID for emptiness first.
bool KXPluginServer::isShownInspector(const PluginCode &sender) const
{
    return sender.isPropertyInspector && m_contextLookup
           && sender.pluginUUID == m_contextLookup->shownInspectorRegistrationId();
}
