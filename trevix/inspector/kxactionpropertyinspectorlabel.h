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

signals:
    void sigShowTrevixIconLibrary();
    void sigScreenshotCompleted();

private:
    QPointer<QObject> m_key;
};
