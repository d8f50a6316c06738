// The carousel's switch interval, which the main window's carousel opener shows while a
// carousel is edited; the multi-action panes take it over.
#include "inspector/kxpropertyinspectorwidget.h"

#include "common/languageutilities.h"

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
