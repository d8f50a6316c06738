#pragma once

#include <QObject>

class KXActionCanvasWidget;
class Trevix;

// The canvas: what plug-ins and keyboard pages ask of keys and devices, its log lines,
// devices arriving and leaving, the keys it builds (wired by the window as they come), scene
// switches to the scene bar, the settings window's and the scene bar's requests to it, the
// upload dialog and the multi-action editor it fills.
class CanvasPane : public QObject
{
public:
    explicit CanvasPane(Trevix *window);
    void wire();
    KXActionCanvasWidget *widget() const { return m_widget; }

private:
    Trevix *m_window;
    KXActionCanvasWidget *m_widget = nullptr;
};
