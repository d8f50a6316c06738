#include "builtinaic/upgradeguard.h"

namespace BuiltinAic::detail {

QMutex &upgradeMutex()
{
    static QMutex mutex;
    return mutex;
}

UpgradeGuard::UpgradeGuard()
    : m_acquired(upgradeMutex().tryLock())
{
}

UpgradeGuard::~UpgradeGuard()
{
    if (m_acquired)
        upgradeMutex().unlock();
}

}
