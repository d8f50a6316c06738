#include "kxcontroller.h"

KXController *KXController::instance()
{
    static KXController controller;
    return &controller;
}

void KXController::addKeyStore(const QString &storeName, KeyStore remove)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto &store : m_stores) {
        if (store.first == storeName) {
            store.second = std::move(remove);
            return;
        }
    }
    m_stores.append({storeName, std::move(remove)});
}

QStringList KXController::deleteKey(const QString &pluginName)
{
    const QString name = pluginName.trimmed();
    if (name.isEmpty() || name != pluginName || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    QList<QPair<QString, KeyStore>> stores;
    {
        // The stores run unlocked: one may reach the controller again.
        std::lock_guard<std::mutex> guard(m_lock);
        stores = m_stores;
    }
    QStringList removed;
    for (const auto &store : stores) {
        if (store.second && store.second(name))
            removed.append(store.first);
    }
    return removed;
}
