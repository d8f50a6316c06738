#include "mainwindow/logwindowpane.h"

#include "devicebar/kxdebugger.h"
#include "mainwindow/trevix.h"
#include "pluginserver/kxpluginserver.h"

#include <QtDebug>

LogWindowPane::LogWindowPane(Trevix *window) : QObject(window)
{
    qInfo() << "initWidget _ KXDebugger start ";
    m_widget = new KXDebugger;
}

void LogWindowPane::wire()
{
    connect(KXPluginServer::instance(), &KXPluginServer::sigPrintLog, m_widget.data(), &KXDebugger::onPrintLog);
    m_widget->hide();
}
