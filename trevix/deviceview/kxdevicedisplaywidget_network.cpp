// The line protocol to the network client a view serves: one compact JSON object per line.
// The socket is the TCP server's and is guarded: once the server deleted it, nothing is
// written.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

void KXDeviceDisplayWidget::onTcpClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid,
                                                 const QString &deviceId)
{
    d->m_tcpClient = socket;
    d->m_tcpClientVid = vid;
    d->m_tcpClientPid = pid;
    d->m_tcpClientDeviceId = deviceId;
    sendDataToTcpClient(QJsonDocument(QJsonObject{{"event", "passHello"}}).toJson(QJsonDocument::Compact));
    refreshDisplay();
}

void KXDeviceDisplayWidget::onTcpClientDisconnected()
{
    d->m_tcpClient = nullptr;
}

QTcpSocket *KXDeviceDisplayWidget::getCurrentTcpClient() const
{
    return d->m_tcpClient.data();
}

void KXDeviceDisplayWidget::sendDataToTcpClient(const QByteArray &message)
{
    if (!d->m_tcpClient)
        return;
    d->m_tcpClient->write(message + '\n');
    d->m_tcpClient->flush();
}

void KXDeviceDisplayWidget::onSetImage(const QString &actionID, int actionLocation, int column, int row,
                                       const QByteArray &base64ImageData)
{
    Q_UNUSED(column)
    Q_UNUSED(row)
    const QJsonObject payload{{"actionLocation", actionLocation}, {"image", QString::fromUtf8(base64ImageData)}};
    sendDataToTcpClient(QJsonDocument(QJsonObject{{"event", "setImage"}, {"context", actionID}, {"payload", payload}})
                            .toJson(QJsonDocument::Compact));
}

void KXDeviceDisplayWidget::onRefrushDisplay()
{
    sendDataToTcpClient(QJsonDocument(QJsonObject{{"event", "refreshDisplay"}}).toJson(QJsonDocument::Compact));
}
