#pragma once

#include <QObject>

class KXPropertyInspectorWidget;
class QScrollArea;
class Trevix;

// The property inspector: the multi-action editor's items and delays, settings and states
// for the canvas, its log lines, and its icon preview's requests to the window.
class InspectorPane : public QObject
{
public:
    explicit InspectorPane(Trevix *window);
    void wire();
    KXPropertyInspectorWidget *widget() const { return m_widget; }
    // The scroll area the inspector sits in (on a short screen it scrolls instead of pushing
    // the window off the screen).
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    Trevix *m_window;
    QScrollArea *m_scroll = nullptr;
    KXPropertyInspectorWidget *m_widget = nullptr;
};
