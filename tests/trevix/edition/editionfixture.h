#pragma once

#include "edition/kxcoreconfiguration.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

// Runs a test as the edition of a fixture file, and restores the built edition afterwards.
class EditionTest : public ::testing::Test
{
protected:
    void TearDown() override { KXCoreConfiguration::setCoreConfigurationFilePath(QString()); }

    static void useEdition(const QString &fixtureName)
    {
        KXCoreConfiguration::setCoreConfigurationFilePath(
            TestEnvironment::fixturePath(QStringLiteral("trevix/edition/fixtures/") + fixtureName));
    }
};
