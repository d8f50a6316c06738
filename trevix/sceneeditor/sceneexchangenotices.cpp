/*
 * Collects how the files of one export or import command ended and turns that into a single
 * message. Commands queue up in m_commands: the newest takes files between begin() and finish(),
 * while the store's signals strike files off whichever command still waits for them. The order is
 * begin(), expect() before each file is handed over, refusedAtOnce() where needed, then finish().
 * A command is told and dropped once it is closed and its waiting list is empty, whichever of the
 * two comes last.
 */
#include "sceneeditor/sceneexchangenotices.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/modeldisplaynames.h"
#include "model/profiledata.h"
#include "scenes/kxprofilemanager.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Announced and reported paths are compared as cleaned text, so "D:/out//a" and "D:/out/./a"
// match. The file system is not asked, and letter case still counts.
QString samePath(const QString &path)
{
    return QDir::cleanPath(path);
}

QString modelName(const QString &modelKey)
{
    const QString name = ModelDisplayNames::displayName(modelKey);
    return name.isEmpty() ? modelKey : name;
}

} // namespace

SceneExchangeNotices::SceneExchangeNotices(Teller tell, QObject *parent) : QObject(parent), m_tell(std::move(tell))
{
    KXProfileManager *store = KXProfileManager::instance();
    connect(store, &KXProfileManager::sigExportFinished, this, &SceneExchangeNotices::onExportFinished);
    connect(store, &KXProfileManager::sigImportFinished, this, &SceneExchangeNotices::onImportFinished);
    connect(store, &KXProfileManager::sigImportRefused, this, &SceneExchangeNotices::onImportRefused);
}

void SceneExchangeNotices::begin(bool exporting)
{
    Command command;
    command.exporting = exporting;
    m_commands.append(command);
}

void SceneExchangeNotices::expect(const QString &path)
{
    // A path announced twice is kept twice and needs two ends, since each end strikes off one
    // entry.
    if (!m_commands.isEmpty() && m_commands.last().open)
        m_commands.last().waiting.append(samePath(path));
}

void SceneExchangeNotices::refusedAtOnce(const QString &path, const QString &reason)
{
    if (m_commands.isEmpty() || !m_commands.last().open)
        return;
    Command &command = m_commands.last();
    // Only a file still waiting is listed: if a signal has already ended it, nothing is added a
    // second time.
    if (command.waiting.removeOne(samePath(path)))
        command.failed.append(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
}

void SceneExchangeNotices::finish()
{
    if (m_commands.isEmpty() || !m_commands.last().open)
        return;
    m_commands.last().open = false;
    // The last file may have ended before the command was closed, and then no further signal would
    // trigger the message.
    endIfDone(&m_commands.last());
}

// Finds the oldest command waiting for the path and strikes the path off as part of the search, so
// the caller must deal with the outcome. The pointer leads into m_commands and holds only until
// that list changes.
SceneExchangeNotices::Command *SceneExchangeNotices::commandWaitingFor(bool exporting, const QString &path)
{
    for (Command &command : m_commands) {
        if (command.exporting == exporting && command.waiting.removeOne(samePath(path)))
            return &command;
    }
    return nullptr;
}

void SceneExchangeNotices::onExportFinished(const QString &target, bool ok, const QString &text)
{
    Command *command = commandWaitingFor(true, target);
    if (!command)
        return;
    if (ok)
        command->done.append(QDir::toNativeSeparators(target));
    else
        command->failed.append(QFileInfo(target).fileName() + QStringLiteral(": ") + text);
    endIfDone(command);
}

void SceneExchangeNotices::onImportFinished(const QString &archive, const ProfileInformation &scene)
{
    if (Command *command = commandWaitingFor(false, archive)) {
        // A scene of another model is kept for that model: the user is told where it is.
        if (scene.DeviceUUID == Utilities::getCurrentDevice())
            command->done.append(scene.Name);
        else
            command->elsewhere.append(LanguageUtilities::text("SceneImportedForModel", "已为 %2 添加场景“%1”。连接 %2 后，它会列在该设备的场景中。")
                                          .arg(scene.Name, modelName(scene.DeviceUUID)));
        endIfDone(command);
    }
}

void SceneExchangeNotices::onImportRefused(const QString &archive, const QString &reason, bool toldByCaller)
{
    if (Command *command = commandWaitingFor(false, archive)) {
        // The file has ended either way, but its reason is listed only when toldByCaller is set.
        if (toldByCaller)
            command->failed.append(QFileInfo(archive).fileName() + QStringLiteral(": ") + reason);
        endIfDone(command);
    }
}

void SceneExchangeNotices::endIfDone(Command *command)
{
    if (command->open || !command->waiting.isEmpty())
        return;
    // The command is copied and removed first, because the teller may run an event loop in which
    // other commands begin or end. The pointer passed in is dead after the removal.
    const Command ended = *command;
    for (int i = 0; i < m_commands.size(); ++i) {
        if (&m_commands[i] == command) {
            m_commands.removeAt(i);
            break;
        }
    }
    tell(ended);
}

void SceneExchangeNotices::tell(const Command &command) const
{
    QStringList parts;
    if (command.exporting) {
        if (command.done.size() == 1)
            parts << LanguageUtilities::text("SceneExportedTo", "场景已导出到：\n%1").arg(command.done.first());
        else if (command.done.size() > 1)
            parts << LanguageUtilities::text("ScenesExportedTo", "已导出 %1 个场景到：\n%2")
                         .arg(command.done.size())
                         .arg(QDir::toNativeSeparators(QFileInfo(command.done.first()).absolutePath()));
        if (!command.failed.isEmpty())
            parts << LanguageUtilities::text("SceneExportFailedFor", "以下场景未能导出：\n%1").arg(command.failed.join(QLatin1Char('\n')));
    } else if (command.done.size() == 1) {
        parts << LanguageUtilities::text("SceneImportedAs", "已添加场景“%1”。").arg(command.done.first());
    } else if (command.done.size() > 1) {
        // The imports of one command end in any order: the names are listed in their natural order.
        QStringList names = command.done;
        QCollator collator;
        // Numeric mode puts "Scene 2" before "Scene 10".
        collator.setNumericMode(true);
        std::sort(names.begin(), names.end(), collator);
        parts << LanguageUtilities::text("ScenesImportedAs", "已添加 %1 个场景：\n%2")
                     .arg(names.size())
                     .arg(names.join(QLatin1Char('\n')));
    }
    if (!command.exporting)
        parts << command.elsewhere;
    if (!command.exporting && !command.failed.isEmpty())
        parts << LanguageUtilities::text("SceneImportRefusedFor", "以下文件未能导入：\n%1").arg(command.failed.join(QLatin1Char('\n')));
    // One failure turns the whole message into a warning. A command without results, such as one
    // finished with no files, says nothing.
    if (!parts.isEmpty() && m_tell)
        m_tell(command.failed.isEmpty(), parts.join(QStringLiteral("\n\n")));
}
