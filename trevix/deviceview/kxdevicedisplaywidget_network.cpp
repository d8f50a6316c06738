// The line protocol to the network client a view serves: one compact JSON object per line.
// The socket is the TCP server's and is guarded: once the server deleted it, nothing is
// written.
#include "deviceview/kxdevicedisplaywidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

void KXDeviceDisplayWidget::onTcpClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid,
                                                 const QString &deviceId)
{
    m_tcpClient = socket;
    m_tcpClientVid = vid;
    m_tcpClientPid = pid;
    m_tcpClientDeviceId = deviceId;
    sendDataToTcpClient(QJsonDocument(QJsonObject{{"event", "passHello"}}).toJson(QJsonDocument::Compact));
    refreshDisplay();
}

void KXDeviceDisplayWidget::onTcpClientDisconnected()
{
    m_tcpClient = nullptr;
}

QTcpSocket *KXDeviceDisplayWidget::getCurrentTcpClient() const
{
    return m_tcpClient.data();
}

void KXDeviceDisplayWidget::sendDataToTcpClient(const QByteArray &message)
{
    if (!m_tcpClient)
        return;
    m_tcpClient->write(message + '\n');
    m_tcpClient->flush();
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
