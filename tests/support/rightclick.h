#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A right click as the window system delivers it to a key: the menu opens at the release.
inline void rightClick(QWidget *key)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(key, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(key, &release);
}
