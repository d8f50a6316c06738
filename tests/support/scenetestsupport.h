#pragma once

#include "common/utilities.h"
#include "scenes/kxprofilemanager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

namespace SceneTest {

inline QString profilesRoot()
{
    return QDir::fromNativeSeparators(Utilities::getTrevixProfilePath());
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

inline bool writeJson(const QString &path, const QJsonObject &object)
{
    return writeFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// Every file under the folder (the scenes' root unless told) by its relative path, with the
// SHA-256 of its bytes: two equal maps mean nothing on the disk changed, came or went.
inline QMap<QString, QByteArray> fileChecksums(const QString &folder = profilesRoot())
{
    QMap<QString, QByteArray> sums;
    const QDir root(folder);
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        sums.insert(root.relativeFilePath(path), QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
    }
    return sums;
}

// A scene folder name in the generated form, distinct per index.
inline QString sceneName(int index)
{
    return QStringLiteral("AAAA%1-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

// Makes {root}/{name} with the manifest given; returns the folder path (forward slashes).
inline QString makeMainScene(const QString &name, const QJsonObject &manifest)
{
    const QString folder = profilesRoot() + QLatin1Char('/') + name;
    QDir().mkpath(folder + QStringLiteral("/profiles"));
    QDir().mkpath(folder + QStringLiteral("/Images"));
    writeJson(folder + QStringLiteral("/manifest.json"), manifest);
    return folder;
}

inline QString makeSubScene(const QString &mainName, const QString &name, const QJsonObject &manifest)
{
    const QString folder = profilesRoot() + QLatin1Char('/') + mainName + QStringLiteral("/profiles/") + name;
    QDir().mkpath(folder);
    writeJson(folder + QStringLiteral("/manifest.json"), manifest);
    return folder;
}

inline QJsonObject basicManifest(const QString &name = QStringLiteral("Scene 1"))
{
    return QJsonObject{{"Actions", QJsonObject()}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", "Trevix-Pexley"},
                       {"DeviceSerialNumber", "SN1"}, {"Name", name}, {"Version", "1.0"}};
}

// Every test gets a fresh store whose failures are recorded instead of shown, and whose
// retries and scheduled backups do not run unless the test asks for them.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KXProfileManager::release();
        reports.clear();
        KXProfileManager::setProfileSaveFailureReporter(
            [this](const ProfileSaveFailureReport &report) { reports.append(report); });
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        store->setProfileSaveRetryDelays({{1, 1, 1}});
        store->setBlockedProfileSaveRetryInterval(0);
    }
    void TearDown() override
    {
        KXProfileManager::release();
        KXProfileManager::setProfileSaveFailureReporter({});
    }

    KXProfileManager *store = nullptr;
    QList<ProfileSaveFailureReport> reports;
};

} // namespace SceneTest

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace SceneTest {

// Runs the event loop until the condition holds; the deadline only stops a hung test.
inline bool processEventsUntil(const std::function<bool()> &condition, int deadlineMs = 10000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A manifest path whose final rename fails while the target stays blocked: the path is the
// head of a chain of symbolic links longer than the kernel follows, ending at a non-empty
// folder. Opening the save file succeeds (nothing resolves to a folder), the rename onto
// the folder fails. Unblocking removes the folder, so the next rename lands at its place.
class BlockedTarget
{
public:
    explicit BlockedTarget(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(blocker() + QStringLiteral("/inside"));
        QString previous = blocker();
        for (int i = 0; i < 45; ++i) {
            const QString link = m_folder + QStringLiteral("/.link%1").arg(i);
            QFile::link(previous, link);
            previous = link;
        }
        QFile::link(previous, manifestPath());
    }
    QString manifestPath() const { return m_folder + QStringLiteral("/manifest.json"); }
    // Where the content lands once the rename succeeds.
    QString landingPath() const { return blocker(); }
    void unblock() const { QDir(blocker()).removeRecursively(); }

private:
    QString blocker() const { return m_folder + QStringLiteral("/.blocker"); }
    QString m_folder;
};

} // namespace SceneTest
