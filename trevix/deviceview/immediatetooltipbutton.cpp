/*
 * Shows a hover label above an arrow button without the usual tooltip delay. The label is a child
 * of the top-level window, so the button's own parents do not clip it. Entering the button
 * refreshes the text, then places and shows the label; leaving hides it.
 */
#include "deviceview/immediatetooltipbutton.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QLabel>

ImmediateToolTipButton::ImmediateToolTipButton(bool left, QWidget *parent) : QPushButton(parent), m_left(left)
{
    setMouseTracking(true);
    m_tipLabel = new QLabel(window());
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->hide();
    m_tipLabel->setFixedHeight(30);
    m_tipLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; padding-bottom: 5px; border-bottom: 1px solid #888888; text-align: center; "
        "background-color: transparent; border-bottom: 2px solid gray; padding-bottom: 4px; border-top: none; "
        "border-left: none; border-right: none; }"));
    updateTip();
}

// m_tipLabel is a QPointer: if the window has already deleted the label it is null here, and the
// delete does nothing.
ImmediateToolTipButton::~ImmediateToolTipButton()
{
    // The label belongs to the top-level window, which may outlive the button.
    delete m_tipLabel;
}

QString ImmediateToolTipButton::tipText() const
{
    // With the setting true the left arrow speaks of pages and the right one of scenes; with false
    // they swap.
    const bool pages = Utilities::getTazmerToggleSwitch() == m_left;
    LanguageUtilities *language = LanguageUtilities::instance();
    return pages ? language->getTranslation(QStringLiteral("TogglePage"), QStringLiteral("切换页码"))
                 : language->getTranslation(QStringLiteral("ToggleScene"), QStringLiteral("切换场景"));
}

QPoint ImmediateToolTipButton::tipPosition() const
{
    QWidget *top = window();
    const QPoint corner = mapTo(top, QPoint(0, 0));
    const int labelWidth = m_tipLabel->width();
    const int y = corner.y() - m_tipLabel->height() - 2;
    QWidget *grandParent = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    int gx = 0;
    int gw = 0;
    if (grandParent) {
        gx = grandParent->mapTo(top, QPoint(0, 0)).x();
        gw = grandParent->width();
    }
    // The tip is kept within the button's grandparent. With a left arrow at x 100, a label 80 wide
    // and the grandparent starting at 40, x would be 20, so it becomes 42.
    int x;
    if (m_left) {
        x = corner.x() - labelWidth;
        if (x < gx)
            x = gx + 2;
    } else {
        x = corner.x() + width();
        if (grandParent && x + labelWidth >= gx + gw)
            x = gx + gw - labelWidth - 2;
    }
    return QPoint(x, y);
}

void ImmediateToolTipButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // The button may have moved to another window since construction, and tipPosition counts in
    // the coordinates of the current one.
    if (m_tipLabel->parentWidget() != window())
        m_tipLabel->setParent(window());
    // The text comes before the move because tipPosition depends on the label's new width.
    updateTip();
    m_tipLabel->move(tipPosition());
    m_tipLabel->raise();
    m_tipLabel->show();
}

void ImmediateToolTipButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_tipLabel->hide();
}

void ImmediateToolTipButton::updateTip()
{
    m_tipLabel->setText(tipText());
    m_tipLabel->adjustSize();
    m_tipLabel->setFixedHeight(30);
}
