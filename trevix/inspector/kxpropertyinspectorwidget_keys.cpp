// What the keys and strips ask of the inspector. The panes that show a key's settings come
// with the inspector itself; until then the inspector records which pane was asked for.
#include "inspector/kxpropertyinspectorwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <climits>

void KXPropertyInspectorWidget::createCarouselFields()
{
    m_intervalLabel = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("StepTime"),
                                                                               QStringLiteral("轮播切换时间(ms)：")),
                                 this);
    m_intervalLabel->setObjectName(QStringLiteral("stepTimeLabel"));
    m_intervalLineEdit = new QLineEdit(this);
    m_intervalLineEdit->setObjectName(QStringLiteral("stepTimeLineEdit"));
    m_intervalLineEdit->setValidator(new QIntValidator(1, INT_MAX, m_intervalLineEdit));
    layout()->addWidget(m_intervalLabel);
    layout()->addWidget(m_intervalLineEdit);
    m_intervalLabel->hide();
    m_intervalLineEdit->hide();
}

KXActionCanvasLabel *KXPropertyInspectorWidget::shownActionCanvasLabel() const
{
    return qobject_cast<KXActionCanvasLabel *>(m_shownKey.data());
}

void KXPropertyInspectorWidget::showAddActionTipsWidget() { m_shownPane = QStringLiteral("addActionTips"); }

void KXPropertyInspectorWidget::showActionPropertyInspectorWidget(KXActionCanvasLabel *key)
{
    m_shownKey = key;
    m_shownPane = QStringLiteral("actionProperties");
}

void KXPropertyInspectorWidget::updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *key)
{
    if (key && key == shownActionCanvasLabel())
        update();
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message) { Q_UNUSED(message) }

void KXPropertyInspectorWidget::getYouTubeViewersCounts() {}

void KXPropertyInspectorWidget::showLightSettingWidget(KXLightKnoLabel *swatch)
{
    Q_UNUSED(swatch)
    m_shownPane = QStringLiteral("lightSettings");
}

void KXPropertyInspectorWidget::showTouchbarSettingWidget(KXActionCanvasLabel *key)
{
    m_shownKey = key;
    m_shownPane = QStringLiteral("touchbarSettings");
}

void KXPropertyInspectorWidget::onShowMultiActionConfigWidget() { m_multiActionEditorOpen = true; }
