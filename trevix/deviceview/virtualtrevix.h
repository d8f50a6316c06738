#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class KXActionCanvasLabel;
class DeviceController;
class KXDeviceDisplayWidget;
class KXSetting;
class QGridLayout;
class VirtualDeviceWidget;

// The key grid of the on-screen virtual device inside its view: up to 8 x 8 keys that emit
// their images to the floating window (VirtualDeviceWidget) instead of a device. Each key
// has a cell in the window at the same index; they are made and deleted together.
class VirtualTrevix : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCount = 8;

    VirtualTrevix(KXDeviceDisplayWidget *view, DeviceController *controller);
    ~VirtualTrevix() override;

    // Changes the grid to rows x columns (each 1..8); false, with nothing changed, for other
    // counts or the current ones. store: the layout goes into the current scene ("RCLayout").
    bool setRCLayout(int rows, int columns, bool store);
    VirtualDeviceWidget *getVirtualDeviceWidget() const { return m_window; }
    // (rows, columns) of the window.
    QPair<int, int> getRCLayout() const;
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const QList<KXActionCanvasLabel *> &keys() const { return m_keys; }
    // Folder, return and page actions of the key reach the view; false without key or view.
    bool ConnectKXLabelToFunc(KXActionCanvasLabel *key);
    // The settings window's rows of the virtual device reach the grid and the window.
    void connectSettingsWindow(KXSetting *settings);
    // The stored look (key size, opacity, colours, hiding, dragging) on the window.
    void applyStoredLook();
    // Every key hands its image to its cell; the window lays itself out again.
    void refreshFaces();
    // Key side in the view for a grid: the smallest of 500 / columns, 300 / rows and 90.
    static int keySide(int rows, int columns);

public slots:
    void onSettingsetRCLayoutSig(bool rowsChanged, int value);
    void Update() {}

signals:
    // The keys a grid change made, to be wired by the canvas like the keys of a device.
    void sigConnectActionCanvasLabelSignal(const QList<KXActionCanvasLabel *> &keys);

private:
    KXActionCanvasLabel *createKey(int row, int column, int index);
    void removeKey(int index);
    void reloadScene();

    QPointer<KXDeviceDisplayWidget> m_view;
    QPointer<DeviceController> m_controller;
    QList<KXActionCanvasLabel *> m_keys;
    QGridLayout *m_grid = nullptr;
    VirtualDeviceWidget *m_window = nullptr;
    int m_columns = 0;
    int m_rows = 0;
};
