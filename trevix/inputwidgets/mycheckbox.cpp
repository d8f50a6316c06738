#include "inputwidgets/mycheckbox.h"

#include <QMouseEvent>

MyCheckBox::MyCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

MyCheckBox::MyCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

void MyCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    setChecked(!isChecked());
    emit clicked(isChecked());
    event->accept();
}
