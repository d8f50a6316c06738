#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a step on a window once its native window is first exposed (the window manager has
// taken it), on the next turn of the event loop, then goes.
class FirstExposeAction : public QObject
{
public:
    static void install(QWidget *window, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstExposeAction(QWidget *window, std::function<void()> action);

    QWidget *m_window;
    std::function<void()> m_action;
};
