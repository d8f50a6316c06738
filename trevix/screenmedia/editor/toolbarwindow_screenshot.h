#pragma once

#include "capture/capturetoolbar.h"
#include <QPointer>
#include <QRect>
#include <QWidget>

class SelectionWindow;

// The small toolbar under a screenshot selection: its first button (or a double click on the
// overlay) saves the region as "shotscreen.jpg" in the application data folder and opens the
// device view's background editor with it; its second button closes the overlay. A failed
// save, a missing view or a view without a device is reported and leaves the overlay open.
class ToolbarWindow_screenshot : public QWidget, public CaptureToolbar
{
    Q_OBJECT

public:
    ToolbarWindow_screenshot(const QRect &toolbarRect, const QRect &selectionRect, QWidget *parent);

    static QString shotPath();

public slots:
    void CapShotScreen() override;
    void onCloseBtn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reportError(const QString &text);

    QRect selectionRect;
    QPointer<SelectionWindow> selectionWindow;
};
