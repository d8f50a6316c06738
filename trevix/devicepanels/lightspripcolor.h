#pragma once

#include "devicemodels/lightstripmodels.h"
#include "devicepanels/specialbrightnessprocess.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>

class DeviceController;
class QPushButton;

// The light-strip colour row of the settings window: a colour box that opens the colour
// dialog and a restore button that gives the strip back its own colours ("DELED"). A chosen
// colour goes to every LED of the strip, dimmed to the strip's limit, and is stored as the
// row's device's colour; "RGBMODE" marks the device's own colours.
class LightSpripColor : public QWidget
{
    Q_OBJECT

public:
    // Asks the user for a colour (initial colour, title); an invalid colour means cancelled.
    using ColourDialog = std::function<QColor(const QColor &initial, const QString &title)>;
    // Milliseconds of a monotonic clock, for the restore button's one-second guard.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kRestoreGuardMs = 1000;

    LightSpripColor(DeviceController *&device, QWidget *parent = nullptr);

    void Update();
    void setColorBoxValue();
    QColor loadCurrnetDeviceColor() const;
    void saveCurrentDeviceColor(const QColor &colour);
    void saveResetDeviceColor();
    void registerColorSelected(QPushButton *button);
    void registerChangeLightSpripColor();
    void registerResetLightSpripColor(QPushButton *button);
    void sendResetDeviceColor();
    void sendDeviceColorChange(const QColor &colour);

    static QList<QPair<QString, int>> supportedDeviceNames();
    static QList<LightStripModels::VendorProduct> supportedDeviceVpids();
    static bool lightSpripColorSupported(const QString &modelKey);
    static bool lightSpripColorSupported(quint32 vendorId, quint32 productId);
    static int lightSpripLedCounts(const QString &modelKey);
    static int lightSpripLedCounts(quint32 vendorId, quint32 productId);
    static void sendDeviceColorMode(DeviceController *device, LightSpripMode mode);
    static void setLightSpripFollowSystem(DeviceController *device);
    static void setLigthSpripOnAlltime(DeviceController *device);
    static void setLightSpripOffAlltime(DeviceController *device);

    void setColourDialog(ColourDialog dialog) { m_dialog = std::move(dialog); }
    static void setClock(Clock clock);
    QColor currentColour() const { return m_colour; }
    bool isReset() const { return m_reset; }
    QPushButton *colourBox() const { return m_colourBox; }
    QPushButton *restoreButton() const { return m_restoreButton; }

signals:
    void changeLightSpripColor(const QColor &colour);

private:
    static QString storageKey(DeviceController *device);

    DeviceController *&m_device;
    QColor m_colour{0, 0, 0};
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    int m_alpha = 0;
    bool m_reset = true;
    QPushButton *m_colourBox = nullptr;
    QPushButton *m_restoreButton = nullptr;
    ColourDialog m_dialog;
};
