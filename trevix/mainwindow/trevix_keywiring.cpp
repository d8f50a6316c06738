// Keys, light swatches, touch strips and screen strips tied to the inspector and to the
// multi-action editor, whenever the canvas builds a device view.
#include "mainwindow/trevix.h"

#include "actionlist/kxactiontreewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxlightknolabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/plugindata.h"
#include "screendevices/tolvaneshowwidget.h"

#include <QDir>
#include <QFileInfo>

#include <QLabel>
#include <QLineEdit>

// Connects the signals of keys, light swatches and strips to the inspector and to the multi-action
// editor. User input on such a widget travels as a signal either straight to an inspector slot or,
// for double clicks on routines, through a small slot that adds the editor kind and calls
// openMultiActionEditor. That method swaps the canvas for the editor. Without an inspector the
// wiring methods do nothing, so it has to exist before views are built. Key connections are not
// marked unique: a key passed in twice would deliver each signal twice.
void Trevix::onConnectActionCanvasLabelSignal(const QList<KXActionCanvasLabel *> &keys)
{
    KXPropertyInspectorWidget *inspector = this->inspector();
    if (!inspector)
        return;
    for (KXActionCanvasLabel *key : keys) {
        if (!key)
            continue;
        connect(key, &KXActionCanvasLabel::sigKeyDownForPrivatePluginAction, inspector,
                &KXPropertyInspectorWidget::sigKeyDownForPrivatePluginAction);
        connect(key, &KXActionCanvasLabel::sigKeyUpForPrivatePluginAction, inspector,
                &KXPropertyInspectorWidget::sigKeyUpForPrivatePluginAction);
        connect(key, &KXActionCanvasLabel::sigWillAppearForPrivatePluginAction, inspector,
                &KXPropertyInspectorWidget::sigWillAppearForPrivatePluginAction);
        connect(key, &KXActionCanvasLabel::sigWillDisappearForPrivatePluginAction, inspector,
                &KXPropertyInspectorWidget::sigWillDisappearForPrivatePluginAction);
        connect(key, &KXActionCanvasLabel::sigShowSelectActionTipsWidget, inspector,
                &KXPropertyInspectorWidget::showSelectActionTipsWidget);
        connect(key, &KXActionCanvasLabel::sigShowAddActionTipsWidget, inspector,
                &KXPropertyInspectorWidget::showAddActionTipsWidget);
        connect(key, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, inspector,
                &KXPropertyInspectorWidget::showActionPropertyInspectorWidget);
        connect(key, &KXActionCanvasLabel::tryToUpdateChoosingLabelPixmap, inspector,
                &KXPropertyInspectorWidget::updatePropertyInspectorActionCanvasLabelPixmap);
        connect(key, &KXActionCanvasLabel::sigSendYouTubeChatMessage, inspector,
                &KXPropertyInspectorWidget::sendYouTubeChatMessage);
        connect(key, &KXActionCanvasLabel::sigGetYouTubeViewersCounts, inspector,
                &KXPropertyInspectorWidget::getYouTubeViewersCounts);
        // One answer of the inspector reaches every key.
        connect(inspector, &KXPropertyInspectorWidget::viewersCountsChanged, key,
                &KXActionCanvasLabel::setYouTubeViewersCounts);
        // A view shows its scene before its keys are wired here, so the appearance of the
        // actions it loaded went out before this connection: it is told once more, or the
        // built-in panes would never learn of a key loaded at start (an OBS record key would
        // never show OBS's state). The panes keep one entry per key, so twice is harmless.
        if (key->haveAction() && !KXPluginManager::isPluginRemoved(key->getCurrentDeviceUUID(), key->getActionUUID()))
            emit inspector->sigWillAppearForPrivatePluginAction(key->getActionUUID(), key->getContext(), key->getSettings(-2));
        // The double-click signals carry only the key. Each kind therefore has a slot of its own,
        // and the slot chosen here decides which kind of editor opens.
        connect(key, &KXActionCanvasLabel::doubleClickedMultiAction, this, &Trevix::showMultiActionConfigWidget);
        connect(key, &KXActionCanvasLabel::doubleClickedKnobOperatingGroupAction, this,
                &Trevix::showKnobOperatingGroupActionConfigWidget);
        connect(key, &KXActionCanvasLabel::sigDoubleClickedMultiActionLunBo, this,
                &Trevix::showMultiActionConfigWidgetLunBo);
        connect(key, &KXActionCanvasLabel::sigDoubleClickedMultiActionToggle, this,
                &Trevix::showMultiActionConfigWidgetToggle);
        connect(key, &KXActionCanvasLabel::sigDoubleClickedMultiActionWheel, this,
                &Trevix::showMultiActionConfigWidgetnWheel);
        connect(key, &KXActionCanvasLabel::sigDoubleClickedMultiActionTrigger, this,
                &Trevix::showMultiActionConfigWidgetTrigger);
        // A key dropped on a routine becomes one of its steps in the multi-action editor.
        connect(key, &KXActionCanvasLabel::sigAddMultiActionItem, this,
                [this](KXActionCanvasLabel *routine, const QString &pluginPath, const ActionData &step, QPoint position) {
                    // Looked up at the moment of the drop, not when the key is wired; without an
                    // editor the drop adds no step.
                    KXMultiActionConfigWidget *editor = multiActionConfigWidget();
                    if (!editor)
                        return;
                    // cleanPath removes a trailing slash first: "plugins/sample/" becomes
                    // "plugins/sample" and yields "sample", whereas fileName on the raw path would
                    // be empty.
                    const QString folderName = QFileInfo(QDir::cleanPath(pluginPath)).fileName();
                    // With no plug-in manager the data is built from an empty object, and the step
                    // is still added.
                    PluginData plugin(KXPluginManager::instance() ? KXPluginManager::instance()->getThirdPartyPluginData(folderName)
                                                                  : QJsonObject());
                    // Path and folder name are set after construction, so they hold the dropped
                    // plug-in's values whatever the JSON contained.
                    plugin.FolderPath = pluginPath;
                    plugin.FolderName = folderName;
                    // The captured step is const, so the editor is handed a modifiable copy.
                    ActionData item = step;
                    // The editor has to point at the routine before the step is sent, or the step
                    // would be meant for whichever routine it was showing.
                    editor->setMultiActionPointer(routine);
                    emit editor->sigAddMultiActionItem(plugin, item, position);
                });
    }
}

void Trevix::onConnectActionLightKnobSignal(const QList<KXLightKnoLabel *> &knobs)
{
    if (!inspector())
        return;
    for (KXLightKnoLabel *swatch : knobs) {
        // The unique flag allows the same swatches to be passed again without the light settings
        // opening twice for one click. It works because the target is a member function; Qt cannot
        // compare lambdas this way.
        if (swatch)
            connect(swatch, &KXLightKnoLabel::sigShowLightSettingWidget, inspector(),
                    &KXPropertyInspectorWidget::showLightSettingWidget, Qt::UniqueConnection);
    }
}

// Takes a plain QWidget and casts it: null or a widget of another class is ignored without a
// message.
void Trevix::onConnectTouchbarWidgetSignal(QWidget *touchBar)
{
    auto *strip = qobject_cast<KXActionTouchBarWidget *>(touchBar);
    if (!strip || !inspector())
        return;
    connect(strip, &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged, inspector(),
            &KXPropertyInspectorWidget::showActionPropertyInspectorWidget);
    connect(strip, &KXActionTouchBarWidget::sigTouchbarSettingShow, inspector(),
            &KXPropertyInspectorWidget::showTouchbarSettingWidget);
    connect(strip, &KXActionTouchBarWidget::sigShowAddActionTipsWidget, inspector(),
            &KXPropertyInspectorWidget::showAddActionTipsWidget);
}

// Wires the inspector as for a touch bar, and adds the double clicks, since cards on this strip
// can hold routines too. Of the editor kinds only the plain routine, the carousel and the toggle
// are connected here.
void Trevix::onConnectTolvaneShowWidgetSignal(QWidget *showWidget)
{
    auto *strip = qobject_cast<TolvaneShowWidget *>(showWidget);
    if (!strip || !inspector())
        return;
    using W = TolvaneShowWidget;
    connect(strip, &W::sigTouchbarCurrentItemChanged, inspector(), &KXPropertyInspectorWidget::showActionPropertyInspectorWidget);
    connect(strip, &W::sigTouchbarSettingShow, inspector(), &KXPropertyInspectorWidget::showTouchbarSettingWidget);
    connect(strip, &W::sigShowAddActionTipsWidget, inspector(), &KXPropertyInspectorWidget::showAddActionTipsWidget);
    connect(strip, &W::doubleClickedMultiAction, this, &Trevix::showMultiActionConfigWidget);
    connect(strip, &W::sigDoubleClickedMultiActionLunBo, this, &Trevix::showMultiActionConfigWidgetLunBo);
    connect(strip, &W::sigDoubleClickedMultiActionToggle, this, &Trevix::showMultiActionConfigWidgetToggle);
    // The brightness a card sets is stored as a key's is.
    if (canvas())
        connect(strip, &W::sigUpdateActionProgressDisplay, canvas(), &KXActionCanvasWidget::onBrightnessProgress);
}

// Common path of all the double-click slots; editorKind is one of the KXMultiActionConfigWidget
// values. The inspector and the action list may be absent, but the canvas and the editor must
// exist, as both are used unchecked.
void Trevix::openMultiActionEditor(KXActionCanvasLabel *key, int editorKind)
{
    const bool carousel = editorKind == KXMultiActionConfigWidget::MultiactionActionLunBo;
    if (inspector()) {
        if (carousel) {
            // The key the inspector shows may be a carousel running: it stops while edited.
            if (KXActionCanvasLabel *shown = inspector()->shownActionCanvasLabel())
                static_cast<DeviceViewSceneKey &>(*shown).tryToStopDisplayLunbo();
        }
        // Set in both directions: opening a toggle after a carousel hides the interval field
        // again, and opening a carousel brings it back.
        if (inspector()->intervalLabel() && inspector()->intervalLineEdit()) {
            inspector()->intervalLabel()->setVisible(carousel);
            inspector()->intervalLineEdit()->setVisible(carousel);
        }
    }
    // Hiding the canvas also switches off deleteSelectedKeys, which returns early while it is
    // hidden.
    canvas()->hide();
    if (inspector()) {
        inspector()->onShowMultiActionConfigWidget();
        inspector()->show();
    }
    // Kind and key are set before the editor is shown, so it does not appear with the routine
    // edited last.
    multiActionConfigWidget()->setTextIndex(editorKind);
    multiActionConfigWidget()->setMultiActionPointer(key);
    multiActionConfigWidget()->show();
    // Comes last, when the editor already holds the key the action list is told about.
    if (actionList())
        actionList()->onMulticationsSetup(key);
}

// Reached from keys and from the screen strip alike, so the argument may come from either.
void Trevix::showMultiActionConfigWidget(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::Multiaction);
}

// Connected for keys only; neither strip type is wired to it.
void Trevix::showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::KnobOperationGroup);
}

void Trevix::showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *key)
{
    // The one kind for which openMultiActionEditor stops a running carousel and shows the interval
    // field.
    openMultiActionEditor(key, KXMultiActionConfigWidget::MultiactionActionLunBo);
}

void Trevix::showMultiActionConfigWidgetToggle(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::MultiactionActionToggle);
}

void Trevix::showMultiActionConfigWidgetnWheel(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::MultiactionActionWheel);
}

void Trevix::showMultiActionConfigWidgetTrigger(KXActionCanvasLabel *key)
{
    // Like the other kinds apart from the carousel, this leaves the interval field hidden.
    openMultiActionEditor(key, KXMultiActionConfigWidget::MultiactionActionTrigger);
}
