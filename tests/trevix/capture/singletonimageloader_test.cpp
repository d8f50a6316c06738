// The image loader thread: real files, a missing one, callers on two threads, shutdown.
#include "capture/singletonimageloader.h"
#include "testenvironment.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString writePicture(const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

TEST(SingletonImageLoader, LoadsFilesAndGivesNullForMissingOnes)
{
    const QString red = writePicture("red.png", QSize(31, 17), Qt::red);
    // The format comes from the contents, not the name.
    const QString blue = writePicture("blue.png", QSize(5, 9), Qt::blue);
    const QString misnamed = TestEnvironment::currentHome() + "/blue.jpg";
    ASSERT_TRUE(QFile::copy(blue, misnamed));

    SingletonImageLoader loader;
    QImage first = loader.loadImage(red);
    const QImage second = loader.loadImage(misnamed);
    ASSERT_EQ(first.size(), QSize(31, 17));
    EXPECT_EQ(QColor(first.pixel(3, 3)), QColor(Qt::red));
    ASSERT_EQ(second.size(), QSize(5, 9));
    EXPECT_EQ(QColor(second.pixel(1, 1)), QColor(Qt::blue));
    first.fill(Qt::green); // a copy of its own
    EXPECT_EQ(QColor(loader.loadImage(red).pixel(3, 3)), QColor(Qt::red));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(loader.loadImage(TestEnvironment::currentHome() + "/missing.png").isNull());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("The picture did not load:"), std::string::npos) << log;
    EXPECT_NE(log.find("missing.png"), std::string::npos) << log;
}

TEST(SingletonImageLoader, CallersOnTwoThreadsEachGetTheirOwnPicture)
{
    const QString wide = writePicture("wide.png", QSize(64, 8), Qt::red);
    const QString tall = writePicture("tall.png", QSize(8, 64), Qt::blue);
    SingletonImageLoader loader;
    auto side = [&](const QString &path, QSize size) {
        int right = 0;
        for (int round = 0; round < 200; ++round)
            right += loader.loadImage(path).size() == size ? 1 : 0;
        return right;
    };
    QFuture<int> a = QtConcurrent::run(side, wide, QSize(64, 8));
    QFuture<int> b = QtConcurrent::run(side, tall, QSize(8, 64));
    EXPECT_EQ(a.result(), 200);
    EXPECT_EQ(b.result(), 200);
}

TEST(SingletonImageLoader, DestroyingAnIdleLoaderEndsItsThread)
{
    QElapsedTimer clock;
    clock.start();
    {
        SingletonImageLoader loader;
        EXPECT_TRUE(loader.isRunning());
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(SingletonImageLoader, DestructionWakesAWaitingCallerWithANullImage)
{
    // A pipe as the picture: the worker stays in its read until the pipe's writer closes, so
    // the caller is still waiting when the loader goes.
    const QByteArray pipe = (TestEnvironment::currentHome() + QStringLiteral("/slow.png")).toLocal8Bit();
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    auto *loader = new SingletonImageLoader;
    QFuture<QImage> caller = QtConcurrent::run([&] { return loader->loadImage(QString::fromLocal8Bit(pipe)); });
    // The writer's end opens once the worker holds the reading end.
    int writer = -1;
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return (writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) >= 0; }, 5000));
    QFuture<void> destruction = QtConcurrent::run([&] { delete loader; });
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return caller.isFinished(); }, 5000))
        << "the caller was left waiting";
    ::close(writer); // the worker's read ends, and the loader with it
    destruction.waitForFinished();
    ASSERT_TRUE(caller.isFinished());
    EXPECT_TRUE(caller.result().isNull());
}
