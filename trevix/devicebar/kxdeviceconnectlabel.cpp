#include "devicebar/kxdeviceconnectlabel.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"

#include <QEvent>

KXDeviceConnectLabel::KXDeviceConnectLabel(DeviceController *device, QWidget *parent) : QPushButton(parent), m_device(device)
{
    if (device) {
        m_modelKey = device->modelKey();
        m_serialNumber = device->serialNumber();
        m_deviceName = KXCoreConfiguration::getDeviceInfoName(m_modelKey);
        if (!m_serialNumber.isEmpty())
            m_deviceName += QLatin1Char('_') + m_serialNumber.right(4);
    }
    setFocusPolicy(Qt::NoFocus);
}

void KXDeviceConnectLabel::setSelected(bool selected)
{
    m_selected = selected;
    setStyleSheet(selected ? QStringLiteral(" QPushButton { border: 1px solid #3561AB; border-radius: 4px; color: #D3D3D3;  }")
                           : QStringLiteral(" QPushButton { border: 1px solid #797979; border-radius: 4px; color: #D3D3D3;  }"));
}

void KXDeviceConnectLabel::refreshDisplayName()
{
    m_displayName = Utilities::getDeviceDisplayName(m_modelKey, m_serialNumber, m_deviceName);
    setToolTip(m_displayName);
    fitText();
}

void KXDeviceConnectLabel::fitText()
{
    // The border and a little room on each side.
    const int room = qMax(0, width() - 8);
    setText(fontMetrics().elidedText(m_displayName, Qt::ElideRight, room));
}

void KXDeviceConnectLabel::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitText();
}

void KXDeviceConnectLabel::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitText();
}

DeviceController *KXDeviceConnectLabel::getCurrDevice() const { return m_device; }
