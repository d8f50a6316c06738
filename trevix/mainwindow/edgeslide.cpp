/*
 * Slides a child widget in and out with two position animations, whose state changes keep the
 * flags that place() reads. Only place() sets the animations' end points, so it has to run before
 * the first slide and after each resize.
 */
#include "mainwindow/edgeslide.h"

#include <QPropertyAnimation>
#include <QWidget>

EdgeSlide::EdgeSlide(QWidget *target, int top, int rightGap)
    : QObject(target), m_target(target), m_top(top), m_rightGap(rightGap)
{
    m_show = new QPropertyAnimation(target, "pos", this);
    m_show->setDuration(100);
    m_hide = new QPropertyAnimation(target, "pos", this);
    m_hide->setDuration(100);
    connect(m_show, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_showFinished = false;
        } else if (state == QAbstractAnimation::Stopped) {
            // Stopped is also reached through stop(), so a slide in cut short by slideOut() runs
            // the handler too.
            m_showFinished = true;
            if (m_onShown)
                m_onShown();
        }
    });
    connect(m_hide, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_hideFinished = false;
        } else if (state == QAbstractAnimation::Stopped) {
            m_hideFinished = true;
            m_shown = false;
            m_target->hide();
        }
    });
}

void EdgeSlide::slideIn()
{
    // Comes first, because stopping a running slide out clears m_shown and hides the widget; the
    // lines below undo both.
    m_hide->stop();
    m_show->start();
    m_shown = true;
    m_target->show();
    m_target->raise();
}

void EdgeSlide::slideOut()
{
    m_show->stop();
    m_hide->start();
}

void EdgeSlide::place(const QSize &windowSize)
{
    QWidget *parent = m_target->parentWidget();
    if (!parent)
        return;
    const bool inSight = m_shown || !m_showFinished || !m_hideFinished;
    const int width = m_target->width();
    // With a window 1000 wide, a widget 300 wide and a gap of 20, x is 680 in sight and 1000
    // otherwise.
    m_target->move(inSight ? windowSize.width() - width - m_rightGap : windowSize.width(), m_top);
    const QPoint outside(parent->width(), m_top);
    const QPoint inside(parent->width() - width - m_rightGap, m_top);
    m_show->setStartValue(outside);
    m_show->setEndValue(inside);
    m_hide->setStartValue(inside);
    m_hide->setEndValue(outside);
}
