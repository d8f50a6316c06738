#include "inputwidgets/listenhotkeyinputbutton.h"

#include <QFontMetrics>
#include <QKeyEvent>

ListenHotKeyInputButton::ListenHotKeyInputButton(QWidget *parent)
    : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122);"
                                 " color: white; } QPushButton:hover { background-color: rgb(71, 71, 71); }"));
}

void ListenHotKeyInputButton::setDisplayText(const QString &text)
{
    setText(QFontMetrics(font()).elidedText(text, Qt::ElideRight, width()));
    setToolTip(text);
}

void ListenHotKeyInputButton::keyPressEvent(QKeyEvent *event)
{
    // The keys are recorded by the hook; here they are neither shown nor passed on.
    event->accept();
}

void ListenHotKeyInputButton::focusOutEvent(QFocusEvent *)
{
    emit listenHotKeyFocusOut();
}
