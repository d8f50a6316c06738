/*
 * Gives the press effect tests a key whose state they set through plain fields, while the effect
 * code reads it through the PressEffectKey interface. Frames may be composed on another thread, so
 * a test that changes a key meanwhile must hold the key's mutex.
 */
#pragma once

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/presseffectkey.h"
#include "presseffectframes.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QMovie>
#include <QRecursiveMutex>

#include <gtest/gtest.h>

#include <memory>

class FakeEffectKey : public PressEffectKey
{
public:
    FakeEffectKey(int location, int mode, const QString &gif) : location(location), mode(mode)
    {
        // An empty path leaves the movie null, which makes a key without animation.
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
    // Mutable because imageMutex() is const but hands out a reference that callers lock.
    mutable QRecursiveMutex mutex;
};


// The hardware location of a Grelp key at a software position.
inline int grelpLocationOf(int softwarePosition)
{
    for (int location = 0; location < 64; ++location)
        if (Utilities::mapToSoftwareLocation(QStringLiteral("Grelp"), location) == softwarePosition)
            return location;
    // No location maps to the position; callers can check for a negative value.
    return -1;
}

