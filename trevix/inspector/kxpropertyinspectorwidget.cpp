#include "inspector/kxpropertyinspectorwidget.h"

#include "common/languageutilities.h"
#include "inspector/kxactionpropertyinspectorlabel.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

KXPropertyInspectorWidget::KXPropertyInspectorWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXPropertyInspectorWidget"));
    setStyleSheet(QStringLiteral("#KXPropertyInspectorWidget { background-color: #2D2D2D; }"));
    m_tips = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectActionTips"),
                                                                      QStringLiteral("Select a key to edit its action")),
                        this);
    m_tips->setAlignment(Qt::AlignCenter);
    m_tips->setStyleSheet(QStringLiteral("color: #8C8C8C; font-size: 14px;"));
    m_iconLabel = new KXActionPropertyInspectorLabel(this);
    m_iconLabel->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tips);
    createCarouselFields();
}

void KXPropertyInspectorWidget::showSelectActionTipsWidget()
{
    ++m_tipsShown;
    m_tips->show();
}

void KXPropertyInspectorWidget::onMultiActionCurrentItemChanged(int index, const QString &actionUUID)
{
    m_multiActionItem = index;
    m_multiActionAction = actionUUID;
}

void KXPropertyInspectorWidget::updateDeviceStyle(const QString &modelKey) { m_style = modelKey; }

void KXPropertyInspectorWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
