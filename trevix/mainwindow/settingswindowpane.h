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
// `KXSetting::GetInstance`) or in turns once the window is shown, whichever comes first; what the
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
    // Builds the settings window a part per turn (queueTurn runs a task in a later turn), so
    // that no turn holds the user up for the whole window; asking for it (widget()) before it
    // is done finishes it at once.
    void buildInTurns(const std::function<void(std::function<void()>)> &queueTurn);
    // Runs wiring once the settings window exists: at once when it does, else when it is made.
    void whenMade(std::function<void(KXSetting *)> wiring);
    // Runs a task with the settings window: after the turns building it when they are under
    // way (so the task does not pull the rest of the window into one turn), else at once,
    // making the window when it is not there yet.
    void withWindow(std::function<void(KXSetting *)> task);
    // The main window's teardown: the window goes, and nothing asked for later makes another.
    void release();

private:
    void wireMade(KXSetting *setting);
    KXSetting *makeParts();

    Trevix *m_window;
    QPointer<KXSetting> m_widget;
    // The window while it is built in turns; it becomes m_widget when whole.
    QPointer<KXSetting> m_parts;
    bool m_making = false;
    bool m_released = false;
    QList<std::function<void(KXSetting *)>> m_waiting;
};
