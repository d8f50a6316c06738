// The canvas's small accessors and setters over its private state.
#include "canvas/kxactioncanvaswidget_p.h"

#include <utility>

KXActionCanvasWidgetPrivate::KXActionCanvasWidgetPrivate(KXActionCanvasWidget *canvas)
    : m_keyContexts([canvas] { return canvas->getAllActionCanvasLabel(); })
{
}

void KXActionCanvasWidget::setKeyboardLayoutIndex(int index) { d->m_keyboardLayoutIndex = index; }
void KXActionCanvasWidget::setOperatingSystemIndex(int index) { d->m_operatingSystemIndex = index; }
void KXActionCanvasWidget::setDeviceProfileBar(CanvasSceneBar *bar) { d->m_sceneBar = bar; }
void KXActionCanvasWidget::setPropertyInspector(QWidget *inspector) { d->m_propertyInspector = inspector; }
void KXActionCanvasWidget::setSceneImports(SceneImports imports) { d->m_sceneImports = std::move(imports); }
void KXActionCanvasWidget::setVariantRetryDelay(int ms) { d->m_variantRetryDelayMs = ms; }
void KXActionCanvasWidget::setShowArrivalErrors(bool show) { d->m_showArrivalErrors = show; }
QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::getCurrentDisplayWidget() const { return d->m_currentView; }
bool KXActionCanvasWidget::isTouchSlideEnabled() const { return d->m_touchSlideEnabled; }
bool KXActionCanvasWidget::isTouchClickEnabled() const { return d->m_touchClickEnabled; }
SoundboardPlayers *KXActionCanvasWidget::soundboardPlayers() const { return d->m_soundboard; }
bool KXActionCanvasWidget::isRememberedKeyPress(const QString &eventId) const
{
    return d->m_rememberedKeyPresses.contains(eventId);
}
void KXActionCanvasWidget::setKeyboardConnectDelay(int ms) { d->m_keyboardConnectDelayMs = ms; }
void KXActionCanvasWidget::setDeviceInterfaces(DeviceInterfacesManage *registry) { d->m_interfaces = registry; }
KeyMarkScheduler *KXActionCanvasWidget::keyMarks() const { return d->m_keyMarks; }
void KXActionCanvasWidget::setFullScreenImageWriter(FullScreenImageWriter writer)
{
    d->m_fullScreenImageWriter = std::move(writer);
}
void KXActionCanvasWidget::setBackgroundRestoreDelay(int ms) { d->m_backgroundRestoreDelayMs = ms; }
QHash<QString, KXActionCanvasWidget::PluginProfileState> KXActionCanvasWidget::pluginProfileStates() const
{
    return d->m_pluginProfileStates;
}
void KXActionCanvasWidget::setStoreDeviceList(StoreDeviceList list) { d->m_storeDeviceList = std::move(list); }
void KXActionCanvasWidget::setControlHeldQuery(std::function<bool()> query)
{
    d->m_controlHeldQuery = std::move(query);
}
void KXActionCanvasWidget::setDeviceAddressProvider(std::function<QJsonObject(DeviceController *)> provider)
{
    d->m_deviceAddressProvider = std::move(provider);
}
void KXActionCanvasWidget::setScreenLockQuery(std::function<bool()> query)
{
    d->m_screenLockQuery = std::move(query);
}
