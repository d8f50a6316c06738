#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QWidget>

#include <functional>

class DeviceController;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;

// The Sorvand keyboard's F-key functions: a bar of twelve F-key buttons (genFButton) and the
// popup with the thirteen functions that opens under a clicked F key. A choice is stored at
// once; when the device view closes the popup (Escape, a press outside) sorvandSendData
// writes the whole assignment table to the keyboard in one "KEYNUM" packet.
class KXReplaceWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 12;
    static constexpr int kFunctionCount = 13;
    static constexpr int kNoFunction = 12;

    // parent is not used: the popup is a window of its own.
    explicit KXReplaceWidget(DeviceController *device, QWidget *parent = nullptr);

    QLabel *genFButton(QWidget *parent);
    void sorvandSendData();

    // The device the popup writes to is asked for at each send, so a view that replaced its
    // device object (reconnection) is followed; by default the device given at construction.
    void setDeviceSource(std::function<DeviceController *()> source) { m_deviceSource = std::move(source); }

    static QString storageKey(int key) { return QStringLiteral("buttonSelectedIndex_%1").arg(key); }
    // The stored function index of an F key; -1 when none or outside the table.
    static int storedChoice(int key);
    int currentKey() const { return m_currentKey; }
    QButtonGroup *functionGroup() const { return m_group; }
    QString functionName(int index) const { return m_names.value(index); }
    QLabel *titleLabel() const { return m_title; }

private:
    void onFKeyClicked();
    void onFunctionClicked();
    DeviceController *device() const;

    QButtonGroup *m_group = nullptr;
    QList<int> m_functions; // the function index of each F key, as the keyboard was last sent them
    int m_currentKey = 0;
    QPointer<QPushButton> m_currentButton;
    QPointer<DeviceController> m_device;
    std::function<DeviceController *()> m_deviceSource;
    QStringList m_names;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
};
