#include "devicebar/kxdeviceprofilemanagewidget.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

KXDeviceProfileManageWidget::KXDeviceProfileManageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXDeviceProfileManageWidget"));
    setFixedWidth(200);
    m_devices = new QListWidget(this);
    m_devices->setObjectName(QStringLiteral("devicePicker"));
    m_devices->setStyleSheet(QStringLiteral("QListWidget { color: #E0E0E0; background: #2D2D2D; }"
                                            "QListWidget::item { height: 36px; padding-left: 8px; }"
                                            "QListWidget::item:selected { background: #3C3C3C; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_devices, 1);
    connect(m_devices, &QListWidget::itemClicked, this, &KXDeviceProfileManageWidget::onItemClicked);
}

void KXDeviceProfileManageWidget::updateDisplayDeviceList(const QString &label, const QString &serialNumber)
{
    const bool before = hasMultipleDevices();
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_serialNumbers.at(i) == serialNumber && m_labels.at(i) == label)
            return;
    }
    m_labels.append(label);
    m_serialNumbers.append(serialNumber);
    auto *item = new QListWidgetItem(label, m_devices);
    item->setData(Qt::UserRole, serialNumber);
    if (before != hasMultipleDevices())
        emit sigHasMultipleDevicesChanged(hasMultipleDevices());
}

void KXDeviceProfileManageWidget::setCurrentDisplayDevice(const QString &label, const QString &serialNumber)
{
    m_current = label;
    for (int i = 0; i < m_devices->count(); ++i) {
        QListWidgetItem *item = m_devices->item(i);
        if (item->text() == label && item->data(Qt::UserRole).toString() == serialNumber)
            m_devices->setCurrentItem(item);
    }
    emit sigUsbDeviceChanged(label, serialNumber);
}

void KXDeviceProfileManageWidget::onItemClicked(QListWidgetItem *item)
{
    if (item)
        setCurrentDisplayDevice(item->text(), item->data(Qt::UserRole).toString());
}

void KXDeviceProfileManageWidget::updateDeviceStyle(const QString &modelKey) { m_style = modelKey; }
void KXDeviceProfileManageWidget::initProfileWidgetDisplay(const QString &modelKey) { Q_UNUSED(modelKey) }
void KXDeviceProfileManageWidget::onAddProfile(const ProfileInformation &profile, bool select)
{
    Q_UNUSED(profile)
    Q_UNUSED(select)
}

void KXDeviceProfileManageWidget::refreshDeviceDisplayName(const QString &oldName, const QString &newName)
{
    const int index = m_labels.indexOf(oldName);
    if (index < 0)
        return;
    m_labels[index] = newName;
    m_devices->item(index)->setText(newName);
}

void KXDeviceProfileManageWidget::onSwitchProfile(const QString &modelKey, const QString &folderName,
                                                  const QString &serialNumber)
{
    emit sigSwitchProfileRequested(modelKey, folderName, serialNumber);
}
