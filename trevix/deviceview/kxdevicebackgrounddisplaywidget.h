#pragma once

#include <QImage>
#include <QWidget>

#include "keys/screendevicewidget.h"

class KXDeviceDisplayWidget;

// The area behind the keys of screen key pads (Tazmer and Grelp families): paints the current
// background picture behind the keys and is the user's way to the screen background: a right
// click opens the background menu (library, local file, screenshot, recording, reset and, for
// the Grelp family, the time-of-day gradient). A plug-in's picture is not replaced by a null
// one until the plug-in background is cleaned.
class KXDeviceBackGroundDisplayWidget : public QWidget, public ScreenDeviceWidget
{
    Q_OBJECT

public:
    KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view);

    // A null picture is ignored while a plug-in's picture shows; any other picture replaces
    // it, repaints and forgets the plug-in flag.
    void setBackgroundImage(const QImage &image) override;
    void setBaseImage(const QImage &image) { setBackgroundImage(image); }
    QImage baseImage() const { return m_baseImage; }
    void setKeepBaseImage(bool keep) { m_keepBaseImage = keep; }

    // The 200 ms before the whole-screen clear command of a reset (tests shorten it).
    static void setResetClearDelay(int ms);

public slots:
    void showMenu();
    void onSelectBackgroundLib();
    void ShowCapImage();
    void ShowCapShotScreen();
    void ShowReCordVedio();
    // "Reset Background": the device's screen background, then the interactive plug-in one.
    void ClearCapImage();
    void ClearLoactionImage();
    void ClearPluginImage();
    // A key's background removal empties the picture (kept plug-in picture or not).
    void clearBackgroundImage() override;
    void hideWidget() override { hide(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isGrelpFamily() const;
    // The picture as painted into the area, made when the picture, the area's size or the
    // screen's pixel ratio change: a repaint under a key copies its share instead of scaling
    // the whole picture again (which Qt spreads over its thread pool).
    const QImage &scaledBaseImage(const QSizeF &size, qreal pixelRatio);

    KXDeviceDisplayWidget *m_view;
    QImage m_baseImage;
    QImage m_scaledBaseImage;
    qint64 m_scaledFrom = 0; // the cache key of the picture m_scaledBaseImage was made from
    bool m_rightPressed = false;
    bool m_keepBaseImage = false;
};
