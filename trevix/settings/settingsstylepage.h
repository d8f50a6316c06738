#pragma once

// The Style page of the settings window (KXSetting::setStylePageFactory): the appearance
// editors make it above the settings window, which reloads it through this interface.
class SettingsStylePage
{
public:
    virtual ~SettingsStylePage() = default;
    // Loads the current device's stored title style into the page.
    virtual void getFontStyleGlobal() = 0;
};
