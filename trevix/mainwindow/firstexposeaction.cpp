/*
 * Watches a widget's native window and queues the action at its first expose; install() needs that
 * native window to exist, as windowHandle() is null before.
 */
#include "mainwindow/firstexposeaction.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

FirstExposeAction::FirstExposeAction(QWidget *window, std::function<void()> action)
    : QObject(window), m_window(window), m_action(std::move(action))
{
}

void FirstExposeAction::install(QWidget *window, std::function<void()> action)
{
    window->windowHandle()->installEventFilter(new FirstExposeAction(window, std::move(action)));
}

bool FirstExposeAction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
        // Removed at once, because deleteLater() acts later and another expose before then would
        // queue the action again.
        watched->removeEventFilter(this);
        QTimer::singleShot(0, m_window, m_action);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
