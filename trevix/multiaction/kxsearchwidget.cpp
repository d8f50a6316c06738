/*
 * Builds a panel that holds a controller tab row with one translated label, and keeps the name of
 * the controller in use. A controller change is stored before it is announced, so a slot that asks
 * currentController() already gets the new name.
 */
#include "multiaction/kxsearchwidget.h"

#include "common/languageutilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KXSearchWidget::KXSearchWidget(QWidget *parent, bool showControllerTabs) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXSearchWidget"));
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#KXSearchWidget { background-color: #2D2D2D; }"
                                 "QLabel { color: #E0E0E0; font-weight: bold; }"));
    auto *tabs = new QWidget(this);
    tabs->setObjectName(QStringLiteral("controllerTabs"));
    tabs->setFixedHeight(25);
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("Keypad"), QStringLiteral("Keypad")), tabs));
    row->addStretch(1);
    // A layout gives a hidden widget no space, so without the tabs the panel starts directly with
    // the stretch.
    tabs->setVisible(showControllerTabs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addStretch(1);
}

void KXSearchWidget::onControllerChanged(const QString &controller)
{
    m_controller = controller;
    emit sigOnclickController(controller);
}
