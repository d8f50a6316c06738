#pragma once

class QEvent;
class QObject;

// Qt 6.4's text edits crash when they paste from an X clipboard or selection that holds no
// data at all (nothing copied since login, or a clipboard Trevix cleared): the paste reads the
// first of no formats. The application object asks here before it delivers an event and drops
// a paste that has nothing to paste; every other event, and every paste with data, goes on.
class EmptyPasteGuard
{
public:
    // Whether the event is a paste (the paste keys, or a middle click on X) into an editable
    // text edit while the clipboard or selection it reads from is empty.
    static bool dropsEvent(QObject *receiver, QEvent *event);
};
