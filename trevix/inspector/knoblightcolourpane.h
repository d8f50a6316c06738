#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

struct ActionPaneDialogs;
struct ActionPaneWidgets;
class KXLightKnoLabel;

// The inspector's knob light pane: the colour of one knob's light ring, of all four knobs of
// its device, or black again. The colour lives with the knob light (settings store and
// device), never in a key's action. A cancelled colour dialog keeps the last valid colour. Its
// widgets are the light fields of the panel's ActionPaneWidgets; it wires its buttons itself.
class KnobLightColourPane : public QObject
{
public:
    KnobLightColourPane(QObject *panel, ActionPaneWidgets &widgets, ActionPaneDialogs &dialogs);
    void wire();
    // The knob light the pane is opened for (null: none, or gone).
    void setLight(KXLightKnoLabel *light);
    // Shows the pane with the light's colour (a light is set).
    void showLight();

    KXLightKnoLabel *light() const;
    QColor colour() const { return m_colour; }

private:
    void onLightColorClicked();
    void onLightUseAllClicked();
    void onLightResetClicked();

    ActionPaneWidgets &m_widgets;
    ActionPaneDialogs &m_dialogs;
    QPointer<KXLightKnoLabel> m_light;
    QColor m_colour{Qt::black};
};
