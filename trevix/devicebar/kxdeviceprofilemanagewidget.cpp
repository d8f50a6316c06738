#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

#include "scenes/kxprofilemanager.h"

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

void KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence(int from, int to)
{
    m_lastSequenceChange = qMakePair(from, to);
}

void KXDeviceProfileManageWidget::forgetDevice(const QString &label, const QString &serialNumber)
{
    const bool before = hasMultipleDevices();
    for (int i = m_labels.size() - 1; i >= 0; --i) {
        if (m_labels.at(i) != label || m_serialNumbers.at(i) != serialNumber)
            continue;
        m_labels.removeAt(i);
        m_serialNumbers.removeAt(i);
        delete m_devices->takeItem(i);
    }
    if (before != hasMultipleDevices())
        emit sigHasMultipleDevicesChanged(hasMultipleDevices());
}

void KXDeviceProfileManageWidget::changeDisplayDevice(const QString &name, const QString &empty,
                                                      const QString &listedName, const QString &serialNumber)
{
    Q_UNUSED(empty)
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_serialNumbers.at(i) == serialNumber && (m_labels.at(i) == name || m_labels.at(i) == listedName)) {
            m_labels[i] = listedName;
            m_devices->item(i)->setText(listedName);
            return;
        }
    }
    updateDisplayDeviceList(listedName, serialNumber);
}

QList<ProfileInformation> KXDeviceProfileManageWidget::getProfileInformationList(const QString &deviceUUID,
                                                                                 const QString &serialNumber) const
{
    KXProfileManager *store = KXProfileManager::instance();
    return store ? store->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber) : QList<ProfileInformation>();
}

void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &folderName,
                                                  QString serialNumber)
{
    for (const ProfileInformation &profile : getProfileInformationList(deviceUUID, serialNumber)) {
        if (profile.folderName == folderName) {
            emit sigSelectProfile(profile);
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &folderName, qint32 page,
                                                  QString serialNumber)
{
    for (const ProfileInformation &profile : getProfileInformationList(deviceUUID, serialNumber)) {
        if (profile.folderName == folderName) {
            emit sigSelectProfileAndUpdatePage(profile, page);
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber)
{
    const QList<ProfileInformation> profiles = getProfileInformationList(deviceUUID, serialNumber);
    if (profiles.isEmpty())
        return;
    // The scene bound to every application ("*") is the default; else the first one.
    for (const ProfileInformation &profile : profiles) {
        if (profile.AppIdentifiers.value(0) == QLatin1String("*")) {
            emit sigSelectProfile(profile);
            return;
        }
    }
    emit sigSelectProfile(profiles.first());
}

void KXDeviceProfileManageWidget::onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber)
{
    switchBy(deviceUUID, serialNumber, -1);
}

void KXDeviceProfileManageWidget::onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber)
{
    switchBy(deviceUUID, serialNumber, 1);
}

void KXDeviceProfileManageWidget::switchBy(const QString &deviceUUID, const QString &serialNumber, int step)
{
    const QList<ProfileInformation> profiles = getProfileInformationList(deviceUUID, serialNumber);
    if (profiles.isEmpty())
        return;
    QString shownName;
    QString shownPath;
    Utilities::getDeviceConfig(deviceUUID, shownName, shownPath, serialNumber);
    int index = -1;
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).folderName == shownName)
            index = i;
    }
    const int count = int(profiles.size());
    const int next = index < 0 ? 0 : ((index + step) % count + count) % count;
    emit sigSelectProfile(profiles.at(next));
}
