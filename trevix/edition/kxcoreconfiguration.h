#pragma once

#include <QString>

// The build's edition: its configuration among the resources, its provider record and the
// devices it supports. Static getters; missing data gives an empty value.
class KXCoreConfiguration
{
public:
    KXCoreConfiguration() = delete;

    // ---- Edition configuration, provider records, supported devices.

    // ---- end of edition configuration

    // ---- Device model catalogue: identification by USB ids, model names, hidden devices.

    // ---- end of device model catalogue
};
