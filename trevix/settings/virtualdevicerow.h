#pragma once

#include <QWidget>

class QCheckBox;
class QKeySequenceEdit;
class VirtualDeviceHotKey;

// The settings window's row of the on-screen virtual device: whether the user keeps it (it is
// then in the device picker and its hot key is heard) and its hot key, both stored in the
// settings group of the virtual device.
class VirtualDeviceRow : public QWidget
{
    Q_OBJECT
public:
    explicit VirtualDeviceRow(QWidget *parent = nullptr);
    ~VirtualDeviceRow() override;

signals:
    // The virtual device is kept and the device picker lacks it (also at start).
    void sigKept();
    void sigHotKeyPressed();

private:
    void onKeptToggled(bool kept);
    void onHotKeyEdited();

    QCheckBox *m_kept = nullptr;
    QKeySequenceEdit *m_hotKeyEdit = nullptr;
    VirtualDeviceHotKey *m_hotKey = nullptr;
};
