// A panel that connects the old way (SIGNAL(clicked()) in a comment is not a connection).
#include "widgets/panel.h"

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    connect(m_button, SIGNAL(clicked()), this, SLOT(onClicked()));
    connect(m_slider, "2valueChanged(int)", this, "1onValue (int)");
    /* connect(m_other, SIGNAL(toggled(bool)), this, SLOT(onToggled(bool))); */
    connect(m_edit, &QLineEdit::textChanged, this, &Panel::onText);
    const char *text = "SIGNAL(not code)";
}
