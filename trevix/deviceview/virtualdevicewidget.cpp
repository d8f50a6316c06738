/*
 * Arranges the cells of the floating window and passes size, colour and opacity changes on to
 * them. The cells are kept row by row in a list whose indexes must match those of the key list,
 * which is fetched through a callback whenever it is needed. UpdateShow is the central step: it
 * decides for each cell whether it is used or blank, sets its fillets and places it. Changes of
 * size or hiding and showing the window lead there, whereas setRows and takeCell leave the layout
 * to a later call.
 */
#include "deviceview/virtualdevicewidget.h"

#include "deviceview/virtualdevicebtn.h"
#include "deviceview/virtualdevicelabel.h"
#include "keys/deviceviewkey.h"

#include "os/x11windows.h"

#include <QGridLayout>
#include <QGuiApplication>

namespace {

// A blank cell is drawn transparent, which shows the desktop beneath only where a compositor
// blends the window; on an X server without one the cell would be a black square.
bool blankCellsShowThrough()
{
    // The compositor is asked about only on X11; other platforms count as blending.
    return QGuiApplication::platformName() != QLatin1String("xcb") || X11Windows::compositorRunning();
}

} // namespace

VirtualDeviceWidget::VirtualDeviceWidget()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_StyledBackground, false);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    hide();
}

void VirtualDeviceWidget::setRows(int rows)
{
    if (rows > kMaxCount)
        return;
    m_rows = rows;
}

// Takes the cell out of the list only. It remains a child of the window, so the caller has to hide
// and delete it, and the cells after it move down by one index.
VirtualDeviceLabel *VirtualDeviceWidget::takeCell(int index)
{
    if (index < 0 || index >= m_cells.size())
        return nullptr;
    return m_cells.takeAt(index);
}

// A fillet needs both neighbours that meet at its corner: left, up and right set give 0x0000FFFF,
// while left and right alone give 0.
quint32 VirtualDeviceWidget::filletMask(bool left, bool up, bool right, bool down)
{
    quint32 mask = 0;
    if (left && up)
        mask |= 0xFFu;
    if (up && right)
        mask |= 0xFFu << 8;
    if (right && down)
        mask |= 0xFFu << 16;
    if (down && left)
        mask |= 0xFFu << 24;
    return mask;
}

// Without a key source, or for an index outside the key list, the answer is false, so such a cell
// counts as unused.
bool VirtualDeviceWidget::keyHasAction(int index) const
{
    if (!m_keys)
        return false;
    const QList<DeviceViewSceneKey *> keys = m_keys();
    if (index < 0 || index >= keys.size())
        return false;
    const DeviceViewSceneKey *key = keys.at(index);
    return key && key->haveAction();
}

void VirtualDeviceWidget::UpdateShow()
{
    if (m_cells.isEmpty() || m_rows <= 0 || m_columns <= 0)
        return;
    // The first cell stands for all, so they must share one size. At size 100, full is 150, border
    // 25 and step 125, which puts column 2 at x = 250.
    const int full = m_cells.first()->getCompleteLabelSize();
    const int border = m_cells.first()->getLabelBorderWidth();
    const int step = full - border;
    // Where blank cells cannot show through, every cell keeps its face as with hiding off.
    const bool hideEmpty = m_hideEmptyKeys && blankCellsShowThrough();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int i = c + r * m_columns;
            // Tolerates fewer cells than rows times columns.
            if (i >= m_cells.size())
                continue;
            VirtualDeviceLabel *cell = m_cells.at(i);
            if (keyHasAction(i) || !hideEmpty) {
                cell->setIsTransparency(false);
                cell->setFixedSize(full, full);
                cell->show();
            } else {
                // The edge tests matter because the list is flat: in column 0, index i - 1 would
                // be the last key of the row above.
                const bool left = c > 0 && keyHasAction(i - 1);
                const bool up = r > 0 && keyHasAction(i - m_columns);
                const bool right = c < m_columns - 1 && keyHasAction(i + 1);
                const bool down = r < m_rows - 1 && keyHasAction(i + m_columns);
                // The mask is set first, since setIsTransparency shows the cell.
                cell->setArcs(filletMask(left, up, right, down));
                cell->setIsTransparency(true);
                // Blank cells clear what they cover: under the used ones, they never cut
                // into a neighbour's plate.
                cell->lower();
            }
            cell->move(c * step, r * step);
            cell->update();
        }
    }
    setFixedSize(m_columns * full, m_rows * full);
}

void VirtualDeviceWidget::onWidgetMove(const QPoint &offset)
{
    move(pos() + offset);
}

void VirtualDeviceWidget::changedLabelSize(int size)
{
    for (VirtualDeviceLabel *cell : std::as_const(m_cells)) {
        if (!cell->changedLabelSize(size))
            break;
    }
    // Kept for cells made later as well, which are given this size when they are added.
    m_cellSize = size;
    UpdateShow();
}

// Hovering leaves the saved value alone: with 60 saved, 101 shows the cells at 100 and the
// following -1 brings back 60.
void VirtualDeviceWidget::setLabelTransparency(int percent)
{
    int value = percent;
    if (percent == 101)
        value = 100;
    else if (percent == -1)
        value = m_transparency;
    else
        m_transparency = percent;
    if (value < 0 || value > 100)
        return;
    for (VirtualDeviceLabel *cell : std::as_const(m_cells))
        cell->setLabelTransparency(value);
}

void VirtualDeviceWidget::setLabelBackgroundColor(const QColor &colour)
{
    for (VirtualDeviceLabel *cell : std::as_const(m_cells)) {
        if (!cell->setBackgroundColor(colour))
            break;
    }
}

void VirtualDeviceWidget::setLabelBorderColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    for (VirtualDeviceLabel *cell : std::as_const(m_cells))
        cell->setBorderColor(colour);
    update();
}

void VirtualDeviceWidget::setNullLabelisHide(bool hide)
{
    m_hideEmptyKeys = hide;
    UpdateShow();
}

void VirtualDeviceWidget::setWidgetIsMove(bool movable)
{
    for (VirtualDeviceLabel *cell : std::as_const(m_cells))
        cell->setThisIsMove(movable);
}

void VirtualDeviceWidget::handoverWidgetShowMode()
{
    if (isVisible()) {
        hide();
        return;
    }
    // show() reaches showEvent, which refreshes the faces and lays out the cells, so no separate
    // UpdateShow is needed.
    show();
    raise();
    activateWindow();
}

void VirtualDeviceWidget::showEvent(QShowEvent *event)
{
    // The faces show what the keys show now, and the layout follows their actions.
    if (m_keys) {
        // The list is fetched again on each showing, so it follows keys that were added or removed
        // while the window was hidden.
        for (DeviceViewSceneKey *key : m_keys()) {
            if (key)
                key->sendThisPixmap();
        }
    }
    UpdateShow();
    QWidget::showEvent(event);
}
