#include "deviceview/kxlightknolabel.h"

#include "common/utilities.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QHash>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRecursiveMutex>
#include <QStyleOption>

namespace {

// The light swatches' own device-write lock and their packets, one per device.
QRecursiveMutex &lightWriteMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

QHash<const KXDevice *, QByteArray> &lightPackets()
{
    static QHash<const KXDevice *, QByteArray> packets;
    return packets;
}

} // namespace

KXLightKnoLabel::KXLightKnoLabel(KXDevice *device, QWidget *parent) : QWidget(parent), m_device(device)
{
    if (m_device) {
        // A device that goes takes its packet with it, so a new device at the same address
        // starts from a clean packet.
        const KXDevice *key = device;
        connect(device, &QObject::destroyed, [key] {
            QMutexLocker lock(&lightWriteMutex());
            lightPackets().remove(key);
        });
    }
}

bool KXLightKnoLabel::setLoaction(int position)
{
    if (position < 0 || position > kHighestPosition)
        return false;
    m_position = position;
    const QColor colour(Utilities::getLightColor(m_modelKey, m_serialNumber, position));
    showColour(colour);
    sendDeviceLightChange(colour);
    return true;
}

void KXLightKnoLabel::setLightColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    showColour(colour);
    sendDeviceLightChange(colour);
    if (m_device)
        Utilities::setLightColor(m_modelKey, m_serialNumber, colour.name(), m_position);
}

QColor KXLightKnoLabel::getbackgroundColor() const
{
    return QColor(Utilities::getLightColor(m_modelKey, m_serialNumber, m_position));
}

QByteArray KXLightKnoLabel::lightPacketOf(const KXDevice *device)
{
    QMutexLocker lock(&lightWriteMutex());
    return lightPackets().value(device);
}

void KXLightKnoLabel::sendDeviceLightChange(const QColor &colour)
{
    QMutexLocker lock(&lightWriteMutex());
    QByteArray &packet = lightPackets()[m_device.data()];
    packet = DeviceProtocol::lightSwatches(packet);
    if (colour.isValid())
        packet = DeviceProtocol::withSwatchColour(packet, m_position, quint8(colour.red()), quint8(colour.green()),
                                                  quint8(colour.blue()));
    if (!m_device) {
        // Without a device nothing is sent and no packet is kept.
        lightPackets().remove(nullptr);
        return;
    }
    m_device->writeCommand(DeviceProtocol::commandRecord(packet), false);
}

void KXLightKnoLabel::mousePressEvent(QMouseEvent *)
{
    emit sigShowLightSettingWidget(this);
}

void KXLightKnoLabel::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath round;
    round.addEllipse(QRectF(0, 0, width(), height()));
    painter.setClipPath(round);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void KXLightKnoLabel::showColour(const QColor &colour)
{
    setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                      .arg(colour.red())
                      .arg(colour.green())
                      .arg(colour.blue()));
}
