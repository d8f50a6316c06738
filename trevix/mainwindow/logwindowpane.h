#pragma once

#include <QObject>
#include <QPointer>

class KXDebugger;
class Trevix;

// The log window: the plug-in server's log lines go there; every other pane sends its own.
class LogWindowPane : public QObject
{
public:
    explicit LogWindowPane(Trevix *window);
    void wire();
    KXDebugger *widget() const { return m_widget; }

private:
    QPointer<KXDebugger> m_widget;
};
