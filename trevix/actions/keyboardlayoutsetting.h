#pragma once

#include <QString>

#include <functional>

// The keyboard operating-system choice of the settings window ("Windows" or "Mac"). The
// settings window implements it while it exists; without one the layout switch does nothing.
class KeyboardLayoutSetting
{
public:
    virtual ~KeyboardLayoutSetting() = default;

    // Asked for on the GUI thread before any is installed, the maker (the main window's
    // settings window, made on first need) installs one first.
    static KeyboardLayoutSetting *instance();
    static void setInstance(KeyboardLayoutSetting *setting);
    static void setMaker(std::function<void()> maker);

    virtual QString currentText() const = 0;
    // Storing the choice and telling the device views (which send the layout packet) is the
    // settings window's.
    virtual void setCurrentText(const QString &text) = 0;
};

// The highest key brightness in percent the brightness action raises to per model.
class KeyBrightnessLimits
{
public:
    static int maximumKeyBrightness(const QString &modelKey);
    // The three Halvu pads.
    static bool isHalvuFamily(const QString &modelKey);
};
