#pragma once

#include <QString>

// Whether page-goto keys show their page number, kept per device under
// "ShowPageNum/<model key><serial number>" (0 or 2; on when missing). Keys read it when they
// compose their pictures; the inspector's box (KXShowPageNumCheckBox) writes it.
namespace PageNumberSetting {

// The settings key of the device selected in the user interface.
QString currentDeviceKey();
bool shownForCurrentDevice();

} // namespace PageNumberSetting
