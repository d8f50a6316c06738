#pragma once

#include <QObject>

class QLabel;
class QString;
class QWidget;

// The inspector's touch-bar system action pane. The shortcuts it names are macOS ones; this
// system has no keyboard settings pane to open, so the pane shows the shortcut and the note
// only, and has nothing to wire.
class TouchbarShortcutPane : public QObject
{
public:
    TouchbarShortcutPane(QObject *panel, QWidget *place);
    // Shows the shortcut of the action type id; the pane hides for an action without one.
    void fill(const QString &actionUUID);

    QLabel *shortcutLabel() const { return m_shortcut; }
    QLabel *noteLabel() const { return m_note; }

private:
    QWidget *m_place;
    QLabel *m_shortcut = nullptr;
    QLabel *m_note = nullptr;
};
