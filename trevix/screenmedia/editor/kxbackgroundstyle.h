#pragma once

#include "screenmedia/editor/placementcanvas.h"

// The image placement dialog: the user places a still picture over a target area of a given
// size (zoom, drag with snapping, three alignments); OK hands back the part of the picture
// inside the target at the target's size, black where the picture does not reach. The
// dialog saves and sends nothing and stays open after OK; its owner closes it.
class KXBackGroundStyle : public PlacementCanvas
{
    Q_OBJECT

public:
    KXBackGroundStyle();
    static KXBackGroundStyle *instance();

    // The target size in window pixels; before a picture is loaded.
    void setImageSize(int width, int height);
    void InitImage(const QImage &image);
    // The part of the image inside the rectangle, clipped to the image.
    static QImage cropImage(const QImage &image, const QRect &rect);
    void ReOpen_ClearData();
    // OK's result without emitting it.
    QImage result() const;

public slots:
    void InitImage(const QString &path);
    void onSelectFileClicked();
    void onSetFileClicked();

signals:
    void sigGetImage(QImage image, KXBackGroundStyle *dialog);

protected:
    void loadPath(const QString &path) override { InitImage(path); }
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load(const QImage &image);
};
