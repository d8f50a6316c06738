#pragma once

#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

// A top-level window that records what the X server delivers to it: key presses and releases
// with their text, what a Control+V pastes, mouse presses and double clicks, and wheel steps.
class ProbeWindow : public QWidget
{
public:
    struct Key { bool press; int key; Qt::KeyboardModifiers modifiers; QString text; };
    struct Click { Qt::MouseButton button; QPoint pos; bool doubleClick; bool press; };

    ProbeWindow();

    // Shows the window at a fixed place, gives it the keyboard focus and waits until Qt
    // reports it active. False when that does not happen.
    bool showAndFocus();

    QString typedText() const;
    QList<int> pressedKeys() const;
    void clear();

    QList<Key> keys;
    // What the clipboard held at each Control+V, as a text field would paste it.
    QStringList pastedTexts;
    QList<Click> clicks;
    QList<QPoint> wheelSteps;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// Waits, with the event loop running, until the condition holds (at most a few seconds).
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);
// Lets the X server and the event loop deliver everything sent so far.
void settleEvents();
