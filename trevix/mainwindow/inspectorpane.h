#pragma once

#include <QObject>

class KXPropertyInspectorWidget;
class Trevix;

// The property inspector: the multi-action editor's items and delays, settings and states
// for the canvas, its log lines, and its icon preview's requests to the window.
class InspectorPane : public QObject
{
public:
    explicit InspectorPane(Trevix *window);
    void wire();
    KXPropertyInspectorWidget *widget() const { return m_widget; }

private:
    Trevix *m_window;
    KXPropertyInspectorWidget *m_widget = nullptr;
};
