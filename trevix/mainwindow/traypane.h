#pragma once

#include <QObject>
#include <QPointer>

class KXSystemTrayIcon;
class Trevix;

// The tray icon: its menu shows the window, the store or the settings, or ends the program.
class TrayPane : public QObject
{
public:
    explicit TrayPane(Trevix *window);
    void wire();
    KXSystemTrayIcon *widget() const { return m_widget; }

private:
    Trevix *m_window;
    QPointer<KXSystemTrayIcon> m_widget;
};
