#pragma once

#include <QString>
#include <QStringList>

// Display names an edition supports beyond the "SupportDevices" list of its configuration.
class HiddenDevices
{
public:
    HiddenDevices() = delete;

    // A new list for the edition id (compared exactly); empty for editions without one.
    static QStringList forEdition(const QString &editionId);
};
