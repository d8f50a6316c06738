#pragma once

class HadrixWidget;
class KXDeviceDisplayWidget;
class KXReplaceWidget;
class QWidget;

// The family panels a device view carries, built right after the view's own assembly: the
// dial-pad widget in place of a key grid for the Orvo-Hadrix dial pod, and the F-key popup
// that every view holds (hidden; its event filter closes it and sends).
namespace DevicePanelsAssembly {

// Both of the below, as the model asks. mainWindow may be null (no action list, no
// window-shown signal; the ring then opens while the view's own window is away).
void attach(KXDeviceDisplayWidget *view, QWidget *mainWindow);
HadrixWidget *attachDialPad(KXDeviceDisplayWidget *view, QWidget *mainWindow);
KXReplaceWidget *attachKeyReplacementPopup(KXDeviceDisplayWidget *view);

} // namespace DevicePanelsAssembly
