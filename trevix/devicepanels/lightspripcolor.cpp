/*
 * Shows a colour box and a restore button for a light strip, then sends and stores what the user
 * picks. A click on the box asks m_dialog for a colour, and changeLightSpripColor carries it to a
 * handler that sends it to the device and saves it. The restore button saves a marker instead of a
 * colour and asks the device for its own colours. The device is read through a reference to the
 * owner's pointer, so after a switch Update must run to load and send the new device's choice.
 */
#include "devicepanels/lightspripcolor.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/lightstripmodels.h"
#include "devicecontrol/devicecontroller.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace {

// Must stay text that QColor cannot parse: setColorBoxValue recognises the reset state by the
// invalid colour that results.
const char kDeviceColours[] = "RGBMODE";

// The default clock starts its timer on the first reading, so it counts from first use and not
// from program start.
LightSpripColor::Clock &restoreClock()
{
    static LightSpripColor::Clock value = [] {
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
    return value;
}

// One last accepted restore for the whole program.
std::optional<qint64> &lastRestore()
{
    // Empty until a restore is accepted, so the first click passes whatever the clock reads.
    static std::optional<qint64> value;
    return value;
}

QString restoreStyle()
{
    return QStringLiteral("QPushButton { background-color: rgb(55, 55, 55); border: 1px solid #2980b9; color: white; "
                          "border-radius: 5px; }QPushButton:hover { background-color: rgb(80, 80, 80); border: 2px "
                          "solid #1c6691; }QPushButton:pressed { background-color: #1f77b4; border: 2px solid #1c6691; }");
}

} // namespace

void LightSpripColor::setClock(Clock value)
{
    // Readings of two clocks cannot be compared, so the last restore time is dropped with the old
    // clock.
    restoreClock() = std::move(value);
    lastRestore().reset();
}

QList<QPair<QString, int>> LightSpripColor::supportedDeviceNames()
{
    // The row keeps no model list of its own; this and the lookups below pass straight through to
    // LightStripModels.
    return LightStripModels::colourModels();
}

QList<LightStripModels::VendorProduct> LightSpripColor::supportedDeviceVpids()
{
    return LightStripModels::colourIds();
}

bool LightSpripColor::lightSpripColorSupported(const QString &modelKey)
{
    return LightStripModels::hasColour(modelKey);
}

bool LightSpripColor::lightSpripColorSupported(quint32 vendorId, quint32 productId)
{
    return LightStripModels::hasColour(vendorId, productId);
}

int LightSpripColor::lightSpripLedCounts(const QString &modelKey)
{
    return LightStripModels::ledCount(modelKey);
}

int LightSpripColor::lightSpripLedCounts(quint32 vendorId, quint32 productId)
{
    return LightStripModels::ledCount(vendorId, productId);
}

void LightSpripColor::sendDeviceColorMode(DeviceController *device, LightSpripMode mode)
{
    if (device)
        device->setLightStripMode(int(mode));
}

void LightSpripColor::setLightSpripFollowSystem(DeviceController *device)
{
    sendDeviceColorMode(device, LightSpripMode::FollowSystem);
}

void LightSpripColor::setLigthSpripOnAlltime(DeviceController *device)
{
    sendDeviceColorMode(device, LightSpripMode::OnAllTime);
}

void LightSpripColor::setLightSpripOffAlltime(DeviceController *device)
{
    sendDeviceColorMode(device, LightSpripMode::OffAllTime);
}

// Keeps a reference to the caller's pointer, which must outlive this widget. Without a parent no
// controls are built and both button pointers stay null, but the dialog is set and the device
// calls still work.
LightSpripColor::LightSpripColor(DeviceController *&device, QWidget *parent) : QWidget(parent), m_device(device)
{
    m_dialog = [](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, nullptr, title);
    };
    if (!parent)
        return;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    auto *rgb = new QLabel(LanguageUtilities::text("RGB：", QStringLiteral("RGB：")), this);
    rgb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rgb->setFixedHeight(30);
    m_colourBox = new QPushButton(this);
    m_colourBox->setFixedSize(36, 26);
    first->addWidget(rgb);
    first->addWidget(m_colourBox);
    first->addStretch();
    auto *second = new QHBoxLayout;
    auto *reset = new QLabel(LanguageUtilities::text("Reset RGB：", QStringLiteral("Reset RGB：")), this);
    reset->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    reset->setFixedHeight(30);
    m_restoreButton = new QPushButton(LanguageUtilities::text("Restore Default", QStringLiteral("Restore Default")), this);
    m_restoreButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_restoreButton->setFixedHeight(m_colourBox->height());
    m_restoreButton->setStyleSheet(restoreStyle());
    second->addWidget(reset);
    second->addWidget(m_restoreButton);
    column->addLayout(first);
    column->addLayout(second);
    // Update loads the colour only when the row is shown, so this call gives the box its colour in
    // the hidden case too.
    setColorBoxValue();
    registerColorSelected(m_colourBox);
    registerChangeLightSpripColor();
    registerResetLightSpripColor(m_restoreButton);
    Update();
}

// The serial number keeps two devices of the same model apart. The device is dereferenced
// unchecked, so callers test for null first.
QString LightSpripColor::storageKey(DeviceController *device)
{
    return QStringLiteral("DeviceColor/") + device->modelKey() + device->serialNumber();
}

QColor LightSpripColor::loadCurrnetDeviceColor() const
{
    if (!m_device)
        return QColor(255, 170, 255);
    // A device with nothing stored yields the marker, and so an invalid colour, just like one that
    // was reset.
    return QColor(Utilities::settingsValue(storageKey(m_device), QString::fromLatin1(kDeviceColours)).toString());
}

void LightSpripColor::saveCurrentDeviceColor(const QColor &colour)
{
    if (!m_device)
        return;
    // name() writes "#rrggbb", so (255, 0, 16) is stored as "#ff0010" and the alpha is not kept.
    Utilities::setSettingsValue(storageKey(m_device), colour.name());
}

void LightSpripColor::saveResetDeviceColor()
{
    if (!m_device)
        return;
    Utilities::setSettingsValue(storageKey(m_device), QString::fromLatin1(kDeviceColours));
}

void LightSpripColor::setColorBoxValue()
{
    const QSignalBlocker blocker(m_colourBox);
    m_colour = loadCurrnetDeviceColor();
    // m_colour may stay invalid here; only the painted box falls back to black.
    m_reset = !m_colour.isValid();
    const QColor shown = m_colour.isValid() ? m_colour : QColor(0, 0, 0);
    if (m_colourBox)
        m_colourBox->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: none; }")
                                       .arg(shown.red())
                                       .arg(shown.green())
                                       .arg(shown.blue()));
}

void LightSpripColor::registerColorSelected(QPushButton *button)
{
    if (!button)
        return;
    connect(button, &QPushButton::clicked, this, [this] {
        const QColor chosen = m_dialog(m_colour, LanguageUtilities::text("SelectColor", QStringLiteral("选择颜色")));
        // A cancelled dialog keeps the current colour.
        if (!chosen.isValid())
            return;
        m_colour = chosen;
        m_red = chosen.red();
        m_green = chosen.green();
        m_blue = chosen.blue();
        m_alpha = chosen.alpha();
        m_colourBox->setStyleSheet(
            QStringLiteral("background-color: rgb(%1, %2, %3);").arg(m_red).arg(m_green).arg(m_blue));
        // The handler runs directly within this emit, so the colour has been sent and saved when
        // it returns.
        emit changeLightSpripColor(QColor(m_red, m_green, m_blue, m_alpha));
    });
}

// Call once per widget: a second connection would send and save each chosen colour twice.
void LightSpripColor::registerChangeLightSpripColor()
{
    connect(this, &LightSpripColor::changeLightSpripColor, this, [this](const QColor &colour) {
        sendDeviceColorChange(colour);
        saveCurrentDeviceColor(colour);
    });
}

void LightSpripColor::registerResetLightSpripColor(QPushButton *button)
{
    if (!button)
        return;
    connect(button, &QPushButton::clicked, this, [this] {
        const qint64 now = restoreClock()();
        // With a restore accepted at 5000, a click at 5999 is ignored and one at 6000 passes.
        // Ignored clicks do not move the stored time, so steady clicking cannot extend the wait.
        if (lastRestore() && now - *lastRestore() < kRestoreGuardMs)
            return;
        lastRestore() = now;
        m_colour = QColor(0, 0, 0);
        m_red = m_green = m_blue = m_alpha = 0;
        m_colourBox->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(0, 0, 0); border: none; }"));
        saveResetDeviceColor();
        sendResetDeviceColor();
    });
}

void LightSpripColor::sendResetDeviceColor()
{
    if (m_device)
        m_device->restoreLightStripColours();
}

void LightSpripColor::sendDeviceColorChange(const QColor &colour)
{
    if (m_device)
        m_device->setLightStripColour(colour);
}

void LightSpripColor::Update()
{
    // The null test comes first because both later tests use the device.
    const bool shown = m_device && ShowStrategy::shouldShowByFirmwareVersion_QARNFendol(m_device)
                       && LightStripModels::hasColour(m_device->modelKey());
    setVisible(shown);
    if (!shown)
        return;
    setColorBoxValue();
    // Showing the row also writes to the device, so Update is more than a repaint.
    if (m_reset)
        sendResetDeviceColor();
    else
        sendDeviceColorChange(m_colour);
}
