#pragma once

#include <QObject>
#include <QPointer>

class KXDebugger;
class Trevix;

// The log window: the plug-in server's and the token server's log lines go there; every other
// pane sends its own.
// The window is made when first asked for (to be shown): until then no line has a place, as
// a hidden log window keeps none.
class LogWindowPane : public QObject
{
public:
    explicit LogWindowPane(Trevix *window);
    void wire();
    KXDebugger *widget() const; // made on the first call
    KXDebugger *made() const { return m_widget; }
    void print(const QString &message);

private:
    mutable QPointer<KXDebugger> m_widget;
};
