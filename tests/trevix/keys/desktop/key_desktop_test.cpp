/*
 * Runs a key's actions against a real desktop and looks at what arrives outside the key: in a
 * focused window, on the clipboard, at a local server, in the process table and in another
 * program's drop target. A test gives the key a record, calls performAction and then polls with
 * waitUntil, because the effects come later through the event loop, threads or other processes.
 * Tests that need a window begin with REQUIRE_X_DISPLAY and focus the probe window before the
 * action runs, since typed and pasted text goes to whatever has the focus. The clipboard is
 * shared, so tests that depend on its earlier content set it first.
 */
#include "desktoptestsupport.h"
#include "probewindow.h"
#include "keytestsupport.h"

#include "kxlibrary/winclipboard.h"
#include "testenvironment.h"
#include "zipentries.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QTcpServer>
#include <QTcpSocket>

using namespace KeyTest;

namespace {

class KeyOnDesktop : public KeyFixture
{
protected:
    // Replaces the key's whole record, so one test can run several actions in turn on the same
    // key. Child actions and states stay empty; a routine has to build its record itself.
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
        // Each running process has a numeric folder in /proc whose exe link names its program
        // file. Links of other users' processes cannot normally be read and so do not match. The
        // slash before the name rules out longer names with the same ending. The program file must
        // stay in place while it is counted, as Linux adds a suffix to the link once the file is
        // deleted.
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
    // With useCopyAndPaste off the text has to arrive as key presses, so the probe's typed text is
    // compared, not its list of pastes.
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
    // Checked without waiting: the text must already be marked as sensitive when performAction
    // returns. Only the shortcut that follows is awaited.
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
    // Return is sent after the paste, so waiting for it first means the paste has had its turn.
    // Comparing the whole list also shows that the text was pasted once, not twice.
    EXPECT_EQ(probe.pastedTexts, QStringList{QStringLiteral("Pasted text 7")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Pasted text 7")) << "a plain text stays on the clipboard";
}

TEST_F(KeyOnDesktop, PastedPasswordLeavesTheEarlierClipboardBehind)
{
    REQUIRE_X_DISPLAY();
    // The delays belong to the clipboard object shared by the process, so they are set before the
    // action runs and changed again at the end for the tests that follow.
    WinClipboard::instance()->setRestoreDelays(0, 60000);
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user copied"));
    useAction(QStringLiteral("com.quenby.trevix.system.password"), QJsonObject{{"pastedText", "pa55word"}});
    key->performAction(true, true, 50, QString(), -1);
    // An assertion, because first() on an empty list is not allowed.
    ASSERT_TRUE(waitUntil([&] { return !probe.pastedTexts.isEmpty(); }));
    EXPECT_EQ(probe.pastedTexts.first(), QStringLiteral("pa55word")) << "the window gets the password";
    // Once pasted, the clipboard holds what the user had copied again.
    EXPECT_TRUE(waitUntil([] { return !WinClipboard::instance()->isHoldingSensitiveText(); }));
    // Read only after the sensitive mark is gone; before that the clipboard may still hold the
    // password.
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
    // The child carries its own UUID, ActionID and settings, just like a record on a key, and its
    // useCopyAndPaste makes the text arrive as a paste.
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
    // No port is given, so the system picks a free one, and the address below has to be built from
    // serverPort() after this call.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] {
            // A request can arrive in several pieces, so they are collected until the blank line
            // that ends the headers. Answering on the first piece could close the connection too
            // early.
            received += socket->readAll();
            if (received.contains("\r\n\r\n")) {
                // Content-Length 2 matches the body "ok". The disconnect waits until the written
                // bytes are sent.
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
    // The path setting has a space at both ends, and the exact request line shows that they are
    // gone and that the query is kept.
    EXPECT_TRUE(received.startsWith("GET /ping?from=key HTTP/1.1\r\n")) << received.toStdString();
}

TEST_F(KeyOnDesktop, OpensAndClosesAUniquelyNamedProgram)
{
    const QString name = QStringLiteral("trvx-keysleeper");
    const QString program = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    // A real copy is needed, not a link: the exe entry in /proc names the resolved file, so a link
    // would be counted as "sleep". The rare name keeps other sleeping processes out of the counts.
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    const QString entry = TestEnvironment::writeFile(
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/keysleeper.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Key sleeper\nExec=%1 600\n").arg(program).toUtf8());

    useAction(QStringLiteral("com.quenby.trevix.system.openApps"),
              QJsonObject{{"appId", 0}, {"applications", QJsonArray{QJsonObject{{"name", "Key sleeper"}, {"path", entry}}}}});
    key->performAction(true, true, 50, QString(), -1);
    // The exact counts tie each step to its action: 1 after the application entry, 2 after the
    // program file is opened directly. The 600 second sleep keeps both alive until they are
    // closed.
    ASSERT_TRUE(waitUntil([&] { return processesNamed(name) == 1; }, 10000));

    // The open action starts the program file itself, with its arguments.
    useAction(QStringLiteral("com.quenby.trevix.system.open"), QJsonObject{{"path", program}, {"appArguments", "600"}});
    key->performAction(true, true, 50, QString(), -1);
    ASSERT_TRUE(waitUntil([&] { return processesNamed(name) == 2; }, 10000));

    // Closing gets the bare program name, not a path, and has to end both processes, whichever way
    // they were started.
    useAction(QStringLiteral("com.quenby.trevix.system.close"), QJsonObject{{"path", name}, {"forceOut", true}});
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(waitUntil([&] { return processesNamed(name) == 0; }, 10000));
}

// A key dragged onto a window of another program that takes file drops (a GTK window copying
// what is dropped, as a file manager does) lands there as its ".KXAction" archive. The target
// asks for the file after the drop, once the drag has returned in this program, and copies it
// then: a zip of the key's record.
TEST_F(KeyOnDesktop, AKeyDraggedOntoAFileDropTargetLandsThereAsItsArchive)
{
    REQUIRE_X_DISPLAY();
    QTemporaryDir landed;
    QProcess target;
    target.setProcessChannelMode(QProcess::MergedChannels);
    target.start(QStringLiteral("/usr/bin/python3"),
                 {TestEnvironment::sourceDir() + QStringLiteral("/tests/trevix/keys/desktop/filedroptarget.py"), landed.path(),
                  QStringLiteral("700"), QStringLiteral("200")});
    QByteArray said;
    // Reading empties the process's buffer, so the output is gathered in said, and each call
    // returns everything heard so far.
    const auto hear = [&] {
        said += target.readAll();
        return said;
    };
    // The line must have ended as well, or its last number could be cut short.
    ASSERT_TRUE(waitUntil([&] { return hear().contains("ready ") && said.endsWith('\n'); }, 15000)) << said.toStdString();
    const QList<QByteArray> place = said.mid(said.indexOf("ready ")).trimmed().split(' ');
    ASSERT_EQ(place.size(), 5) << said.toStdString();
    // The four numbers after "ready" are used as left, top, width and height to find the middle:
    // "ready 700 200 300 200" would give 850, 300.
    const QPoint into(place.at(1).toInt() + place.at(3).toInt() / 2, place.at(2).toInt() + place.at(4).toInt() / 2);

    ActionData counter = pluginAction();
    counter.ActionID = QStringLiteral("ab-cd");
    key->setThisActionData(counter);
    key->setGeometry(100, 100, 96, 96);
    key->show();
    // The window must be on screen before its global position is read and the mouse is pressed
    // over it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(key.get()));
    const QPoint from = key->mapToGlobal(QPoint(48, 48));

    // The user presses the key, drags it over the other window and lets go there.
    const auto at = [](QPoint point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
    // The mouse is driven by a separate process, so its pauses do not block this program, whose
    // event loop has to run the drag meanwhile. The first move of 30 pixels each way goes well
    // past Qt's default distance for starting a drag, and the last 5 pixels give the target one
    // more movement before the release.
    QProcess mouse;
    mouse.start(QStringLiteral("xdotool"),
                QStringList{"mousemove"} + at(from) + QStringList{"mousedown", "1", "sleep", "0.3", "mousemove"}
                    + at(from + QPoint(30, 30)) + QStringList{"sleep", "0.3", "mousemove"} + at(into)
                    + QStringList{"sleep", "0.5", "mousemove"} + at(into + QPoint(5, 5))
                    + QStringList{"sleep", "0.5", "mouseup", "1"});
    // A reported failure ends the wait too, so it shows at once instead of after 20 seconds; the
    // check for "copied Counter_" then tells the two apart.
    ASSERT_TRUE(waitUntil([&] { return hear().contains("copied ") || said.contains("failed "); }, 20000))
        << said.toStdString();
    EXPECT_TRUE(waitUntil([&] { return mouse.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(said.contains("copied Counter_")) << said.toStdString();

    const QStringList copies = QDir(landed.path()).entryList({QStringLiteral("*.KXAction")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QMap<QString, QByteArray> entries = zipEntries(landed.path() + QLatin1Char('/') + copies.first());
    ASSERT_TRUE(entries.contains(QStringLiteral("manifest.json"))) << entries.keys().join(' ').toStdString();
    // The manifest is read with the ordinary record parser, so the archive must hold a record that
    // can be loaded again, not just a file of that name.
    EXPECT_EQ(ActionData(QJsonDocument::fromJson(entries.value(QStringLiteral("manifest.json"))).object()).UUID, counter.UUID);
    target.terminate();
    target.waitForFinished(5000);
}
