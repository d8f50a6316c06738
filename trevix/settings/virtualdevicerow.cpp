#include "settings/virtualdevicerow.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "common/virtualtrevixconfig.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "settings/kxsetting.h"
#include "settings/virtualdevicehotkey.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QTimer>

namespace {
const QString kAdded = QStringLiteral("VirtualTrevix/Added");
const QString kHotKey = QStringLiteral("VirtualTrevix/HotKey");

// The edition's display-device list, which the device picker is filled from, has it already.
bool listedForPicker()
{
    const QList<QStringList> list = KXCoreConfiguration::getDisplayDeviceList();
    const QStringList names = list.value(0);
    const QStringList serials = list.value(1);
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == DeviceModelRecords::virtualDeviceKey() && serials.value(i).isEmpty())
            return true;
    }
    return false;
}
} // namespace

VirtualDeviceRow::VirtualDeviceRow(QWidget *parent) : QWidget(parent)
{
    const VirtualTrevixConfig config = Utilities::getVirtualTrevixConfig();
    m_kept = new QCheckBox(LanguageUtilities::text("VirtualDevice", QStringLiteral("屏幕虚拟设备")), this);
    KXSetting::setupCheckBoxLook(m_kept);
    auto *label = new QLabel(LanguageUtilities::text("Hotkey_", QStringLiteral("热键：")), this);
    label->setFixedHeight(30);
    m_hotKeyEdit = new QKeySequenceEdit(QKeySequence::fromString(config.hotKey, QKeySequence::PortableText), this);
    m_hotKeyEdit->setFixedHeight(30);
    m_hotKeyEdit->setStyleSheet(QStringLiteral("QLineEdit { color: white; background-color: rgb(61, 61, 61); border: none; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_kept, 0);
    row->addWidget(label, 0);
    row->addWidget(m_hotKeyEdit, 1);

    m_hotKey = new VirtualDeviceHotKey(this);
    if (!m_hotKey->setSequence(config.hotKey))
        qWarning().noquote() << "[VirtualDeviceRow] the stored hot key" << config.hotKey << "names no key of the key table";
    connect(m_hotKey, &VirtualDeviceHotKey::sigPressed, this, &VirtualDeviceRow::sigHotKeyPressed);
    connect(m_hotKeyEdit, &QKeySequenceEdit::editingFinished, this, &VirtualDeviceRow::onHotKeyEdited);
    m_kept->setChecked(config.added);
    connect(m_kept, &QCheckBox::toggled, this, &VirtualDeviceRow::onKeptToggled);
    m_hotKey->setListening(config.added);
    // A device kept from an earlier run joins the picker once the window's wiring is done.
    if (config.added && !listedForPicker())
        QTimer::singleShot(0, this, &VirtualDeviceRow::sigKept);
}

VirtualDeviceRow::~VirtualDeviceRow() = default;

void VirtualDeviceRow::onKeptToggled(bool kept)
{
    Utilities::setSettingsValue(kAdded, kept);
    m_hotKey->setListening(kept);
    if (kept && !listedForPicker())
        emit sigKept();
}

// Only the first combination is the hot key; one whose key the key table does not know is
// refused and the stored one shown again.
void VirtualDeviceRow::onHotKeyEdited()
{
    const QKeySequence typed = m_hotKeyEdit->keySequence();
    const QString text = typed.isEmpty() ? QString() : QKeySequence(typed[0]).toString(QKeySequence::PortableText);
    if (text.isEmpty() || !m_hotKey->setSequence(text)) {
        const QString stored = Utilities::getVirtualTrevixConfig().hotKey;
        m_hotKey->setSequence(stored);
        m_hotKeyEdit->setKeySequence(QKeySequence::fromString(stored, QKeySequence::PortableText));
        return;
    }
    Utilities::setSettingsValue(kHotKey, text);
    m_hotKeyEdit->setKeySequence(QKeySequence::fromString(text, QKeySequence::PortableText));
}
