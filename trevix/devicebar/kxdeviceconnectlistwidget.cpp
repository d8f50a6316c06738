/*
 * Keeps three things in step: the strip's own labels, the labels of the drop-down and the guarded
 * list of connected devices. A device that connects enters through appendDevice, which passes it
 * to the drop-down first and then may give it a strip label. A click in the drop-down comes back
 * through appenddeviceLabelList or removedeviceLabelList, and these two also store the choice. A
 * device in the strip has two separate label objects, matched by their controller. Code that
 * changes m_labels has to call showLabel afterwards, because the layout is rebuilt from that list.
 */
#include "devicebar/kxdeviceconnectlistwidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicebar/kxdeviceconnectlabel.h"
#include "devicebar/kxdevicelistwidget.h"

#include "devicecontrol/devicecontroller.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QToolTip>

namespace {

// The sheets are used in pairs, closed with closed and open with open, so that strip and drop-down
// change their borders together.
const char kStripClosed[] =
    " QWidget{ background-color :#2d2d2d ; /*border: 2px solid #8e8e8e; border-radius: 10px;*/} QLabel {border: 1px "
    "solid white;}  QPushButton { border: 1px solid #3a3a3a; border-radius: 4px; color: #D3D3D3;    }";
const char kDropDownClosed[] = " QWidget{ background-color :#2d2d2d ; border: 1px solid #8e8e8e;  border-radius: 10px;  "
                               "color: #D3D3D3;} QLabel {border: 1px solid white;}";
const char kStripOpen[] =
    " QWidget{ background-color :#2d2d2d ; border-right: 2px solid #797979; /*border-radius: 10px;*/} QLabel {border: "
    "1px solid white;}  QPushButton { border: 1px solid #3a3a3a; border-radius: 4px; color: #D3D3D3;    }";
const char kDropDownOpen[] =
    " QWidget{ background-color :#2d2d2d ; border-top: 1px solid #232323; border-bottom: 2px solid #797979;border-right: "
    "2px solid #797979; /*border-radius:  10px 0; */border-bottom-right-radius: 5px; color: #D3D3D3;}QLabel {border: 1px "
    "solid white;}";

} // namespace

KXDeviceConnectListWidget::KXDeviceConnectListWidget(QWidget *parent) : QWidget(parent)
{
    m_arrow = new QPushButton(this);
    m_arrow->setFixedSize(24, 24);
    m_arrow->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid #474747 ;  } "));
    m_arrow->setIcon(QIcon(QStringLiteral(":/images/arrow_down_icon.png")));
    // Without this a press on the arrow could take the focus from the open drop-down, whose
    // focusOutEvent would hide it; the click would then open it again.
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setToolTip(LanguageUtilities::text("SelectMoreConnectedDevices", QStringLiteral("选择更多已连接设备")));
    connect(m_arrow, &QPushButton::clicked, this, &KXDeviceConnectListWidget::toggleFloatingWindow);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->addStretch();
    m_layout->addWidget(m_arrow);
    // A child of the strip's parent, so that it can lie over the window's other content.
    m_dropDown = new KXDeviceListWidget(parent, this);
    m_dropDown->setFixedSize(500, 100);
    m_dropDown->hide();
    setFixedSize(500, 50);
    setConnectListStyle();
}

KXDeviceConnectListWidget::~KXDeviceConnectListWidget() = default;

KXDeviceConnectLabel *KXDeviceConnectListWidget::makeStripLabel(DeviceController *device)
{
    auto *label = new KXDeviceConnectLabel(device, this);
    // Restyled first, then announced.
    connect(label, &QPushButton::clicked, this, &KXDeviceConnectListWidget::onclickedBtn);
    // Direct connections run in the order they were made, so this one has to stay second. The
    // captured label is the sender itself and is therefore alive when the lambda runs.
    connect(label, &QPushButton::clicked, this,
            [this, label] { emit sigSetCurrentDevice(label->deviceName(), label->serialNumber()); });
    label->setFixedSize(140, 40);
    label->setSelected(false);
    return label;
}

void KXDeviceConnectListWidget::addStripLabel(DeviceController *device)
{
    KXDeviceConnectLabel *label = makeStripLabel(device);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(8);
    label->setFont(font);
    label->refreshDisplayName();
    m_labels.append(label);
}

void KXDeviceConnectListWidget::appendDevice(DeviceController *device)
{
    for (const QPointer<DeviceController> &listed : std::as_const(m_devices)) {
        if (listed == device)
            return;
    }
    m_devices.append(device);
    m_dropDown->appendDevice(device);
    // The drop-down has just applied the same limit to its own count, so here its new label is
    // already marked and needs no setDeviceShown.
    if (m_labels.size() <= 2) {
        addStripLabel(device);
    } else if (const QStringList remembered = rememberedShownDevices();
               isRemembered(remembered, m_dropDown->labels().constLast())) {
        // A device the user chose for the strip takes the place of the latest one that came
        // in only because it connected first.
        for (qsizetype i = m_labels.size() - 1; i >= 0; --i) {
            // With A, B and C in the strip and just A remembered, a remembered D meets C first at
            // index 2 and replaces it, giving A, B, D. When all three are remembered, nothing is
            // displaced and D stays in the drop-down alone.
            if (isRemembered(remembered, m_labels.at(i)))
                continue;
            KXDeviceConnectLabel *displaced = m_labels.takeAt(i);
            m_dropDown->setDeviceShown(displaced->getCurrDevice(), false);
            displaced->hide();
            displaced->deleteLater();
            addStripLabel(device);
            m_dropDown->setDeviceShown(device, true);
            break;
        }
    }
    // The stored choice is not written here: a place gained by connecting early is no choice of
    // the user.
    showLabel();
}

QStringList KXDeviceConnectListWidget::rememberedShownDevices()
{
    return Utilities::settingsValue(QStringLiteral("DeviceBar/ShownDevices")).toStringList();
}

bool KXDeviceConnectListWidget::isRemembered(const QStringList &remembered, const KXDeviceConnectLabel *label)
{
    return label && remembered.contains(label->modelKey() + QLatin1Char('\t') + label->serialNumber());
}

// Replaces the whole stored list with the labels now in the strip, in their order. isRemembered
// compares whole entries, so both have to build them in the same form: model key, TAB, serial
// number.
void KXDeviceConnectListWidget::rememberShownDevices() const
{
    QStringList shown;
    for (const KXDeviceConnectLabel *label : m_labels)
        shown << label->modelKey() + QLatin1Char('\t') + label->serialNumber();
    Utilities::setSettingsValue(QStringLiteral("DeviceBar/ShownDevices"), shown);
}

void KXDeviceConnectListWidget::tellStripIsFull(KXDeviceConnectLabel *label)
{
    QToolTip::showText(label->mapToGlobal(QPoint(0, label->height())),
                       LanguageUtilities::text("DeviceBarFull",
                                               QStringLiteral("The bar shows three devices at most: click a device "
                                                              "marked blue to take it out first.")),
                       label);
}

// The guarded pointers turn null when the controller is destroyed, so this has to run while it
// still exists; afterwards no entry would match its address.
void KXDeviceConnectListWidget::removeDevice(DeviceController *device)
{
    for (int i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i).data() == device) {
            m_devices.removeAt(i);
            break;
        }
    }
    m_dropDown->removeDevice(device);
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels.at(i)->getCurrDevice() == device) {
            KXDeviceConnectLabel *label = m_labels.takeAt(i);
            label->hide();
            label->deleteLater();
            break;
        }
    }
    showLabel();
}

// In the strip, selected means the device on display; in the drop-down it means shown in the
// strip. A name that matches no label leaves the strip without a selected one.
void KXDeviceConnectListWidget::updateCurrentDeviceStyle(const QString &deviceName)
{
    for (KXDeviceConnectLabel *label : std::as_const(m_labels))
        label->setSelected(label->deviceName() == deviceName);
}

void KXDeviceConnectListWidget::refreshDeviceDisplayName(const QString &modelKey, const QString &serialNumber)
{
    for (KXDeviceConnectLabel *label : std::as_const(m_labels)) {
        if (label->modelKey() == modelKey && label->serialNumber() == serialNumber)
            label->refreshDisplayName();
    }
    for (KXDeviceConnectLabel *label : m_dropDown->labels()) {
        if (label->modelKey() == modelKey && label->serialNumber() == serialNumber)
            label->refreshDisplayName();
    }
}

void KXDeviceConnectListWidget::appenddeviceLabelList(KXDeviceConnectLabel *label)
{
    if (m_labels.size() <= 2) {
        KXDeviceConnectLabel *strip = makeStripLabel(label->getCurrDevice());
        strip->refreshDisplayName();
        m_labels.append(strip);
    }
    showLabel();
    rememberShownDevices();
}

void KXDeviceConnectListWidget::removedeviceLabelList(KXDeviceConnectLabel *label)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels.at(i)->getCurrDevice() == label->getCurrDevice()) {
            KXDeviceConnectLabel *strip = m_labels.takeAt(i);
            strip->hide();
            strip->deleteLater();
            break;
        }
    }
    showLabel();
    rememberShownDevices();
}

void KXDeviceConnectListWidget::onclickedBtn()
{
    // sender() is valid only inside a slot called by a signal; a direct call gets null and
    // deselects every label.
    QObject *clicked = sender();
    for (KXDeviceConnectLabel *label : std::as_const(m_labels))
        label->setSelected(label == clicked);
}

void KXDeviceConnectListWidget::showLabel()
{
    // Deletes the layout items, not the widgets in them: labels and arrow remain children of the
    // strip and are placed again below.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    QMap<QString, QString> shown;
    for (int i = 0; i < m_labels.size(); ++i) {
        KXDeviceConnectLabel *label = m_labels.at(i);
        if (shown.contains(label->modelKey()) && shown.value(label->modelKey()) == label->serialNumber()) {
            label->hide();
            continue;
        }
        shown.insert(label->modelKey(), label->serialNumber());
        m_layout->addWidget(label, i);
        label->show();
    }
    m_layout->addStretch();
    m_layout->addWidget(m_arrow, int(m_labels.size()));
}

void KXDeviceConnectListWidget::setConnectListStyle()
{
    const bool hidden = m_dropDown->isHidden();
    setStyleSheet(QLatin1String(hidden ? kStripClosed : kStripOpen));
    m_dropDown->setStyleSheet(QLatin1String(hidden ? kDropDownClosed : kDropDownOpen));
}

void KXDeviceConnectListWidget::toggleFloatingWindow()
{
    if (m_dropDown->isVisible()) {
        m_dropDown->hide();
    } else {
        // Strip and drop-down have the same parent, so pos() is in the right coordinates: a strip
        // at (300, 0) with height 50 opens the drop-down at (300, 50).
        m_dropDown->move(pos() + QPoint(0, height()));
        m_dropDown->show();
        m_dropDown->raise();
        m_dropDown->setFocus(Qt::OtherFocusReason);
    }
    setConnectListStyle();
}

void KXDeviceConnectListWidget::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
    // does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
