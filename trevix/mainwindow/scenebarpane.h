#pragma once

#include <QObject>

class KXDeviceProfileManageWidget;
class Trevix;

// The scene bar: the scene and device chosen go to the window, scenes made, renamed and
// removed there to the window and the settings window; the settings window and the device
// chooser reach it back.
class SceneBarPane : public QObject
{
public:
    explicit SceneBarPane(Trevix *window);
    void wire();
    KXDeviceProfileManageWidget *widget() const { return m_widget; }

private:
    Trevix *m_window;
    KXDeviceProfileManageWidget *m_widget = nullptr;
};
