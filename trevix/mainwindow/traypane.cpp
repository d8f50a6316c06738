#include "mainwindow/traypane.h"

#include "mainwindow/kxsystemtrayicon.h"
#include "mainwindow/trevix.h"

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
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_widget->setVisible(true);
}
