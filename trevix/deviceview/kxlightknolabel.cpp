#include "deviceview/kxlightknolabel.h"

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

KXLightKnoLabel::KXLightKnoLabel(DeviceController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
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
    if (m_controller)
        Utilities::setLightColor(m_modelKey, m_serialNumber, colour.name(), m_position);
}

QColor KXLightKnoLabel::getbackgroundColor() const
{
    return QColor(Utilities::getLightColor(m_modelKey, m_serialNumber, m_position));
}

QByteArray KXLightKnoLabel::lightPacketOf(const DeviceController *controller)
{
    return controller ? controller->lightSwatchPacket() : QByteArray();
}

void KXLightKnoLabel::sendDeviceLightChange(const QColor &colour)
{
    // Without a device nothing is sent and no packet is kept; the packet lives with the
    // controller, so a new device starts from a clean one.
    if (m_controller)
        m_controller->setLightSwatch(m_position, colour);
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
