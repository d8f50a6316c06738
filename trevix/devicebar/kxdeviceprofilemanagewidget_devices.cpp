// The device picker of the bar: the remembered devices (the edition's display-device list),
// which of them is edited, forgetting one, and the model picture beside the picker.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "scenes/kxprofilemanager.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Strips the stored name with extractName before the lookup. The result is the model key that the
// rest of the class compares devices by, so go through here instead of comparing raw names.
QString modelKeyOfName(const QString &deviceName)
{
    return KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::extractName(deviceName));
}

QString displayText(const QString &deviceName, const QString &serialNumber)
{
    return Utilities::getDeviceDisplayName(modelKeyOfName(deviceName), serialNumber, deviceName);
}

// Names and serial numbers are two parallel lists, and a row matches only when both values are
// equal. If the serial list is the shorter one, value(i) yields an empty string, so such a row
// matches an empty serial number only.
bool isDisplayDevice(const QString &deviceName, const QString &serialNumber)
{
    const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
    const QStringList names = list.value(0);
    const QStringList serials = list.value(1);
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == deviceName && serials.value(i) == serialNumber)
            return true;
    }
    return false;
}

} // namespace

// Rebuilds the picker from the remembered rows and then selects the current device. It works on
// copies of the two lists, so rows dropped here stay in the stored list.
void KXDeviceProfileManageWidget::fillDevicePicker()
{
    const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
    QStringList names = list.value(0);
    QStringList serials = list.value(1);
    // The index moves on only when a row is kept: after a removal the next row has slid into
    // position i, and an increment in the loop header would skip it.
    for (int i = 0; i < names.size();) {
        // Here the name is looked up as it is stored, without extractName, unlike modelKeyOfName
        // above.
        const QString model = KXCoreConfiguration::getDeviceByDeviceInfoName(names.at(i));
        if (!model.isEmpty() && !Utilities::getDeviceSerialNumber(model).isEmpty()) {
            // The model's row without serial number: the device itself is listed by its own.
            names.removeAt(i);
            // Both lists must lose the same row, or every later name would be paired with its
            // neighbour's serial number. The test covers a serial list that is shorter than the
            // names.
            if (i < serials.size())
                serials.removeAt(i);
            continue;
        }
        ++i;
    }
    deviceSelectButton->setItems(names, serials);
    // Texts are set after setItems because each one is addressed by the name and serial number of
    // an existing entry. The stored name stays the key and only the visible text differs.
    for (int i = 0; i < names.size(); ++i) {
        const QString serial = serials.value(i);
        deviceSelectButton->setItemDisplayText(names.at(i), serial, displayText(names.at(i), serial));
    }
    QString name = KXCoreConfiguration::getDeviceInfoName(Utilities::getCurrentDevice());
    const QString serial = Utilities::getCurrentSerialNumber();
    if (!name.isEmpty()) {
        // A device with a serial number is selected under its name plus the last four characters.
        // With the serial number "AB12345678" a name "Pad" becomes "Pad_5678". The full serial
        // number still goes along as the second half of the key.
        if (!serial.isEmpty())
            name += QLatin1Char('_') + serial.right(4);
        deviceSelectButton->setDefaultItem(name, serial);
    } else {
        deviceSelectButton->setDefaultItem(KXCoreConfiguration::getSupportedDefaultDevice(), QString());
    }
}

bool KXDeviceProfileManageWidget::hasMultipleDevices() const
{
    // Without a picker the answer is false. One entry does not count as several, so the result
    // turns true at the second.
    return deviceSelectButton && deviceSelectButton->count() > 1;
}

QStringList KXDeviceProfileManageWidget::deviceLabels() const
{
    return deviceSelectButton->getItems();
}

QString KXDeviceProfileManageWidget::currentDisplayDevice() const
{
    return deviceSelectButton->getDefaultItem();
}

// Acts on the picker that sent the signal. When called directly, sender() gives no picker, and the
// name and serial number announced are empty.
void KXDeviceProfileManageWidget::onDeviceChanged(int index)
{
    auto *picker = qobject_cast<KXBaseSelectButton *>(sender());
    const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
    // The bound comes from the stored list, while the name and serial number are read from the
    // picker's own entries below.
    if (index >= list.value(0).size())
        return;
    const QString name = picker ? picker->getItem(index) : QString();
    const QString serial = picker ? picker->getHIddenItem(index) : QString();
    emit sigUsbDeviceChanged(name, serial);
    // The current device is read after the signal is emitted, so a change made by a directly
    // connected receiver is already seen by the picture.
    updateEquipmentModelImage(Utilities::getCurrentDevice());
    // displayedSceneCount() hands out a reference, so this assignment changes the store's own
    // counter.
    if (KXProfileManager *store = KXProfileManager::instance())
        store->displayedSceneCount() = int(profileButtonMap.size());
}

// Makes a device the edited one, remembering it first if needed. If the picker already shows
// exactly this name and serial number it returns at once, so no signal is repeated and receivers
// do not switch again.
void KXDeviceProfileManageWidget::setCurrentDisplayDevice(const QString &deviceName, const QString &serialNumber)
{
    const int selected = deviceSelectButton->getDefaultItemIndex();
    if (deviceSelectButton->getDefaultItem() == deviceName
        && deviceSelectButton->getHIddenItem(selected) == serialNumber)
        return;
    if (!isDisplayDevice(deviceName, serialNumber)) {
        KXCoreConfiguration::updateDisplayDeviceList(deviceName, serialNumber);
        // indexOf finds the first entry of that name only. Two units can share a name, so the
        // serial number is compared as well before the entry is taken as present.
        const int first = int(deviceSelectButton->getItems().indexOf(deviceName));
        if (first < 0 || deviceSelectButton->getHIddenItem(first) != serialNumber)
            deviceSelectButton->addItem(deviceName, serialNumber);
    }
    deviceSelectButton->setDefaultItem(deviceName, serialNumber);
    deviceSelectButton->setItemDisplayText(deviceName, serialNumber, displayText(deviceName, serialNumber));
    deviceSelectButton->setDefaultItem(deviceName, serialNumber);
    // Sent on each switch, changed or not, whereas updateDisplayDeviceList sends it only when the
    // answer flips.
    emit sigHasMultipleDevicesChanged(hasMultipleDevices());
    emit sigUsbDeviceChanged(deviceName, serialNumber);
    updateEquipmentModelImage(Utilities::getCurrentDevice());
}

// Remembers a device without selecting it. The stored list and the picker are checked separately,
// because either of them may hold the row while the other does not.
void KXDeviceProfileManageWidget::updateDisplayDeviceList(const QString &deviceName, const QString &serialNumber)
{
    // A row the list holds already but the picker lacks (remembered after the bar was built)
    // still gets its entry, so the picker never misses a connected device.
    int position = -1;
    const bool listed = isDisplayDevice(deviceName, serialNumber);
    const bool inPicker = deviceSelectButton->existItem(deviceName, position, serialNumber);
    if (listed && inPicker)
        return;
    if (!listed)
        KXCoreConfiguration::updateDisplayDeviceList(deviceName, serialNumber);
    if (inPicker)
        return;
    // The answer is taken before the entry is added, so that only a real change is announced:
    // going from one entry to two emits true, from two to three nothing.
    const bool before = hasMultipleDevices();
    deviceSelectButton->addItem(deviceName, serialNumber);
    deviceSelectButton->setItemDisplayText(deviceName, serialNumber, displayText(deviceName, serialNumber));
    if (before != hasMultipleDevices())
        emit sigHasMultipleDevicesChanged(hasMultipleDevices());
}

// There is no stop at the first match: each entry of the same model and serial number gets the new
// text, even when the stored names differ in their suffix.
void KXDeviceProfileManageWidget::refreshDeviceDisplayName(const QString &modelKey, const QString &serialNumber)
{
    const QStringList names = deviceSelectButton->getItems();
    for (int i = 0; i < names.size(); ++i) {
        if (deviceSelectButton->getHIddenItem(i) != serialNumber || modelKeyOfName(names.at(i)) != modelKey)
            continue;
        deviceSelectButton->setItemDisplayText(names.at(i), serialNumber,
                                               Utilities::getDeviceDisplayName(modelKey, serialNumber, names.at(i)));
    }
}

// Changes the picker's entry only; the remembered list is not written here.
void KXDeviceProfileManageWidget::changeDisplayDevice(const QString &oldDeviceName, const QString &oldSerialNumber,
                                                      const QString &newDeviceName, const QString &newSerialNumber)
{
    deviceSelectButton->changeItem(oldDeviceName, oldSerialNumber, newDeviceName, newSerialNumber);
}

int KXDeviceProfileManageWidget::entryOfDevice(const QString &modelKey, const QString &serialNumber, bool last) const
{
    // last: the last entry of that device; otherwise the first entry of any other device.
    const QStringList names = deviceSelectButton->getItems();
    // With entries A, B, A and device A, last gives 2 and the other mode gives 1. With A alone,
    // last gives 0 and the other mode -1, which tells forgetDevice that the picker offers no
    // substitute.
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        const bool belongs =
            modelKeyOfName(names.at(i)) == modelKey && deviceSelectButton->getHIddenItem(i) == serialNumber;
        if (last && belongs)
            found = i;
        if (!last && !belongs)
            return i;
    }
    return found;
}

// Removes a device together with the scenes bound to its serial number. The order matters: choose
// a substitute, note the scenes, switch away, drop the stored row, and only then delete the scenes
// and the picker entry.
void KXDeviceProfileManageWidget::forgetDevice(const QString &modelKey, const QString &serialNumber)
{
    const int target = entryOfDevice(modelKey, serialNumber, true);
    int substitute = entryOfDevice(modelKey, serialNumber, false);
    if (substitute < 0) {
        // The picker may hold fewer rows than the stored list, since fillDevicePicker leaves some
        // out, so a substitute is looked for there before giving up.
        const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
        const QStringList names = list.value(0);
        const QStringList serials = list.value(1);
        for (int i = 0; i < names.size(); ++i) {
            if (modelKeyOfName(names.at(i)) == modelKey && serials.value(i) == serialNumber)
                continue;
            deviceSelectButton->addItem(names.at(i), serials.value(i));
            deviceSelectButton->setItemDisplayText(names.at(i), serials.value(i),
                                                   displayText(names.at(i), serials.value(i)));
            substitute = deviceSelectButton->count() - 1;
            break;
        }
        if (substitute < 0)
            return; // the only remembered device stays
    }
    if (target < 0)
        return;
    // Names and serial number are copied now, because the steps below add and remove picker
    // entries and the two indexes may no longer fit.
    const QString targetName = deviceSelectButton->getItem(target);
    const QString substituteName = deviceSelectButton->getItem(substitute);
    const QString substituteSerial = deviceSelectButton->getHIddenItem(substitute);

    KXProfileManager *store = KXProfileManager::instance();
    // The scenes to delete are those bound to the device before anything else runs: the
    // serial-number query below hands that serial number to the model's unbound scenes, which
    // must not go with it.
    QList<ProfileInformation> doomed;
    // A device without serial number deletes no scenes: an empty value would match the model's
    // scenes that are bound to no unit.
    for (const ProfileInformation &scene : store->getManifestProfileNameList().value(modelKey)) {
        if (scene.DeviceSerialNumber == serialNumber && !serialNumber.isEmpty())
            doomed << scene;
    }

    Utilities::saveDeviceConfig(modelKey, QString(), QString(), serialNumber, QString());
    // The substitute becomes current before the old row goes, so the edited device is never one
    // that has just been removed.
    setCurrentDisplayDevice(substituteName, substituteSerial);
    // If the stored row cannot be removed, the scenes and the picker entry stay, although the
    // selection has already moved to the substitute.
    if (!KXCoreConfiguration::removeDisplayDevice(targetName, serialNumber))
        return;
    for (const ProfileInformation &scene : std::as_const(doomed))
        store->removeProfile(scene);
    // The list is fetched again after the deletions, so only folders still in the store go into
    // the model's display order.
    QStringList remaining;
    for (const ProfileInformation &scene : store->getManifestProfileNameList().value(modelKey)) {
        if (!scene.folderName.isEmpty())
            remaining << scene.folderName;
    }
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), modelKey, remaining);
    deviceSelectButton->removeItem(targetName, serialNumber);
    // Selected once more, so the picker ends on the substitute whatever removing an entry did to
    // its selection.
    deviceSelectButton->setDefaultItem(substituteName, substituteSerial);
}

// Besides the picture this shows or hides the save button, which depends on the model too. A model
// without a picture gets an empty pixmap, which clears the one of the device shown before.
void KXDeviceProfileManageWidget::updateEquipmentModelImage(const QString &modelKey)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    saveSettingsButton->setVisible(record.savesSettingsToDevice());
    equipmentModelLabel->setPixmap(record.modelPicture.isEmpty() ? QPixmap() : QPixmap(record.modelPicture));
}
