#pragma once

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

// Tests of this folder need the X server the test script starts; without one they say so.
#define REQUIRE_X_DISPLAY()                                                                  \
    do {                                                                                     \
        if (qEnvironmentVariableIsEmpty("DISPLAY")                                           \
            || QGuiApplication::platformName() != QLatin1String("xcb"))                      \
            GTEST_SKIP() << "needs an X server (DISPLAY is not set; scripts/test.sh starts Xvfb)"; \
    } while (false)
