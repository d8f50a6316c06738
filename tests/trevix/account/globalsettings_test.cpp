// The plug-ins' global settings on a real file system that fills up (a small tmpfs): a change
// made on a full disk leaves the file byte for byte as it was and reaches it once there is room.
#include "account/kxglobalsettingsmanager.h"
#include "smalldisk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(GlobalSettingsOnAFullDisk, LeaveTheFileAsItWasAndAreWrittenOnceThereIsRoom)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    SmallDisk disk(root.path() + QStringLiteral("/config"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    KXGlobalSettingsManager &manager = KXGlobalSettingsManager::instance();
    const QString path = root.path() + QStringLiteral("/config/") + QLatin1String(KXGlobalSettingsManager::kFileName);
    manager.setFilePath(path);

    ASSERT_TRUE(manager.writeData(QStringLiteral("com.example.tazmer"), {{"token", "abc"}}));
    ASSERT_TRUE(manager.writeData(QStringLiteral("com.example.lorva"), {{"volume", 3}}));
    const QByteArray before = readAll(path);
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(manager.writeData(QStringLiteral("com.example.tazmer"), {{"token", QString(4000, QLatin1Char('x'))}}));
    EXPECT_EQ(readAll(path), before);
    QThread::msleep(700); // the writer tries again after its interval: still no room
    EXPECT_EQ(readAll(path), before);

    disk.free();
    // Read from the disk, not through Qt's settings objects: they share an in-process cache
    // that shows a change the file never got.
    const QByteArray longToken(4000, 'x');
    QElapsedTimer clock;
    clock.start();
    while (!readAll(path).contains(longToken) && clock.elapsed() < 5000)
        QThread::msleep(20);
    const QByteArray after = readAll(path);
    EXPECT_TRUE(after.contains("com.example.tazmer=") && after.contains(longToken)) << after.left(200).toStdString();
    EXPECT_TRUE(after.contains("com.example.lorva=") && after.contains("volume")) << after.toStdString();
    EXPECT_TRUE(after.startsWith("[GlobalSettings]"));
    manager.setFilePath(QString());
}
