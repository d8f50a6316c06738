#pragma once

#include <QObject>
#include <QPointer>

#include "support/diagnosticsexportdialog.h"

class KXSystemTrayIcon;
class Trevix;

// The tray icon: its menu shows the window, the store or the settings, exports diagnostics,
// or ends the program.
class TrayPane : public QObject
{
public:
    explicit TrayPane(Trevix *window);
    void wire();
    KXSystemTrayIcon *widget() const { return m_widget; }
    void showDiagnosticsExport();

private:
    Trevix *m_window;
    QPointer<KXSystemTrayIcon> m_widget;
    // The open export dialog, if any; each entry click after a finished export makes a new one.
    QPointer<DiagnosticsExportDialog> m_diagnostics;
};
