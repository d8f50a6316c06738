#pragma once

#include <QWidget>

class FlashwrightController;

// The top-level frame of Flashwright, 800 × 490, filled with the palette's window colour.
// Closing it ends the process, except while an upgrade step runs: a half-written device
// must not lose its upgrader.
class BackgroundWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundWidget(QWidget *parent = nullptr);

    void setController(FlashwrightController *owner) { controller = owner; }
    static bool isMainlandChina();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FlashwrightController *controller = nullptr;
};
