/*
 * Lays out the strip once, in the constructor, and afterwards only passes device changes on to the
 * button that follows them. The layout and the child widgets belong to the strip and go with it.
 */
#include "support/kxsupportwidget.h"

#include "support/kxsupportcontacts.h"
#include "support/kxsupportlinkbuttons.h"

#include <QHBoxLayout>

KXSupportWidget::KXSupportWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXSupportWidget"));
    setFixedSize(260, 50);
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // selector below uses the object name, so the colour is not applied to the children.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#KXSupportWidget { background-color: #2D2D2D; }"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    m_label = new KXSupportTextLabel(this);
    // The caption takes the room the buttons leave (it wraps in it), the buttons on the right.
    row->addWidget(m_label, 1);
    m_vennet = new KXSupportVennetButton(this);
    // The order of this list is the order on screen. The element type is spelled out because the
    // buttons have different classes, from which no common type could be deduced.
    for (QWidget *button : std::initializer_list<QWidget *>{
             new KXSupportForumButton(this), new KXSupportFacebookButton(this), new KXSupportDiscordButton(this),
             new KXSupportRedditButton(this), new KXSupportTiktokButton(this), new KXSupportInstagramButton(this),
             m_vennet, new KXSupportQQButton(this), new KXSupportWeChatButton(this)})
        row->addWidget(button, 0, Qt::AlignVCenter);
}

void KXSupportWidget::updateSupportWidget(const QString &modelKey)
{
    m_vennet->refreshEmail(modelKey);
}
