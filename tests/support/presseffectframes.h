#pragma once

#include "mediatools.h"
#include "testenvironment.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

// What the press-effect tests of the views and of the canvas draw and look for: a four-frame
// effect animation, the Grelp family's black whole-screen frame and the red of its first frame.

// Four 32 x 32 frames: red, green, blue, white.
inline QString effectGif()
{
    const QString path = QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("effect.gif"));
    if (QFile::exists(path))
        return path;
    return MediaTools::make(path, {"-f", "lavfi", "-i",
                                   "color=c=black:s=32x32:r=4:d=1,format=rgb24,"
                                   "geq=r='255*(eq(N,0)+eq(N,3))':g='255*(eq(N,1)+eq(N,3))':b='255*(eq(N,2)+eq(N,3))'",
                                   "-frames:v", "4"});
}

// A black whole-screen frame of the Grelp family.
inline QImage blackFrame()
{
    QImage frame(854, 480, QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}

// Pixels that are clearly red in a frame as the device received it (JPEG).
inline int redPixels(const QByteArray &jpeg)
{
    QImage image;
    image.loadFromData(jpeg, "JPG");
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() < 60 && colour.blue() < 60 ? 1 : 0;
        }
    return count;
}
