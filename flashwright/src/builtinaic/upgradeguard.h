#pragma once

#include <QMutex>

namespace BuiltinAic::detail {

// The one process-wide lock of the built-in burns, resets and probes.
QMutex &upgradeMutex();

// Tries the lock once, never waits; releases it only when it got it.
class UpgradeGuard
{
public:
    UpgradeGuard();
    ~UpgradeGuard();
    UpgradeGuard(const UpgradeGuard &) = delete;
    UpgradeGuard &operator=(const UpgradeGuard &) = delete;

    bool acquired() const { return m_acquired; }

private:
    bool m_acquired = false;
};

}
