#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class KXSetting;
class Trevix;

// The settings window: its requests to the window (restart, reset, quit for an update, the
// log window, scenes made, renamed, rebound and removed, plug-ins installed) and to the upload
// dialog and the canvas.
// The first window does not show it, so it is made when first asked for (widget(), or
// `KXSetting::GetInstance`) or once the window is shown, whichever comes first; what the
// other panes wire to it waits in whenMade until then.
class SettingsWindowPane : public QObject
{
public:
    explicit SettingsWindowPane(Trevix *window);
    ~SettingsWindowPane() override;
    void wire();
    // The settings window, made and wired now if it is not there yet (null only while it is
    // being made).
    KXSetting *widget();
    // The settings window if it was made, else null: for callers whose work the window picks
    // up from the stores once it is made.
    KXSetting *made() const { return m_widget; }
    // Runs wiring once the settings window exists: at once when it does, else when it is made.
    void whenMade(std::function<void(KXSetting *)> wiring);
    // The main window's teardown: the window goes, and nothing asked for later makes another.
    void release();

private:
    void wireMade(KXSetting *setting);

    Trevix *m_window;
    QPointer<KXSetting> m_widget;
    bool m_making = false;
    bool m_released = false;
    QList<std::function<void(KXSetting *)>> m_waiting;
};
