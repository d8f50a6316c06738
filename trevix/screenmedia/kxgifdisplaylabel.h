#pragma once

#include "kxlibrary/kxgiftool.h"

#include <QLabel>
#include <QTimer>

// A label that plays an animated GIF: the file's first picture at once, all frames decoded
// by the device library's GIF tool on its worker thread, then the frames in turn at the
// GIF's frame interval. The boot logo pane of a screen device shows its notes in one.
class KXGifDisplayLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KXGifDisplayLabel(QWidget *parent = nullptr);
    ~KXGifDisplayLabel() override;

    // False (and nothing changes) unless the path ends in ".gif" and names a valid animation.
    bool setGifSource(const QString &path);
    void setGifInfo(const GifInfo &info);
    void startDisplay();
    void stopDisplay();
    int currentFrameIndex() const { return m_currentFrameIndex; }
    bool isPlaying() const { return m_frameTimer->isActive(); }

private:
    void onGifDecoded(const GifInfo &info);
    void showNextFrame();

    QString m_gifSource;
    GifInfo m_gifInfo;
    KXGIFTool *m_gifTool;
    QTimer *m_frameTimer;
    int m_currentFrameIndex = 0;
};
