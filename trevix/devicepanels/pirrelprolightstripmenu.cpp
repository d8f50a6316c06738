/*
 * Lets the user pick a colour for one light-strip segment or all of them, stores it per device and
 * sends the strip's colours. A click goes through apply, which writes the store, calls
 * sendDeviceLightChange and emits colorChanged. Since a packet carries every segment, the last
 * known colours are kept in a state shared by all menus and reloaded from the store when the
 * device changes. The public methods forward to Impl, and the widget keeps itself hidden.
 */
#include "devicepanels/pirrelprolightstripmenu.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "common/customstyleitemdelegate.h"
#include "devicecontrol/devicecontroller.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QRecursiveMutex>

namespace {

// The strip's four colours as last loaded or sent, and the device they belong to: shared by
// every menu for the whole run.
struct SegmentState
{
    QList<QColor> colours = QList<QColor>(DeviceController::kLightStripSegments);
    // Model key followed by serial number; empty until a first device has been loaded.
    QString deviceKey;
    QRecursiveMutex lock;
};

SegmentState &segmentState()
{
    // Created on first use and then the same object for every menu in the process.
    static SegmentState state;
    return state;
}

// Drops alpha and any other colour model, leaving a plain opaque RGB value.
QColor rgbOf(const QColor &colour)
{
    return QColor(colour.red(), colour.green(), colour.blue());
}

QString paint(const QColor &colour)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QString restoreStyle()
{
    return QStringLiteral("QPushButton { background-color: rgb(55, 55, 55); border: 1px solid #2980b9; color: white; "
                          "border-radius: 5px; }QPushButton:hover { background-color: rgb(80, 80, 80); border: 2px "
                          "solid #1c6691; }QPushButton:pressed { background-color: #1f77b4; border: 2px solid #1c6691; }");
}

} // namespace

// Holds the device as a reference to the owner's pointer, so a device switch or a null is seen at
// the next call without telling the menu. That pointer variable must outlive the menu.
class PirrelProLightStripMenu::Impl
{
public:
    Impl(DeviceController *&device, PirrelProLightStripMenu *menu) : device(device), menu(menu) {}

    bool isDeviceSupport() const
    {
        return device && device->isOpen()
               && DeviceDatasheet::getOriginType(device->modelKey()) == OriginPirrelPro;
    }

    // The stored colour of a segment for the menu's own device (the one the packet reads).
    QColor storedColour(int segment) const
    {
        if (!device)
            return QColor(0, 0, 0);
        const QColor colour(Utilities::getLightColor(device->modelKey(), device->serialNumber(), segment));
        // A stored value that makes no valid colour counts as black.
        return colour.isValid() ? colour : QColor(0, 0, 0);
    }

    // Puts one colour over the cached ones and sends the whole set. With four red segments cached,
    // segment 2 and blue send red, red, blue, red. An unsupported or closed device, or a segment
    // outside 0 to 3, returns before the cache is touched.
    void sendDeviceLightChange(int segment, const QColor &colour) const
    {
        if (!isDeviceSupport() || segment < 0 || segment >= DeviceController::kLightStripSegments)
            return;
        SegmentState &state = segmentState();
        // Held through the send as well, so another menu cannot change the colours between the
        // update and the packet.
        QMutexLocker lock(&state.lock);
        const QString key = device->modelKey() + device->serialNumber();
        // On a device change all segments are reloaded first; otherwise the new device would
        // receive the previous one's colours in the segments not being set.
        if (state.deviceKey.isEmpty() || state.deviceKey != key) {
            state.deviceKey = key;
            for (int s = 0; s < DeviceController::kLightStripSegments; ++s)
                state.colours[s] = rgbOf(storedColour(s));
        }
        // Checked after the reload, so an invalid colour can still refresh the cache for a new
        // device while sending nothing.
        if (!colour.isValid())
            return;
        state.colours[segment] = rgbOf(colour);
        device->setLightStripSegments(state.colours);
    }

    // The store and the signal do not depend on device support; just the send is filtered. The
    // colour is stored as "#rrggbb", without alpha.
    void apply(int segment, const QColor &colour)
    {
        // Stored for the menu's device, the one the packet reads them back for.
        if (device)
            Utilities::setLightColor(device->modelKey(), device->serialNumber(), colour.name(), segment);
        sendDeviceLightChange(segment, colour);
        emit menu->colorChanged(segment, colour);
    }

    void updateRgbSelectBtn()
    {
        const int segment = segments->currentData().toInt();
        // All segments together have no single stored colour, so the button shows black for that
        // choice.
        const QColor colour = segment == kAllSegments ? QColor(0, 0, 0) : storedColour(segment);
        colourButton->setStyleSheet(paint(colour));
    }

    void setupSignals()
    {
        QObject::connect(segments, &QComboBox::currentIndexChanged, menu, [this] { updateRgbSelectBtn(); });
        QObject::connect(colourButton, &QPushButton::clicked, menu, [this] {
            const QColor colour = dialog(LanguageUtilities::text("SelectColor", QStringLiteral("选择颜色")));
            // A cancelled dialog changes nothing: neither the store nor the strip.
            if (!colour.isValid())
                return;
            colourButton->setStyleSheet(paint(colour));
            if (!isDeviceSupport())
                return;
            // Uses the position, not the item data. Both agree because items 0 to 3 are added in
            // order and the "all" entry lands at index 4, equal to kAllSegments; reordering the
            // items would break this.
            const int index = segments->currentIndex();
            if (index == kAllSegments) {
                // Each pass sends its own packet. Going from black to red, the first carries red,
                // black, black, black and the fourth carries four reds.
                for (int s = 0; s < DeviceController::kLightStripSegments; ++s)
                    apply(s, colour);
            } else {
                apply(index, colour);
            }
        });
        QObject::connect(restore, &QPushButton::clicked, menu, [this] {
            colourButton->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
            for (int s = 0; s < DeviceController::kLightStripSegments; ++s)
                apply(s, QColor(0, 0, 0));
        });
    }

    DeviceController *&device;
    PirrelProLightStripMenu *menu;
    QComboBox *segments = nullptr;
    QPushButton *colourButton = nullptr;
    QPushButton *restore = nullptr;
    // Replaceable through setColourDialog; the replacement must be callable and must return an
    // invalid colour for a cancel.
    ColourDialog dialog = [](const QString &title) { return QColorDialog::getColor(QColor(), nullptr, title); };
};

PirrelProLightStripMenu::PirrelProLightStripMenu(DeviceController *&device, QWidget *parent)
    : QWidget(parent), m_impl(std::make_unique<Impl>(device, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    auto *label = new QLabel(LanguageUtilities::text("RGB：", QStringLiteral("RGB：")), this);
    m_impl->segments = new QComboBox(this);
    for (int i = 0; i < 4; ++i)
        m_impl->segments->addItem(QString::number(i + 1), i);
    m_impl->segments->addItem(LanguageUtilities::text("AllSegments", QStringLiteral("all")), kAllSegments);
    QFile style(QStringLiteral(":/qss/QComboBox.qss"));
    if (style.open(QIODevice::ReadOnly))
        m_impl->segments->setStyleSheet(QString::fromUtf8(style.readAll()));
    m_impl->segments->setItemDelegate(new CustomStyleItemDelegate(m_impl->segments));
    m_impl->segments->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_impl->colourButton = new QPushButton(this);
    m_impl->restore = new QPushButton(LanguageUtilities::text("Restore Default", QStringLiteral("Restore Default")), this);
    m_impl->restore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_impl->restore->setStyleSheet(restoreStyle());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *part : {static_cast<QWidget *>(label), static_cast<QWidget *>(m_impl->segments),
                          static_cast<QWidget *>(m_impl->colourButton), static_cast<QWidget *>(m_impl->restore)}) {
        part->setFixedHeight(height());
        layout->addWidget(part);
    }
    // Comes last: the connections need the three controls to exist, and filling the box earlier
    // does not trigger a repaint of the colour button.
    m_impl->setupSignals();
}

PirrelProLightStripMenu::~PirrelProLightStripMenu() = default;

void PirrelProLightStripMenu::setVisible(bool)
{
    // The menu is never shown.
    QWidget::setVisible(false);
}

// A parent being shown can show its children without calling their setVisible, so the widget hides
// itself again here.
void PirrelProLightStripMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    hide();
}

// Const for the menu object, yet it updates the colour state shared by all menus.
void PirrelProLightStripMenu::sendDeviceLightChange(int segment, const QColor &colour) const
{
    m_impl->sendDeviceLightChange(segment, colour);
}

bool PirrelProLightStripMenu::isDeviceSupport() const
{
    return m_impl->isDeviceSupport();
}

void PirrelProLightStripMenu::updateRgbSelectBtn()
{
    m_impl->updateRgbSelectBtn();
}

void PirrelProLightStripMenu::setColourDialog(ColourDialog dialog)
{
    m_impl->dialog = std::move(dialog);
}

QComboBox *PirrelProLightStripMenu::segmentBox() const
{
    return m_impl->segments;
}

QPushButton *PirrelProLightStripMenu::colourButton() const
{
    return m_impl->colourButton;
}

QPushButton *PirrelProLightStripMenu::restoreButton() const
{
    return m_impl->restore;
}
