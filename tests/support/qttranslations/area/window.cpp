// The texts of a small window, passed through Qt's translation.
#include "window.h"

void Window::build()
{
    setWindowTitle(tr("Open"));
    m_close->setText(tr("Close %1").arg(m_name));
    m_note->setText(tr("Two\nlines"));
    m_hint->setText(tr("Not yet"));
    m_more->setText(tr("New one"));
}
