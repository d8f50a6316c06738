// The knob light pane opened for a knob's light swatch (KnobLightColourPane holds the pane); no key
// is shown meanwhile.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/knoblightcolourpane.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"

#include <QPushButton>
#include <QTextEdit>

void KXPropertyInspectorWidget::showLightSettingWidget(KXLightKnoLabel *swatch)
{
    ensureBody();
    ensureBuilt(PaneGroup::KnobLight);
    d->m_iconLabel->hide();
    d->m_deleteButton->hide();
    d->m_tutorialButton->hide();
    d->m_cardSettingsButton->hide();
    if (QWidget *folder = d->m_panes.value(InspectorDispatch::Pane::Folder))
        folder->hide();
    d->m_knobLightPane->setLight(swatch);
    if (!swatch)
        return;
    initAllActionsConfigWidgetDisplay();
    releasePropertyInspectorWebView();
    clearShownKeyContext();
    d->m_iconLabel->setActionCanvasLabel(nullptr);
    d->m_iconLabel->setPixmap(QPixmap());
    // No key is shown: the title row stands empty.
    d->m_filling = true;
    d->m_titleEdit->clear();
    d->m_filling = false;
    d->m_titleEdit->setEnabled(false);
    d->m_knobLightPane->showLight();
}

KXLightKnoLabel *KXPropertyInspectorWidget::shownKnobLight() const
{
    ensureBody();
    return d->m_knobLightPane ? d->m_knobLightPane->light() : nullptr; // none before its pane is built
}
