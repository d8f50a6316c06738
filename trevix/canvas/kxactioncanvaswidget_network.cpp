// Network devices: admission of a client of the TCP server against the device list, its
// hand-over to the view of its model, and its key and dial lines to that view's keys.
#include "canvas/kxactioncanvaswidget_p.h"

#include "canvas/networkdevicelist.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "keys/deviceviewkey.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/hardwareeventkey.h"
#include "kxlibrary/custommessagebox.h"

#include "kxlibrary/kxtcpserver.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtDebug>

namespace {

// Leads a TCP client from its connection to a view and then uses the socket itself as the lookup
// key. A client is first checked against the fetched list, then confirmed, then given to a view of
// its model by admitNetworkClient. Later events find that view through viewOfTcpClient and the key
// through keyOfTcpClient, so input from a socket that no view holds as its current client reaches
// no key and is dropped. Admission spans a fetch and possibly a question to the user, and the
// socket can disappear during either.
const QString kConfirmedDevicesKey = QStringLiteral("Network/ConfirmedDeviceIds");

// Reads hexadecimal text and gives 0 for whatever does not fit a non-negative int. "1a2b" becomes
// 6699; "80000000" is one above the limit and becomes 0, as does text that is no number. Parsing
// into 64 bits first lets the range test see the true value.
int hexValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 16);
    return ok && value >= 0 && value <= 0x7fffffff ? int(value) : 0;
}

} // namespace

void KXActionCanvasWidget::setNetworkDeviceListSource(std::shared_ptr<NetworkDeviceListSource> source)
{
    // A source set before the first client connects is the one used; otherwise
    // onTcpClientConnected creates the HTTPS one and keeps it for later clients.
    d->m_networkDeviceList = std::move(source);
}

void KXActionCanvasWidget::onTcpClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid,
                                                const QString &deviceId)
{
    if (!socket)
        return;
    if (!d->m_networkDeviceList)
        d->m_networkDeviceList = std::make_shared<HttpsNetworkDeviceListSource>();
    // Fetched without blocking the GUI thread; the client may go meanwhile.
    QPointer<QTcpSocket> client = socket;
    // The callback holds the socket as a QPointer, so a client deleted during the fetch reads as
    // null, and the state test catches one that still exists but has disconnected.
    d->m_networkDeviceList->fetch(this, [this, client, vid, pid, deviceId](const QByteArray &body) {
        if (!client || client->state() != QAbstractSocket::ConnectedState)
            return;
        if (!NetworkDeviceListSource::isListed(body, vid, pid, deviceId) || !confirmRemoteClient(client, deviceId)) {
            client->close();
            return;
        }
        admitNetworkClient(client, vid, pid, deviceId);
    });
}

// Returns true for a client on this computer, for a device id already confirmed, or after a yes
// from the user. A refusal is not stored, so the same device brings up the question again when it
// next connects.
bool KXActionCanvasWidget::confirmRemoteClient(const QPointer<QTcpSocket> &client, const QString &deviceId)
{
    if (client->peerAddress().isLoopback())
        return true;
    // A client on another computer runs the user's actions: the user says yes once per device.
    QStringList confirmed = Utilities::settingsValue(kConfirmedDevicesKey, QStringList()).toStringList();
    if (confirmed.contains(deviceId))
        return true;
    // The address is read before the question is shown, while the socket is known to exist.
    const QString host = client->peerAddress().toString();
    const bool yes = CustomMessageBox::showQuestion(LanguageUtilities::instance(), this, QStringLiteral("Network device"),
                                                    QStringLiteral("Allow the device %1 at %2 to use Trevix?")
                                                        .arg(deviceId, host))
                     == QMessageBox::Yes;
    // The question box runs its own event loop, in which the socket may close or be deleted, so a
    // yes counts just for a client that is still connected. A yes that comes too late is not
    // stored either.
    if (!yes || !client || client->state() != QAbstractSocket::ConnectedState)
        return false;
    confirmed.append(deviceId);
    Utilities::setSettingsValue(kConfirmedDevicesKey, confirmed);
    return true;
}

void KXActionCanvasWidget::admitNetworkClient(QTcpSocket *client, const QString &vid, const QString &pid,
                                              const QString &deviceId)
{
    // The ids arrive as hexadecimal text, and an unreadable one is looked up as 0.
    const QString model = KXCoreConfiguration::getDeviceByVidPid(hexValue(vid), hexValue(pid));
    KXDeviceDisplayWidget *view = nullptr;
    for (const QPointer<KXDeviceDisplayWidget> &candidate : getDeviceWidgetList()) {
        // The first view of the model is taken, whatever its serial number; a new one is made when
        // there is none.
        if (candidate && candidate->getCurrentDeviceUUID() == model) {
            view = candidate;
            break;
        }
    }
    if (view) {
        view->onTcpClientConnected(client, vid, pid, deviceId);
        return;
    }
    view = createDeviceWidget(model, QString());
    if (!view) {
        // No view would serve it: left open, the device would wait for a greeting that never
        // comes. The closed connection tells it, and the log says why.
        qWarning().noquote() << QStringLiteral("Network device %1 (VID %2, PID %3) is listed, but %4 has no view for its "
                                               "model %5: its connection is closed.")
                                    .arg(deviceId, vid, pid, KXCoreConfiguration::getSoftwareName(), model);
        client->close();
        return;
    }
    view->onTcpClientConnected(client, vid, pid, deviceId);
    // The stored current device is a model key: compared with the model's, not the device id.
    if (Utilities::getCurrentDevice() != model)
        view->hide();
}

// Returns null for a null socket. Without that test, null would equal the client of a view that
// has none and pick that view by mistake.
KXDeviceDisplayWidget *KXActionCanvasWidget::viewOfTcpClient(QTcpSocket *socket) const
{
    if (!socket)
        return nullptr;
    for (const QPointer<KXDeviceDisplayWidget> &view : getDeviceWidgetList()) {
        if (view && view->getCurrentTcpClient() == socket)
            return view;
    }
    return nullptr;
}

void KXActionCanvasWidget::onTcpClientDisconnected(QTcpSocket *socket)
{
    if (KXDeviceDisplayWidget *view = viewOfTcpClient(socket))
        view->onTcpClientDisconnected();
}

HardwareEventKey *KXActionCanvasWidget::keyOfTcpClient(QTcpSocket *socket, int location) const
{
    KXDeviceDisplayWidget *view = viewOfTcpClient(socket);
    if (!view)
        return nullptr;
    for (DeviceViewKey *key : view->deviceViewKeys()) {
        // Locations are taken as unique within a view: the first key at the location ends the
        // search, and the cast gives null if that key is no HardwareEventKey.
        if (key && key->getLocation() == location)
            return dynamic_cast<HardwareEventKey *>(key);
    }
    return nullptr;
}

namespace {

QString networkKeyEventId(const QTcpSocket *socket, int location)
{
    // The socket's address keeps two clients apart when both press location 5. The state is left
    // out on purpose: a press and its release must give the same id to be paired.
    return QStringLiteral("network:%1:%2").arg(quintptr(socket)).arg(location);
}

} // namespace

void KXActionCanvasWidget::handleTcpClientKeyEvents(QTcpSocket *socket, int location, int state)
{
    HardwareEventKey *key = keyOfTcpClient(socket, location);
    // The key is looked up first, so an event without a key never reaches admitWhileHeld.
    if (!key || !admitWhileHeld(networkKeyEventId(socket, location), state))
        return;
    // State 1 is a press and 0 a release; the pressed or released picture is sent before the
    // action runs. Another value has no second half to wait for, so performAction runs the action
    // in one go.
    if (state == 1) {
        key->onKeyDown(true);
        key->sendThisPixmap();
        key->performActionKeyDown();
    } else if (state == 0) {
        key->onKeyDown(false);
        key->sendThisPixmap();
        key->performActionKeyUp();
    } else {
        key->performAction(true, true, 50, QString(), -1);
    }
}

void KXActionCanvasWidget::handleTcpClientDialEvents(QTcpSocket *socket, int location, int kind, bool pressed)
{
    // Dial events are dropped outright while input is held: unlike key presses, they are not
    // tracked for a later release.
    if (d->m_inputHeld)
        return;
    if (HardwareEventKey *key = keyOfTcpClient(socket, location))
        key->performActionKnob(kind, pressed, QString());
}

// To be called once per server, since a second call would double the connections and run each key
// action twice.
void KXActionCanvasWidget::attachTcpServer(KXTcpServer *server)
{
    if (!server)
        return;
    connect(server, &KXTcpServer::sigClientConnected, this, &KXActionCanvasWidget::onTcpClientConnected);
    connect(server, &KXTcpServer::sigClientDisconnected, this, &KXActionCanvasWidget::onTcpClientDisconnected);
    // Key-down and key-up share one slot, which goes by the state argument and not by the signal
    // that brought it.
    connect(server, &KXTcpServer::sigClientKeyDown, this, &KXActionCanvasWidget::handleTcpClientKeyEvents);
    connect(server, &KXTcpServer::sigClientKeyUp, this, &KXActionCanvasWidget::handleTcpClientKeyEvents);
    // A dial press is passed on as kind 0, while a turn is kind 1 for direction 1 and kind 2 for
    // direction -1. Other directions are ignored.
    connect(server, &KXTcpServer::sigClientDialPressed, this,
            [this](QTcpSocket *socket, int location, int) { handleTcpClientDialEvents(socket, location, 0, false); });
    connect(server, &KXTcpServer::sigClientDialRotate, this,
            [this](QTcpSocket *socket, int location, int direction, bool pressed) {
                // The device says whether its knob was held down while it turned.
                if (direction == 1 || direction == -1)
                    handleTcpClientDialEvents(socket, location, direction == 1 ? 1 : 2, pressed);
            });
    // Its refusals, floods and drops go to the log file and the log window like the canvas's own.
    connect(server, &KXTcpServer::sigPrintLog, this, &KXActionCanvasWidget::logText);
}
