/*
 * Connects the log signals of two servers to one method, which forwards each line to a window
 * built on demand.
 */
#include "mainwindow/logwindowpane.h"

#include "devicebar/kxdebugger.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "mainwindow/trevix.h"
#include "pluginserver/kxpluginserver.h"

#include <QtDebug>

LogWindowPane::LogWindowPane(Trevix *window) : QObject(window) {}

// Meant to run once: a second call would connect again and print each line twice.
void LogWindowPane::wire()
{
    connect(KXPluginServer::instance(), &KXPluginServer::sigPrintLog, this, &LogWindowPane::print);
    connect(KXWebsocketServer::instance(), &KXWebsocketServer::sigPrintLog, this, &LogWindowPane::print);
}

KXDebugger *LogWindowPane::widget() const
{
    // Also true after the window was deleted elsewhere, as the QPointer clears itself; a new one
    // is then made.
    if (!m_widget) {
        m_widget = new KXDebugger;
        m_widget->hide();
    }
    return m_widget;
}

void LogWindowPane::print(const QString &message)
{
    if (m_widget)
        m_widget->onPrintLog(message);
}
