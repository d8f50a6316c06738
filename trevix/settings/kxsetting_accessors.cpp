// The settings window's small accessors and setters over its private state.
#include "settings/kxsetting_p.h"

#include "settings/pluginspage.h"
#include "settings/screenshotoptionspage.h"

// Only the pointer is stored: the window is not reparented and no signal goes out, so code that
// read mainWindow() earlier is not told of the change.
void KXSetting::setMainWindow(QWidget *window) { d->m_mainWindow = window; }
QWidget *KXSetting::mainWindow() const { return d->m_mainWindow; }
QString KXSetting::currentModelKey() const { return d->m_currentModelKey; }
QString KXSetting::currentSerialNumber() const { return d->m_currentSerialNumber; }
// Answers from the stored flag without asking the device, so it is only as fresh as the last write
// to that flag.
bool KXSetting::isCurrentDeviceConnected() const { return d->m_connected; }
bool KXSetting::hasMultipleRememberedDevices() const { return d->m_multipleDevices; }
// The displayed pair is kept in fields of its own, apart from the current model key and serial
// number, so the two pairs can differ; don't use one in place of the other.
QString KXSetting::displayedModel() const { return d->m_model; }
QString KXSetting::displayedSerialNumber() const { return d->m_serialNumber; }
QComboBox *KXSetting::osComboBox() const { return d->m_osComboBox; }
QComboBox *KXSetting::languageComboBox() const { return d->m_languageComboBox; }
QCheckBox *KXSetting::touchSlideCheckBox() const { return d->m_touchSlideCheckBox; }
QCheckBox *KXSetting::touchClickCheckBox() const { return d->m_touchClickCheckBox; }
// The box belongs to the plug-ins page and is reached through it without a null check, so a window
// built in parts must have that page before this is called.
QCheckBox *KXSetting::pluginDebuggingCheckBox() const { return d->m_pluginsPage->debuggingBox(); }
QCheckBox *KXSetting::obsPluginCheckBox() const { return d->m_pluginsPage->obsBox(); }
QWidget *KXSetting::fontStyleGlobalWidget() const { return d->m_fontStyleWidget; }
QWidget *KXSetting::keycapSkinWidget() const { return d->m_keycapSkinWidget; }
QWidget *KXSetting::deviceAddressWidget() const { return d->m_deviceAddressWidget; }
// Although const, this can create widgets: the Scene page is built on first need, so call it on
// the GUI thread. The field is read after ensureScenePage(), as a pointer taken before it could
// predate the editor.
KXProfileEditor *KXSetting::profileEditor() const
{
    ensureScenePage();
    return d->m_profileEditor;
}
// Follows the same build-then-read order as profileEditor(); whichever of the two is called first
// triggers the build, and the later call finds the page there.
KXProfileConfigurator *KXSetting::profileConfigurator() const
{
    ensureScenePage();
    return d->m_profileConfigurator;
}
// The three screenshot boxes are looked up through their page at each call, so m_screenshotPage
// must already be set.
QCheckBox *KXSetting::proportionalScalingCheckBox() const { return d->m_screenshotPage->proportionalScaling(); }
QCheckBox *KXSetting::roundedCornersCheckBox() const { return d->m_screenshotPage->roundedCorners(); }
QCheckBox *KXSetting::circularScreenshotCheckBox() const { return d->m_screenshotPage->circular(); }
int KXSetting::languageIndex() const { return d->m_languageIndex; }
// Returned by value: changing the result leaves the window's stored profile as it was.
ProfileInformation KXSetting::editedProfile() const { return d->m_editedProfile; }
bool KXSetting::editedProfileRemoved() const { return d->m_editedProfileRemoved; }
bool KXSetting::isEditProfileWidgetOpen() const { return d->m_editProfileOpen; }
ProfileInformation KXSetting::sharedProfile() const { return d->m_sharedProfile; }
ProfileInformation KXSetting::renamedProfile() const { return d->m_renamedProfile; }
int KXSetting::languageComboRefreshes() const { return d->m_languageComboRefreshes; }
QString KXSetting::brightnessDisplayDevice() const { return d->m_brightnessDevice; }
QStringList KXSetting::firmwareChecks() const { return d->m_firmwareChecks; }
QString KXSetting::firmwareVersion() const { return d->m_firmwareVersion; }
int KXSetting::osChoice() const { return d->m_osChoice; }
Updater *KXSetting::updater() const { return d->m_updater; }
UpdaterFirmware *KXSetting::updaterFirmware() const { return d->m_updaterFirmware; }
kxUpdateCheckVersion *KXSetting::updateCheckVersion() const { return d->m_updateChecker; }
// The page holds this switch and the window keeps no copy, so the getter below cannot disagree
// with it.
void KXSetting::setPluginDropImportEnabled(bool enabled) { d->m_pluginsPage->setDropImportEnabled(enabled); }
bool KXSetting::isPluginDropImportEnabled() const { return d->m_pluginsPage->isDropImportEnabled(); }
QPushButton *KXSetting::bootLogoButton() const { return d->m_bootLogoButton; }
// Just records the flag; nothing on screen is refreshed from here.
void KXSetting::setHasMultipleRememberedDevices(bool multiple) { d->m_multipleDevices = multiple; }
