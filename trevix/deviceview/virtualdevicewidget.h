#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>

class DeviceViewSceneKey;
class QGridLayout;
class VirtualDeviceLabel;

// The floating window of the on-screen virtual device: frameless, always on top, one cell
// per key of the virtual view, row by row. Cells are placed by explicit moves so that
// neighbours overlap by one border width; cells of keys without an action can be left blank.
class VirtualDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCount = 8;

    VirtualDeviceWidget();

    // Row counts above 8 are ignored; columns take any value (the grid checks them).
    void setRows(int rows);
    void setColumns(int columns) { m_columns = columns; }
    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    int RLabelWidth() const { return m_cellSize; }
    const QList<VirtualDeviceLabel *> &getVirtualDeviceLabelsV() const { return m_cells; }
    void insertCell(int index, VirtualDeviceLabel *cell) { m_cells.insert(index, cell); }
    VirtualDeviceLabel *takeCell(int index);
    // The keys of the owning grid, read when the window lays out or shows (the grid outlives
    // the window's use of it).
    void setKeySource(std::function<QList<DeviceViewSceneKey *>()> keys) { m_keys = std::move(keys); }
    int savedTransparency() const { return m_transparency; }
    bool hidesEmptyKeys() const { return m_hideEmptyKeys; }
    // The fillet mask of an empty cell from its four neighbours (see VirtualDeviceLabel::setArcs).
    static quint32 filletMask(bool left, bool up, bool right, bool down);

public slots:
    // Lays out and shows every cell (blank ones for keys without an action while hiding).
    void UpdateShow();
    void onWidgetMove(const QPoint &offset);
    void changedLabelSize(int size);
    // 101: every cell fully opaque for now; -1: the saved value again; else saved and used.
    void setLabelTransparency(int percent);
    void setLabelBackgroundColor(const QColor &colour);
    void setLabelBorderColor(const QColor &colour);
    void setNullLabelisHide(bool hide);
    void setWidgetIsMove(bool movable);
    // Hides a visible window; lays out, shows, raises and activates a hidden one.
    void handoverWidgetShowMode();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool keyHasAction(int index) const;

    int m_rows = 0;
    int m_columns = 0;
    int m_cellSize = -1;
    QList<VirtualDeviceLabel *> m_cells;
    QGridLayout *m_grid = nullptr;
    std::function<QList<DeviceViewSceneKey *>()> m_keys;
    int m_transparency = 100;
    bool m_hideEmptyKeys = true;
};
