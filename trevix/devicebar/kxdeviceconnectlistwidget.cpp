#include "devicebar/kxdeviceconnectlistwidget.h"

KXDeviceConnectListWidget::KXDeviceConnectListWidget(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(50);
    setMaximumWidth(0); // takes no room until the chooser's own look arrives
}

void KXDeviceConnectListWidget::appendDevice(const QString &label, const QString &serialNumber)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels.at(i) == label && m_serialNumbers.at(i) == serialNumber)
            return;
    }
    m_labels.append(label);
    m_serialNumbers.append(serialNumber);
}

void KXDeviceConnectListWidget::removeDevice(const QString &label, const QString &serialNumber)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels.at(i) == label && m_serialNumbers.at(i) == serialNumber) {
            m_labels.removeAt(i);
            m_serialNumbers.removeAt(i);
            return;
        }
    }
}

void KXDeviceConnectListWidget::updateCurrentDeviceStyle(const QString &deviceName) { m_current = deviceName; }

void KXDeviceConnectListWidget::refreshDeviceDisplayName(const QString &oldName, const QString &newName)
{
    const int index = m_labels.indexOf(oldName);
    if (index >= 0)
        m_labels[index] = newName;
}

void KXDeviceConnectListWidget::chooseDevice(const QString &label, const QString &serialNumber)
{
    emit sigSetCurrentDevice(label, serialNumber);
}
