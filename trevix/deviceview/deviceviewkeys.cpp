/*
 * Converts between a key object and the interfaces it implements, and wraps the steps that need
 * the concrete class. Going from a key object to an interface is a plain upcast; going back takes
 * a run-time cast that gives null for null or for a foreign object. The helpers that need the
 * object behind a scene key go through labelOf and do nothing, or return null, when it finds none.
 */
#include "deviceview/deviceviewkeys.h"
#include "devicecontrol/devicecontroller.h"

#include "keys/deviceviewkey.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"

// The upcasts are done once here; all three pointers refer to the same object and none of them
// keeps it alive.
DeviceViewKeyRef::DeviceViewKeyRef(KXActionCanvasLabel *label) : m_label(label), m_key(label), m_widget(label) {}

namespace DeviceViewKeys {

namespace {

// Each key object as the interface Key it implements, in the same order; nulls stay null.
template <typename Key>
QList<Key *> asEach(const QList<KXActionCanvasLabel *> &labels)
{
    // The pointers are converted one by one because an interface's address can differ from the
    // object's own, so the list cannot simply be reinterpreted.
    QList<Key *> keys;
    keys.reserve(labels.size());
    for (KXActionCanvasLabel *label : labels)
        keys.append(label);
    return keys;
}

} // namespace

DeviceViewSceneKey *of(QWidget *widget)
{
    // Checks the actual object at run time, so a plain widget gives null.
    return dynamic_cast<DeviceViewSceneKey *>(widget);
}

DeviceViewSceneKey *of(KXActionCanvasLabel *label)
{
    return label;
}

const DeviceViewSceneKey *of(const KXActionCanvasLabel *label)
{
    return label;
}

QList<DeviceViewSceneKey *> of(const QList<KXActionCanvasLabel *> &labels)
{
    return asEach<DeviceViewSceneKey>(labels);
}

// Leaving out nulls shifts the later positions: {a, null, b} becomes {a, b}, so an index into the
// result is not an index into labels. Where positions matter, of() keeps them.
QList<DeviceViewSceneKey *> presentOf(const QList<KXActionCanvasLabel *> &labels)
{
    QList<DeviceViewSceneKey *> keys;
    for (KXActionCanvasLabel *label : labels) {
        if (label)
            keys.append(label);
    }
    return keys;
}

DeviceViewSceneKey *of(DeviceViewKey *key)
{
    return labelOf(key);
}

KXActionCanvasLabel *labelOf(DeviceViewSceneKey *key)
{
    return dynamic_cast<KXActionCanvasLabel *>(key);
}

KXActionCanvasLabel *labelOf(DeviceViewKey *key)
{
    return dynamic_cast<KXActionCanvasLabel *>(key);
}

QWidget *widgetOf(DeviceViewSceneKey *key)
{
    return labelOf(key);
}

QWidget *widgetOf(KXActionCanvasLabel *label)
{
    return label;
}

QList<PluginEventKey *> pluginKeysOf(const QList<KXActionCanvasLabel *> &labels)
{
    return asEach<PluginEventKey>(labels);
}

QList<PressEffectKey *> pressEffectKeysOf(const QList<KXActionCanvasLabel *> &labels)
{
    return asEach<PressEffectKey>(labels);
}

KXActionCanvasLabel *create(DeviceController *controller, QWidget *parent)
{
    return new KXActionCanvasLabel(controller, parent);
}

void bind(DeviceViewKey *key, DeviceController *controller)
{
    if (key)
        key->setCurrentDevice(controller);
}

void connectProgressDisplay(KXActionCanvasLabel *label, QObject *context, std::function<void(DeviceController *)> run)
{
    if (!label)
        return;
    // The connection ends when either the label or context is destroyed. Each call adds another
    // one, so connecting the same key twice would run the callback twice per request.
    QObject::connect(label, &KXActionCanvasLabel::sigUpdateActionProgressDisplay, context,
                     [run = std::move(run)](DeviceController *controller) { run(controller); });
}

void connectActionPicture(DeviceViewSceneKey *key, QObject *context, std::function<void(const QImage &)> show)
{
    KXActionCanvasLabel *label = labelOf(key);
    if (!label)
        return;
    QObject::connect(label, &KXActionCanvasLabel::sigActionPictureChanged, context,
                     [show = std::move(show)](const QImage &picture) { show(picture); });
}

void connectNavigation(DeviceViewSceneKey *key, KXDeviceDisplayWidget *view, std::function<void()> gotoFirstPage)
{
    KXActionCanvasLabel *label = labelOf(key);
    if (!label)
        return;
    // The label itself is the context object, so the callback can run until the label is gone, and
    // whatever it captured has to live that long. The direct connection runs it before the emit
    // returns; the text the signal carries is dropped.
    QObject::connect(label, &KXActionCanvasLabel::sigGotoFirstPage, label,
                     [run = std::move(gotoFirstPage)](const QString &) { run(); }, Qt::DirectConnection);
    // From here on the view is the receiver and the connection type is automatic: a signal emitted
    // on another thread than the view's is queued to it.
    QObject::connect(label, &KXActionCanvasLabel::sigPreviousPage, view, &KXDeviceDisplayWidget::gotoPreviousPage);
    QObject::connect(label, &KXActionCanvasLabel::sigNextPage, view, &KXDeviceDisplayWidget::gotoNextPage);
    QObject::connect(label, &KXActionCanvasLabel::sigGotoPage, view, &KXDeviceDisplayWidget::gotoPage);
    QObject::connect(label, &KXActionCanvasLabel::doubleClickedFolderAction, view,
                     &KXDeviceDisplayWidget::displayChildWidget);
    QObject::connect(label, &KXActionCanvasLabel::doubleClickedReturnAction, view,
                     &KXDeviceDisplayWidget::displayParentWidget);
}

void setSentByRefresh(DeviceViewSceneKey *key, bool sent)
{
    if (KXActionCanvasLabel *label = labelOf(key))
        label->setSendImageState(sent ? KXActionCanvasLabel::SendImage : KXActionCanvasLabel::DoNotSendImage);
}

void showSelectActionTips(DeviceViewSceneKey *key)
{
    if (KXActionCanvasLabel *label = labelOf(key))
        emit label->sigShowSelectActionTipsWidget();
}

void announcePrivatePluginLeaving(DeviceViewSceneKey *key, const QString &uuid, const QString &context)
{
    if (KXActionCanvasLabel *label = labelOf(key))
        emit label->sigWillDisappearForPrivatePluginAction(uuid, context);
}

namespace {

void showBackgroundPreviews(KXActionCanvasLabel *label, const QPixmap &top, const QPixmap &bottom)
{
    label->setBackgroundPreviews(top, bottom);
    label->update();
}

} // namespace

void setBackgroundPreviews(const QList<KXActionCanvasLabel *> &labels, const QPixmap &top, const QPixmap &bottom)
{
    for (KXActionCanvasLabel *label : labels) {
        if (label)
            showBackgroundPreviews(label, top, bottom);
    }
}

void setTopBackgroundPreview(const QList<KXActionCanvasLabel *> &labels, const QPixmap &top)
{
    for (KXActionCanvasLabel *label : labels) {
        // The label's own bottom preview is handed back to it because the shared helper replaces
        // both.
        if (label)
            showBackgroundPreviews(label, top, label->model().image().bottomBackgroundPreview());
    }
}

void repaintBackgroundShare(QObject *key, int gap)
{
    // The stored preview goes back in unchanged and only the gap is new, so the share can be cut
    // again without the caller holding the picture.
    if (auto *label = qobject_cast<KXActionCanvasLabel *>(key))
        label->setBackgroundPicture(label->model().image().topBackgroundPreview(), gap);
}

void repaintKnobBackgroundShare(QObject *key, int gap)
{
    if (auto *label = qobject_cast<KXActionCanvasLabel *>(key))
        label->setKnobBackgroundPicture(label->model().image().bottomBackgroundPreview(), gap);
}

} // namespace DeviceViewKeys
