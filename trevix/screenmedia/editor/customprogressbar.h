#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class KXTolbrinBackGroundStyle;

// The two-handle range bar under the background editor's canvas: the left and right handles
// choose the span of a video (whole per cent of its duration) that plays on the device.
// Pressing or releasing a handle shows the frame at its position in the editor's canvas.
class CustomProgressBar : public QWidget
{
public:
    CustomProgressBar(QWidget *parent, KXTolbrinBackGroundStyle *editor);

    int getLeftValue() const { return m_leftValue; }
    int getRightValue() const { return m_rightValue; }
    // Probes the video (the content key as decryption key); disabled when it fails.
    void VedioModOpenFile(const QString &path);
    void ResetPreview();

    QString videoPath() const { return m_videoPath; }
    qint64 duration() const { return m_duration; }
    // Geometry of a handle: its centre x for a value, its 14 x 14 box.
    int handleX(int value) const;
    QRect handleBox(int value) const;
    // The millisecond position shown for a handle value: the last decodable frame at most.
    static qint64 previewPositionMs(qint64 durationMs, qint64 frameCount, int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void grabPreview();

    bool m_draggingLeft = false;
    bool m_draggingRight = false;
    int m_leftValue = 0;
    int m_rightValue = 100;
    int m_handleRadius = 7;
    QRect m_track{QPoint(7, 23), QPoint(770, 25)};
    KXTolbrinBackGroundStyle *m_editor = nullptr;
    QString m_videoPath;
    qint64 m_duration = 0;
    qint64 m_frameCount = 0;
};
