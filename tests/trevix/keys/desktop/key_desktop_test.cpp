#include "desktoptestsupport.h"
#include "probewindow.h"
#include "keytestsupport.h"

#include "kxlibrary/winclipboard.h"
#include "testenvironment.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QStandardPaths>

#include <QTcpServer>
#include <QTcpSocket>

using namespace KeyTest;

namespace {

class KeyOnDesktop : public KeyFixture
{
protected:
    void useAction(const QString &uuid, const QJsonObject &settings)
    {
        ActionData action;
        action.UUID = uuid;
        action.ActionID = QStringLiteral("ab-cd");
        action.Settings = settings;
        key->setThisActionData(action);
    }

    // Processes of this user whose program file has the given name.
    static int processesNamed(const QString &name)
    {
        int count = 0;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool numeric = false;
            entry.toInt(&numeric);
            if (numeric && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget().endsWith(QLatin1Char('/') + name))
                ++count;
        }
        return count;
    }
};

} // namespace

TEST_F(KeyOnDesktop, TypedTextReachesTheFocusedWindow)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    useAction(QStringLiteral("com.quenby.trevix.system.text"),
              QJsonObject{{"pastedText", "Hello, Trevix 5"}, {"useCopyAndPaste", false}});
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("Hello, Trevix 5"); }))
        << probe.typedText().toStdString();
}

TEST_F(KeyOnDesktop, PastedPasswordIsSensitiveOnTheClipboard)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    useAction(QStringLiteral("com.quenby.trevix.system.password"), QJsonObject{{"pastedText", "s3cret"}});
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(WinClipboard::instance()->isHoldingSensitiveText());
    // The paste shortcut reaches the window.
    EXPECT_TRUE(waitUntil([&] { return probe.pressedKeys().contains(Qt::Key_V); }));
}

TEST_F(KeyOnDesktop, TextPastedThroughTheClipboardReachesTheWindow)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    useAction(QStringLiteral("com.quenby.trevix.system.text"),
              QJsonObject{{"pastedText", "Pasted text 7"}, {"useCopyAndPaste", true}, {"isSendingEnter", true}});
    key->performAction(true, true, 50, QString(), -1);
    // The paste command (Control+V) from its own thread, then Return.
    ASSERT_TRUE(waitUntil([&] { return probe.pressedKeys().contains(Qt::Key_Return); })) << probe.typedText().toStdString();
    EXPECT_EQ(probe.pastedTexts, QStringList{QStringLiteral("Pasted text 7")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pasted text 7")) << "a plain text stays on the clipboard";
}

TEST_F(KeyOnDesktop, PastedPasswordLeavesTheEarlierClipboardBehind)
{
    REQUIRE_X_DISPLAY();
    WinClipboard::instance()->setRestoreDelays(0, 60000);
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user copied"));
    useAction(QStringLiteral("com.quenby.trevix.system.password"), QJsonObject{{"pastedText", "pa55word"}});
    key->performAction(true, true, 50, QString(), -1);
    ASSERT_TRUE(waitUntil([&] { return !probe.pastedTexts.isEmpty(); }));
    EXPECT_EQ(probe.pastedTexts.first(), QStringLiteral("pa55word")) << "the window gets the password";
    // Once pasted, the clipboard holds what the user had copied again.
    EXPECT_TRUE(waitUntil([] { return !WinClipboard::instance()->isHoldingSensitiveText(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what the user copied"));
    WinClipboard::instance()->setRestoreDelays(1000, 30000);
}

TEST_F(KeyOnDesktop, RoutineTextItemIsHandedToTheGuiThreadAndPasted)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    ActionData routine;
    routine.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    routine.ActionID = QStringLiteral("ab-cd");
    routine.States = QJsonArray{QJsonObject{}};
    routine.Actions = QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.system.text"}, {"ActionID", "it-em"},
                                             {"Settings", QJsonObject{{"pastedText", "from a routine"}, {"useCopyAndPaste", true}}}}};
    key->setThisActionData(routine);
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(waitUntil([&] { return probe.pastedTexts.contains(QStringLiteral("from a routine")); }))
        << probe.pastedTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(KeyOnDesktop, BackgroundWebRequestReachesALocalServer)
{
    // A small HTTP server on the loopback interface that answers every request with 200.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] {
            received += socket->readAll();
            if (received.contains("\r\n\r\n")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            }
        });
    });

    useAction(QStringLiteral("com.quenby.trevix.system.website"),
              QJsonObject{{"openInBrowser", false},
                          {"path", QStringLiteral(" http://127.0.0.1:%1/ping?from=key ").arg(server.serverPort())}});
    key->performAction(true, true, 50, QString(), -1);
    ASSERT_TRUE(waitUntil([&] { return received.contains("\r\n\r\n"); }, 10000));
    EXPECT_TRUE(received.startsWith("GET /ping?from=key HTTP/1.1\r\n")) << received.toStdString();
}

TEST_F(KeyOnDesktop, OpensAndClosesAUniquelyNamedProgram)
{
    const QString name = QStringLiteral("trvx-keysleeper");
    const QString program = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    const QString entry = TestEnvironment::writeFile(
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/keysleeper.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Key sleeper\nExec=%1 600\n").arg(program).toUtf8());

    useAction(QStringLiteral("com.quenby.trevix.system.openApps"),
              QJsonObject{{"appId", 0}, {"applications", QJsonArray{QJsonObject{{"name", "Key sleeper"}, {"path", entry}}}}});
    key->performAction(true, true, 50, QString(), -1);
    ASSERT_TRUE(waitUntil([&] { return processesNamed(name) == 1; }, 10000));

    // The open action starts the program file itself, with its arguments.
    useAction(QStringLiteral("com.quenby.trevix.system.open"), QJsonObject{{"path", program}, {"appArguments", "600"}});
    key->performAction(true, true, 50, QString(), -1);
    ASSERT_TRUE(waitUntil([&] { return processesNamed(name) == 2; }, 10000));

    useAction(QStringLiteral("com.quenby.trevix.system.close"), QJsonObject{{"path", name}, {"forceOut", true}});
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(waitUntil([&] { return processesNamed(name) == 0; }, 10000));
}
