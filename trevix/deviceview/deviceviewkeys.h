#pragma once

#include <QList>
#include <QString>

#include <functional>

class DeviceViewKey;
class DeviceViewSceneKey;
class KXActionCanvasLabel;
class DeviceController;
class KXDeviceDisplayWidget;
class PluginEventKey;
class PressEffectKey;
class QObject;
class QImage;
class QPixmap;
class QWidget;

// A key as the view holds it: its key side (->) and its widget side (widget(), or the
// conversion where a layout takes a widget). Null when made from null.
class DeviceViewKeyRef
{
public:
    DeviceViewKeyRef(KXActionCanvasLabel *label = nullptr);
    DeviceViewSceneKey *operator->() const { return m_key; }
    DeviceViewSceneKey *key() const { return m_key; }
    QWidget *widget() const { return m_widget; }
    KXActionCanvasLabel *label() const { return m_label; }
    operator QWidget *() const { return m_widget; }
    explicit operator bool() const { return m_label != nullptr; }

private:
    KXActionCanvasLabel *m_label = nullptr;
    DeviceViewSceneKey *m_key = nullptr;
    QWidget *m_widget = nullptr;
};

// The view's one seam to the key object: making keys and the few steps that need the object
// itself (its widget, its signals, its send-image state, its background pictures). Everything
// else the view does to a key goes through DeviceViewKey and DeviceViewSceneKey; of the view's
// own files only this seam includes the key's headers (the key hosts, the touch strip and the
// virtual device's key and grid, hold key objects of their own).
namespace DeviceViewKeys {

// The key of a key widget (null when the widget is no key).
DeviceViewSceneKey *of(QWidget *widget);
// The keys of key objects, in the same order; a null entry stays null.
DeviceViewSceneKey *of(KXActionCanvasLabel *label);
const DeviceViewSceneKey *of(const KXActionCanvasLabel *label);
QList<DeviceViewSceneKey *> of(const QList<KXActionCanvasLabel *> &labels);
// The keys of the key objects that exist (null entries left out), in the same order.
QList<DeviceViewSceneKey *> presentOf(const QList<KXActionCanvasLabel *> &labels);
// The scene key behind a view key (null when it is no key object).
DeviceViewSceneKey *of(DeviceViewKey *key);
// The key object behind a key (null when it is not one).
KXActionCanvasLabel *labelOf(DeviceViewSceneKey *key);
KXActionCanvasLabel *labelOf(DeviceViewKey *key);
// The key's widget (null for null).
QWidget *widgetOf(DeviceViewSceneKey *key);
QWidget *widgetOf(KXActionCanvasLabel *label);
// The keys as plug-ins are told of them, in the same order; a null entry stays null.
QList<PluginEventKey *> pluginKeysOf(const QList<KXActionCanvasLabel *> &labels);
// The keys as the press effects of a screen key pad read them, in the same order.
QList<PressEffectKey *> pressEffectKeysOf(const QList<KXActionCanvasLabel *> &labels);

// A new key object bound to the controller's device (null: unbound until bind), child of parent.
KXActionCanvasLabel *create(DeviceController *controller, QWidget *parent);
// Binds a key to the controller's device (null: unbound).
void bind(DeviceViewKey *key, DeviceController *controller);
// A key's progress-display request (brightness and level keys), with its device's controller.
void connectProgressDisplay(KXActionCanvasLabel *label, QObject *context, std::function<void(DeviceController *)> run);
// The picture of the key's action (its state's image, without the key's title and level) each
// time the key draws it, for a widget that shows the action beside the key.
void connectActionPicture(DeviceViewSceneKey *key, QObject *context, std::function<void(const QImage &)> show);
// The key's page and folder requests go to the view's slots (gotoPreviousPage, gotoNextPage,
// gotoPage, displayChildWidget, displayParentWidget); its "first page" request runs
// gotoFirstPage at once, on the thread that asks.
void connectNavigation(DeviceViewSceneKey *key, KXDeviceDisplayWidget *view, std::function<void()> gotoFirstPage);
// Whether a full refresh writes the key's image to the device.
void setSentByRefresh(DeviceViewSceneKey *key, bool sent);
// The key's tip for choosing an action shows (after its clicked look was released).
void showSelectActionTips(DeviceViewSceneKey *key);
// The key tells its private plug-in that its action goes away.
void announcePrivatePluginLeaving(DeviceViewSceneKey *key, const QString &uuid, const QString &context);

// The previews of the background behind each key: top, the key area's; bottom, the knob
// area's. Each call sets both and repaints the keys; the Top form keeps each key's bottom
// preview. Null keys are passed over.
void setBackgroundPreviews(const QList<KXActionCanvasLabel *> &labels, const QPixmap &top, const QPixmap &bottom);
void setTopBackgroundPreview(const QList<KXActionCanvasLabel *> &labels, const QPixmap &top);
// A key object cuts its share out of its top (bottom) preview again with this gap between
// neighbouring keys; any other widget is passed over (keyslicegaps.h keeps the gap).
void repaintBackgroundShare(QObject *key, int gap);
void repaintKnobBackgroundShare(QObject *key, int gap);

} // namespace DeviceViewKeys
