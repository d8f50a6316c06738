/*
 * Draws the edit-mode toggle and, on each change of its checked state, recomputes which rows of
 * the action list are hidden. Entering edit mode shows the rows the filter allows, including those
 * the user has hidden; leaving it hides these again and has the list cache its state.
 */
#include "actionlist/imagebtnbox.h"

#include <QPainter>

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"

using namespace ActionListRoles;

ImagebtnBox::ImagebtnBox(QWidget *parent) : QPushButton(parent)
{
    setFixedSize(20, 20);
    setCheckable(true);
    connect(this, &QPushButton::toggled, this, &ImagebtnBox::onToggled);
}

void ImagebtnBox::setActionTreeWidget(KXActionTreeWidget *list)
{
    m_list = list;
}

// Without a list, or once it has been destroyed, only the button's own state changes.
void ImagebtnBox::onToggled(bool editMode)
{
    m_editMode = editMode;
    update();
    if (!m_list)
        return;
    // A press recorded before this change ticks no box of the new mode.
    m_list->clearRecordedClick();
    // Painting is paused only on entering, and only if it was on, so a caller that had already
    // switched updates off finds them still off afterwards.
    const bool pauseUpdates = editMode && m_list->updatesEnabled();
    if (pauseUpdates)
        m_list->setUpdatesEnabled(false);
    m_list->setPluginListEditMode(editMode);
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_list->topLevelItem(g);
        bool anyVisible = false;
        for (int a = 0; a < group->childCount(); ++a) {
            QTreeWidgetItem *row = group->child(a);
            bool hidden = row->data(0, FilteredOutRole).toBool();
            if (!editMode) {
                const QString id = row->data(0, ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString();
                // Outside edit mode the user's choice counts too: a row the filter allows but
                // whose cached value is 1 is hidden here and shown while editing.
                hidden = hidden || m_list->cachedActionState.value(row->data(0, PluginFolderRole).toString()).value(id) == 1;
            }
            if (row->isHidden() != hidden)
                row->setHidden(hidden);
            anyVisible = anyVisible || !hidden;
        }
        // A group without a visible row is hidden, so one with no rows at all never shows.
        const bool groupHidden = !anyVisible || group->data(0, FilteredOutRole).toBool();
        if (group->isHidden() != groupHidden)
            group->setHidden(groupHidden);
    }
    if (!editMode)
        m_list->cacheCurrentActionState();
    // Switching updates back on repaints the list by itself; leaving edit mode never paused them
    // and signals the list instead.
    if (pauseUpdates)
        m_list->setUpdatesEnabled(true);
    else if (!editMode)
        emit m_list->sigUpdateMyself();
}

void ImagebtnBox::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ImagebtnBox::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ImagebtnBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isChecked()) {
        QFont font(QStringLiteral("Arial"), 10);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(QColor(0, 120, 255));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("OK"));
        return;
    }
    const QPixmap picture(m_hovered ? QStringLiteral(":/images/treestatenofc.png")
                                    : QStringLiteral(":/images/treestatefc.png"));
    painter.fillRect(rect(), Qt::transparent);
    painter.drawPixmap(rect(), picture);
}
