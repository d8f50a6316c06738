#pragma once

#include <QObject>
#include <QPointer>

class KXSetting;
class Trevix;

// The settings window: its requests to the window (restart, reset, quit for an update, the
// log window, scenes made, renamed, rebound and removed, plug-ins installed) and to the upload
// dialog and the canvas.
class SettingsWindowPane : public QObject
{
public:
    explicit SettingsWindowPane(Trevix *window);
    ~SettingsWindowPane() override;
    void wire();
    KXSetting *widget() const { return m_widget; }

private:
    Trevix *m_window;
    QPointer<KXSetting> m_widget;
};
