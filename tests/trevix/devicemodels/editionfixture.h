#pragma once

#include "devicemodels/catalogueservices.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// Runs a test as a given edition: its id and the display names it supports. Restores the
// real services afterwards.
class EditionTest : public ::testing::Test
{
protected:
    void TearDown() override { CatalogueServices::restoreDefaults(); }

    void useEdition(const QString &editionId, const QStringList &supportedNames)
    {
        m_supported = QSet<QString>(supportedNames.cbegin(), supportedNames.cend());
        CatalogueServices::Hooks hooks;
        hooks.editionId = [editionId] { return editionId; };
        hooks.isSupportedDisplayName = [this](const QString &name) {
            ++m_supportChecks;
            return m_supported.contains(name);
        };
        CatalogueServices::setHooks(hooks);
    }

    // An edition that supports every display name.
    void useEditionSupportingAll(const QString &editionId = QStringLiteral("Quenby"))
    {
        CatalogueServices::Hooks hooks;
        hooks.editionId = [editionId] { return editionId; };
        hooks.isSupportedDisplayName = [this](const QString &) {
            ++m_supportChecks;
            return true;
        };
        CatalogueServices::setHooks(hooks);
    }

    QSet<QString> m_supported;
    int m_supportChecks = 0;
};
