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

#include <QLabel>
#include <QLineEdit>

void Trevix::connectKeyWiring()
{
    connect(m_canvas, &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal, this,
            &Trevix::onConnectActionCanvasLabelSignal);
    connect(m_canvas, &KXActionCanvasWidget::sigConnectActionLightKnobSignal, this,
            &Trevix::onConnectActionLightKnobSignal);
    connect(m_canvas, &KXActionCanvasWidget::sigConnectTouchbarWidgetSignal, this,
            &Trevix::onConnectTouchbarWidgetSignal);
    connect(m_canvas, &KXActionCanvasWidget::sigConnectTolvaneShowWidgetWidgetSignal, this,
            &Trevix::onConnectTolvaneShowWidgetSignal);
}

void Trevix::onConnectActionCanvasLabelSignal(const QList<KXActionCanvasLabel *> &keys)
{
    KXPropertyInspectorWidget *inspector = m_inspector;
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
    }
}

void Trevix::onConnectActionLightKnobSignal(const QList<QObject *> &knobs)
{
    if (!m_inspector)
        return;
    for (QObject *object : knobs) {
        if (auto *swatch = qobject_cast<KXLightKnoLabel *>(object))
            connect(swatch, &KXLightKnoLabel::sigShowLightSettingWidget, m_inspector,
                    &KXPropertyInspectorWidget::showLightSettingWidget);
    }
}

void Trevix::onConnectTouchbarWidgetSignal(QWidget *touchBar)
{
    auto *strip = qobject_cast<KXActionTouchBarWidget *>(touchBar);
    if (!strip || !m_inspector)
        return;
    connect(strip, &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged, m_inspector,
            &KXPropertyInspectorWidget::showActionPropertyInspectorWidget);
    connect(strip, &KXActionTouchBarWidget::sigTouchbarSettingShow, m_inspector,
            &KXPropertyInspectorWidget::showTouchbarSettingWidget);
    connect(strip, &KXActionTouchBarWidget::sigShowAddActionTipsWidget, m_inspector,
            &KXPropertyInspectorWidget::showAddActionTipsWidget);
}

void Trevix::onConnectTolvaneShowWidgetSignal(QWidget *showWidget)
{
    if (!showWidget || !m_inspector)
        return;
    // The screen strip's class comes with the card-strip widgets: its signals are matched
    // by name, and only those it has are connected.
    const struct
    {
        const char *signal;
        QObject *receiver;
        const char *member;
    } rows[] = {
        {SIGNAL(sigTouchbarCurrentItemChanged(KXActionCanvasLabel *)), m_inspector,
         SLOT(showActionPropertyInspectorWidget(KXActionCanvasLabel *))},
        {SIGNAL(sigTouchbarSettingShow(KXActionCanvasLabel *)), m_inspector,
         SLOT(showTouchbarSettingWidget(KXActionCanvasLabel *))},
        {SIGNAL(sigShowAddActionTipsWidget()), m_inspector, SLOT(showAddActionTipsWidget())},
        {SIGNAL(doubleClickedMultiAction(KXActionCanvasLabel *)), this,
         SLOT(showMultiActionConfigWidget(KXActionCanvasLabel *))},
        {SIGNAL(sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *)), this,
         SLOT(showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *))},
        {SIGNAL(sigDoubleClickedMultiActionToggle(KXActionCanvasLabel *)), this,
         SLOT(showMultiActionConfigWidgetToggle(KXActionCanvasLabel *))},
    };
    for (const auto &row : rows) {
        const QByteArray signature = QMetaObject::normalizedSignature(row.signal + 1);
        if (showWidget->metaObject()->indexOfSignal(signature.constData()) >= 0)
            connect(showWidget, row.signal, row.receiver, row.member);
    }
}

void Trevix::openMultiActionEditor(KXActionCanvasLabel *key, int editorKind)
{
    const bool carousel = editorKind == KXMultiActionConfigWidget::MultiactionActionLunBo;
    if (m_inspector) {
        if (carousel) {
            // The key the inspector shows may be a carousel running: it stops while edited.
            if (KXActionCanvasLabel *shown = m_inspector->shownActionCanvasLabel())
                shown->tryToStopDisplayLunbo();
        }
        if (m_inspector->intervalLabel() && m_inspector->intervalLineEdit()) {
            m_inspector->intervalLabel()->setVisible(carousel);
            m_inspector->intervalLineEdit()->setVisible(carousel);
        }
    }
    m_canvas->hide();
    if (m_inspector) {
        m_inspector->onShowMultiActionConfigWidget();
        m_inspector->show();
    }
    m_multiActionConfig->setTextIndex(editorKind);
    m_multiActionConfig->setMultiActionPointer(key);
    m_multiActionEditor->show();
    if (m_actionList)
        m_actionList->onMulticationsSetup(key);
}

void Trevix::showMultiActionConfigWidget(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::Multiaction);
}

void Trevix::showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel *key)
{
    openMultiActionEditor(key, KXMultiActionConfigWidget::KnobOperationGroup);
}

void Trevix::showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *key)
{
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
    openMultiActionEditor(key, KXMultiActionConfigWidget::MultiactionActionTrigger);
}
