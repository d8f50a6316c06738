#pragma once

#include <QLabel>
#include <QPointer>

class QObject;

// The icon preview of the property inspector: the selected key's picture. Choosing an icon,
// capturing one from the screen and cropping come with the inspector's component; this
// holds the key shown and the signals the main window wires.
class KXActionPropertyInspectorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KXActionPropertyInspectorLabel(QWidget *parent = nullptr);

    QObject *getActionCanvasLabel() const { return m_key; }
    void setActionCanvasLabel(QObject *key) { m_key = key; }
    // The window its dialogs open over.
    void setTrevixWidget(QWidget *window) { m_window = window; }
    bool isOnClickStyles() const { return m_clicked; }
    void changeToReleaseStyles() { m_clicked = false; }

signals:
    void sigShowTrevixIconLibrary();
    void sigScreenshotCompleted();
    // The shown key's hotkey switch changed to this state.
    void sigHotkeySwitchRadio(int state);

private:
    QPointer<QObject> m_key;
    QPointer<QWidget> m_window;
    bool m_clicked = false;
};
