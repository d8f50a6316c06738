#include "support/kxsupportwidget.h"

KXSupportWidget::KXSupportWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KXSupportWidget"));
    setFixedSize(260, 50);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#KXSupportWidget { background-color: #2D2D2D; }"));
}
