#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/winclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtConcurrent>

#include <gtest/gtest.h>

class Clipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        WinClipboard::instance()->setRestoreDelays(0, 60000);
        QGuiApplication::clipboard()->setText(QStringLiteral("what the user copied"));
    }
    void TearDown() override { WinClipboard::instance()->setRestoreDelays(1000, 30000); }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(Clipboard, PlainCopyStaysAndPastesWithControlV)
{
    WinClipboard::copy(QStringLiteral("hello"));
    EXPECT_EQ(clipboardText(), QStringLiteral("hello"));
    EXPECT_FALSE(WinClipboard::instance()->isHoldingSensitiveText());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    EXPECT_EQ(WinClipboard::getPasteCommand(), (QList<quint16>{59, 9}));
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboardText(), QStringLiteral("hello"));
}

TEST_F(Clipboard, SensitiveTextIsMarkedAndThePreviousContentReturnsAfterThePaste)
{
    WinClipboard::copy(QStringLiteral("s3cr3t"), true);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_TRUE(WinClipboard::instance()->isHoldingSensitiveText());
    // Reading it is what a paste does; the old content comes back afterwards.
    EXPECT_EQ(clipboardText(), QStringLiteral("s3cr3t"));
    ASSERT_TRUE(waitUntil([] { return !WinClipboard::instance()->isHoldingSensitiveText(); }));
    EXPECT_EQ(clipboardText(), QStringLiteral("what the user copied"));
}

TEST_F(Clipboard, UnfetchedSensitiveTextDoesNotOutstayItsLifetime)
{
    WinClipboard::instance()->setRestoreDelays(0, 50);
    QGuiApplication::clipboard()->clear();
    WinClipboard::copy(QStringLiteral("pin 1234"), true);
    ASSERT_TRUE(waitUntil([] { return !WinClipboard::instance()->isHoldingSensitiveText(); }));
    EXPECT_TRUE(clipboardText().isEmpty());
}

TEST_F(Clipboard, ACopyByTheUserMeanwhileIsNotOverwritten)
{
    WinClipboard::instance()->setRestoreDelays(0, 50);
    WinClipboard::copy(QStringLiteral("s3cr3t"), true);
    QGuiApplication::clipboard()->setText(QStringLiteral("newer"));
    ASSERT_TRUE(waitUntil([] { return !WinClipboard::instance()->isHoldingSensitiveText(); }));
    EXPECT_EQ(clipboardText(), QStringLiteral("newer"));
}

TEST_F(Clipboard, CopiesFromWorkerThreadsAreHandedToTheGuiThread)
{
    QFuture<void> done = QtConcurrent::run([] { WinClipboard::copy(QStringLiteral("from a worker")); });
    ASSERT_TRUE(waitUntil([&] { return done.isFinished(); }));
    EXPECT_EQ(clipboardText(), QStringLiteral("from a worker"));
    WinClipboard::clearClipboard();
    EXPECT_TRUE(clipboardText().isEmpty());
}
