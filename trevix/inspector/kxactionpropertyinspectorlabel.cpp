/*
 * Gives the icon preview its object name and a fixed square size.
 */
#include "inspector/kxactionpropertyinspectorlabel.h"

KXActionPropertyInspectorLabel::KXActionPropertyInspectorLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("KXActionPropertyInspectorLabel"));
    setFixedSize(72, 72);
}
