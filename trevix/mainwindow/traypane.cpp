#include "mainwindow/traypane.h"

#include "mainwindow/kxsystemtrayicon.h"
#include "mainwindow/trevix.h"
#include "support/diagnosticsexportdialog.h"

TrayPane::TrayPane(Trevix *window) : QObject(window), m_window(window)
{
    m_widget = new KXSystemTrayIcon(true, true, window);
}

void TrayPane::wire()
{
    connect(m_widget, &KXSystemTrayIcon::sigShowTrevix, m_window, &Trevix::showTrevix);
    connect(m_widget, &KXSystemTrayIcon::sigShowStore, m_window, &Trevix::showStoreWindow);
    connect(m_widget, &KXSystemTrayIcon::sigShowSetting, m_window, &Trevix::showSettingWindow);
    connect(m_widget, &KXSystemTrayIcon::sigExitTrevix, m_window, &Trevix::exitTrevix);
    connect(m_widget, &KXSystemTrayIcon::sigExportDiagnostics, this, &TrayPane::showDiagnosticsExport);
    // Shown also where no tray is there yet: it goes into one that appears later.
    m_widget->setVisible(true);
}

void TrayPane::showDiagnosticsExport()
{
    // One dialog serves one export: an open one is raised, a finished one is replaced.
    if (!m_diagnostics) {
        m_diagnostics = new DiagnosticsExportDialog(m_window);
        m_diagnostics->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_diagnostics->show();
    m_diagnostics->raise();
    m_diagnostics->activateWindow();
}
