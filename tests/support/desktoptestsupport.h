#pragma once

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

// The tests of this folder inject input, change volumes and talk to session services. They run
// only against the private X server, session bus and sound server that scripts/test.sh starts,
// never against the user's own desktop.
#define REQUIRE_X_DISPLAY()                                                                   \
    do {                                                                                      \
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")                        \
            || QGuiApplication::platformName() != QLatin1String("xcb"))                       \
            GTEST_SKIP() << "needs the private X server of scripts/test.sh";                  \
    } while (false)

#define REQUIRE_PRIVATE_SOUND_SERVER()                                                        \
    do {                                                                                      \
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))                         \
            GTEST_SKIP() << "needs the private PulseAudio server of scripts/test.sh";         \
    } while (false)

#define REQUIRE_PRIVATE_SESSION_BUS()                                                         \
    do {                                                                                      \
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DBUS"))                          \
            GTEST_SKIP() << "needs the private D-Bus session bus of scripts/test.sh";         \
    } while (false)
