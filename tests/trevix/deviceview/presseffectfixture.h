#pragma once

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/presseffectkey.h"
#include "mediatools.h"
#include "testenvironment.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QMovie>
#include <QRecursiveMutex>

#include <gtest/gtest.h>

#include <memory>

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

class FakeEffectKey : public PressEffectKey
{
public:
    FakeEffectKey(int location, int mode, const QString &gif) : location(location), mode(mode)
    {
        if (!gif.isEmpty()) {
            movie = std::make_unique<QMovie>(gif);
            movie->setCacheMode(QMovie::CacheAll);
        }
    }

    bool haveAction() const override { return action; }
    int getLocation() const override { return location; }
    QString getController() const override { return QStringLiteral("Keypad"); }
    bool GetIsOnKeyDown() const override { return down; }
    QMovie *getBackgroundMotionGraphMovie() const override { return movie.get(); }
    int motionGraphModeAllorKey() const override { return mode; }
    bool isMotionGraph() const override { return animated; }
    QRecursiveMutex &imageMutex() const override { return mutex; }

    int location;
    int mode;
    bool action = true;
    bool down = false;
    bool animated = false;
    std::unique_ptr<QMovie> movie;
    mutable QRecursiveMutex mutex;
};


// A black whole-screen frame of the Grelp family.
inline QImage blackFrame()
{
    QImage frame(854, 480, QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}

// The hardware location of a Grelp key at a software position.
inline int grelpLocationOf(int softwarePosition)
{
    for (int location = 0; location < 64; ++location)
        if (Utilities::mapToSoftwareLocation(QStringLiteral("Grelp"), location) == softwarePosition)
            return location;
    return -1;
}

