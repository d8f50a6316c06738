// New action ids that no loaded scene uses, and new image names for a scene's Images folder.
#include "kxprofilemanager.h"

#include "common/utilities.h"

#include <QDir>
#include <QJsonArray>
#include <QMutexLocker>

namespace {

void collectIds(const QJsonDocument &manifest, QSet<QString> &ids)
{
    const QJsonObject actions = manifest.object().value(QLatin1String("Actions")).toObject();
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
        const QJsonObject action = it.value().toObject();
        if (KXProfileManager::itemsCarryIds(action.value(QLatin1String("UUID")).toString())) {
            const QJsonArray items = action.value(QLatin1String("Actions")).toArray();
            for (const QJsonValue &item : items) {
                const QString id = item.toObject().value(QLatin1String("ActionID")).toString();
                if (!id.isEmpty())
                    ids.insert(id);
            }
        }
        const QString id = action.value(QLatin1String("ActionID")).toString();
        if (!id.isEmpty())
            ids.insert(id);
    }
}

QString drawActionId()
{
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(Utilities::getRandomString(8, false, true), Utilities::getRandomString(4, false, true),
             Utilities::getRandomString(4, false, true), Utilities::getRandomString(4, false, true),
             Utilities::getRandomString(12, false, true));
}

} // namespace

QString KXProfileManager::getTheUniqueActionID()
{
    QMutexLocker locker(&m_mutex);
    // The ids of the loaded scenes, the display forms of their keys included.
    QSet<QString> ids;
    for (const ProfileData &profile : std::as_const(m_loadedProfiles))
        collectIds(withTemporaryActions(profile).manifest, ids);
    const auto draw = [this] { return m_actionIdDraw ? m_actionIdDraw() : drawActionId(); };
    QString candidate = draw();
    while (ids.contains(candidate))
        candidate = draw();
    return candidate;
}

void KXProfileManager::setActionIdDraw(std::function<QString()> draw)
{
    m_actionIdDraw = std::move(draw);
}

QString KXProfileManager::getCustomImagesName(const QString &folderPath, const QString &suffix)
{
    const QString folder = QDir::toNativeSeparators(folderPath + QStringLiteral("/Images/"));
    const QStringList taken = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString name = Utilities::getRandomString(27, true, false) + QLatin1Char('.') + suffix;
    while (taken.contains(name))
        name = Utilities::getRandomString(27, true, false) + QLatin1Char('.') + suffix;
    return name;
}

bool KXProfileManager::itemsCarryIds(const QString &uuid)
{
    static const QSet<QString> kinds{
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.random"),
    };
    return kinds.contains(uuid);
}
