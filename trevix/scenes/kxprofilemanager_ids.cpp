// New action ids that no loaded scene uses, and new image names for a scene's Images folder.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "scenes/actionidindex.h"

#include <QDir>
#include <QJsonArray>
#include <QMutexLocker>
#include <QThread>

namespace {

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
    QMutexLocker locker(&d->scenes.mutex);
    // Every scene's ids count, also those of scenes whose loading still waits.
    if (!d->scenes.deferred.isEmpty() && QThread::currentThread() == thread())
        finishDeferredSceneLoads();
    // The ids of the loaded scenes are kept in an index; the display forms of their keys,
    // few at any time, are looked at as they stand.
    const auto taken = [this](const QString &id) {
        if (d->scenes.actionIds.contains(id))
            return true;
        for (const LoadedScenes::TemporaryActions &forms : std::as_const(d->scenes.temporaryActions)) {
            for (const LoadedScenes::TemporaryAction &form : forms) {
                if (ActionIdIndex::idsOf(form.displayForm).contains(id))
                    return true;
            }
        }
        return false;
    };
    const auto draw = [this] { return d->scenes.actionIdDraw ? d->scenes.actionIdDraw() : drawActionId(); };
    QString candidate = draw();
    while (taken(candidate))
        candidate = draw();
    return candidate;
}

void KXProfileManager::setActionIdDraw(std::function<QString()> draw)
{
    d->scenes.actionIdDraw = std::move(draw);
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
