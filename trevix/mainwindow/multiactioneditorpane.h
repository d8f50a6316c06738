#pragma once

#include <QObject>

class KXMultiActionConfigWidget;
class Trevix;

// The multi-action editor beside the canvas: its done button returns to the canvas.
class MultiActionEditorPane : public QObject
{
public:
    explicit MultiActionEditorPane(Trevix *window);
    void wire();
    KXMultiActionConfigWidget *widget() const { return m_widget; }

private:
    Trevix *m_window;
    KXMultiActionConfigWidget *m_widget = nullptr;
};
