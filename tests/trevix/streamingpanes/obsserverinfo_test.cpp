// The stored OBS server settings in "DataCache.db" and the pane's drop-down, without OBS.
#include "common/languageutilities.h"
#include "kxlibrary/qtaeshandler.h"
#include "kxlibrary/qtsqlite.h"
#include "streaming/obs/obswebsocketclient.h"
#include "controls/searchablelistpopup.h"
#include "streamingpanes/obsdropdownselectbutton.h"
#include "streamingpanes/obspropertyinspector.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QNetworkProxy>
#include <QListWidget>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Returns the table's cells as one flat list, row after row, without the column names. With four
// columns, one row gives 4 cells and two rows give 8; cell 1 is the port and cell 2 the stored
// password. It reads the database itself, past the pane, so the tests see what was really written.
QStringList rows(const QString &path)
{
    QtSQLite sqlite;
    QStringList columns, cells;
    sqlite.selectByGetTable(path.toUtf8().constData(), "SELECT * FROM OBSServerInfo", columns, cells);
    return cells;
}

// Stands in for every host these tests name: the application's proxy points at it, so a
// connection to another machine's address comes here as an HTTP CONNECT request and no packet
// leaves this one. It never answers, so a connection stays pending for the whole test.
class LoopbackProxyStandIn
{
public:
    LoopbackProxyStandIn()
    {
        // Port 0 lets the system choose a free port. That is why the proxy below is set after
        // listening, when serverPort() knows the number.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it gives null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces, so the bytes are appended; the requests of
                    // several connections end up one after another in the same buffer.
                    m_requests += socket->readAll();
                });
            }
        });
        // This setting holds for the whole process, so sockets that use the application's proxy
        // are led here without the pane knowing of it.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.serverPort()));
    }
    // The proxy setting outlives this object, so it is handed back to the test environment here,
    // before the server member is destroyed.
    ~LoopbackProxyStandIn() { TestEnvironment::keepConnectionsOnLoopback(); }
    bool isListening() const { return m_server.isListening(); }
    // What connections asked for, e.g. "CONNECT 192.168.1.20:4455 HTTP/1.1".
    const QByteArray &requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_requests;
};

class OBSServerInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The proxy is a member, so it is already in force when SetUp runs. A constructor cannot
        // use ASSERT_TRUE, so the listening is checked here; a failure keeps the test body from
        // running.
        ASSERT_TRUE(proxy.isListening());
        // Set before the test body makes its first pane, so that sealing the password does not
        // depend on a desktop's secret store.
        QtAESHandler::setSecretServiceEnabled(false);
    }

    // GoogleTest builds a new fixture for each test, so the recorded requests start empty every
    // time.
    LoopbackProxyStandIn proxy;
};

TEST_F(OBSServerInfoTest, OneSealedRowReplacedAtEverySave)
{
    const QString password = QStringLiteral("s3cret-obs-pass");
    {
        // The inner block destroys this pane before the file is read as bytes and before the pane
        // of the next start is made.
        OBSPropertyInspector inspector;
        // Nothing is stored yet, so the pane reports no server and its client holds the defaults:
        // the loopback address and port 4455.
        EXPECT_FALSE(inspector.alreadySetServerInfo());
        EXPECT_EQ(inspector.client()->getWebSocketServerHost(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(inspector.client()->getWebSocketServerPort(), 4455);
        // Two saves with different ports tell replacing from appending: an appended row would give
        // 8 cells, while a replaced one leaves 4 and the port 4461.
        for (int port : {4460, 4461}) {
            inspector.setGlobalSettingsSQL({{"ServerHost", "127.0.0.1"},
                                            {"ServerPort", port},
                                            {"ServerPassword", password},
                                            {"ConnectionAvailable", 1}});
        }
        const QStringList cells = rows(OBSPropertyInspector::databasePath());
        ASSERT_EQ(cells.size(), 4) << "one row of four columns";
        EXPECT_EQ(cells.at(1), QStringLiteral("4461"));
        EXPECT_NE(cells.at(2), password);
        EXPECT_TRUE(QtAESHandler::isStoredForm(cells.at(2)));
        // Read through the pane, the sealed cell comes back as the password that was saved.
        const QJsonObject stored = inspector.getGlobalSettingsSQL();
        EXPECT_EQ(stored.value("ServerPassword").toString(), password);
        EXPECT_EQ(stored.value("ServerPort").toInt(), 4461);
    }
    // The raw bytes of the file are searched, not a query's result, so a copy outside the table's
    // current rows would be found too.
    EXPECT_FALSE(TestEnvironment::readFile(OBSPropertyInspector::databasePath()).contains(password.toUtf8()));
    // The next start takes the row in force and means to connect.
    OBSPropertyInspector next;
    // No call comes between the constructor and these checks, so the constructor itself must have
    // loaded the row.
    EXPECT_TRUE(next.alreadySetServerInfo());
    EXPECT_EQ(next.client()->getWebSocketServerPort(), 4461);
    EXPECT_EQ(next.client()->getWebSocketServerPassword(), password);
}

TEST_F(OBSServerInfoTest, ALegacyRowWithAPlainPasswordIsUsedAndSealedAtTheNextSave)
{
    // The bytes are kept in a variable because constData() points into them, and several calls
    // below use that pointer.
    const QByteArray path = OBSPropertyInspector::databasePath().toUtf8();
    QtSQLite sqlite;
    ASSERT_TRUE(sqlite.executeSqlCmdBySetup(path.constData(),
                                            "CREATE TABLE OBSServerInfo(ServerHost TEXT, ServerPort INTEGER, "
                                            "ServerPassword TEXT, ConnectionAvailable INTEGER);"))
        << sqlite.lastError().toStdString();
    // Older versions appended a row per save, the password in clear.
    for (const QVariantList &row : {QVariantList{"127.0.0.1", 4400, "old-one", 1}, QVariantList{"127.0.0.1", 4455, "plainpass", 1}})
        ASSERT_TRUE(sqlite.executeBoundStatement(path.constData(), "INSERT INTO OBSServerInfo VALUES(?, ?, ?, ?)", row));
    // Made after the two rows are in the table, since the pane reads its settings while it is
    // constructed.
    OBSPropertyInspector inspector;
    // The password is what shows that a row was read, because 4455 is the default port as well.
    EXPECT_EQ(inspector.client()->getWebSocketServerPassword(), QStringLiteral("plainpass"));
    EXPECT_EQ(inspector.client()->getWebSocketServerPort(), 4455) << "the row appended last is in force";
    // Saving what was just read changes no setting, yet it turns the two rows, 8 cells, into one
    // row of 4 with the password sealed.
    inspector.setGlobalSettingsSQL(inspector.getGlobalSettingsSQL());
    const QStringList cells = rows(OBSPropertyInspector::databasePath());
    ASSERT_EQ(cells.size(), 4);
    EXPECT_TRUE(QtAESHandler::isStoredForm(cells.at(2)));
    // SQLite can leave the content of a deleted row in the file's unused space, so the whole file
    // is searched and not just the remaining row.
    EXPECT_FALSE(TestEnvironment::readFile(OBSPropertyInspector::databasePath()).contains("plainpass"));
}

TEST_F(OBSServerInfoTest, ResetStoresDefaultsAndNoConnectionNextStart)
{
    {
        // This pane only stores a server that differs from the defaults and is then destroyed. No
        // connection is asked for.
        OBSPropertyInspector inspector;
        inspector.setGlobalSettingsSQL(
            {{"ServerHost", "10.0.0.5"}, {"ServerPort", 4470}, {"ServerPassword", "pw"}, {"ConnectionAvailable", 1}});
    }
    OBSPropertyInspector inspector;
    ASSERT_TRUE(inspector.alreadySetServerInfo());
    auto *reset = inspector.connectionWindow()->findChild<QPushButton *>("obsResetButton");
    ASSERT_TRUE(reset);
    QTest::mouseClick(reset, Qt::LeftButton);
    // The pane that was reset forgets its server at once. The second pane below shows that the
    // reset also reached the database.
    EXPECT_FALSE(inspector.alreadySetServerInfo());
    OBSPropertyInspector next;
    EXPECT_FALSE(next.alreadySetServerInfo());
    EXPECT_EQ(next.client()->getWebSocketServerHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(next.client()->getWebSocketServerPort(), 4455);
    EXPECT_TRUE(next.client()->getWebSocketServerPassword().isEmpty());
}

TEST_F(OBSServerInfoTest, ConnectWithEmptyFieldsShowsTheHostMessageFirstAndANonLoopbackHostIsWarned)
{
    OBSPropertyInspector inspector;
    QWidget *window = inspector.connectionWindow();
    auto *host = window->findChild<QLineEdit *>("obsHostEdit");
    auto *port = window->findChild<QLineEdit *>("obsPortEdit");
    auto *tip = window->findChild<QLabel *>("obsTipLabel");
    auto *connectButton = window->findChild<QPushButton *>("obsConnectButton");
    // Both fields are emptied, so two messages would be possible; the host is checked first and
    // its message is the one shown.
    host->clear();
    port->clear();
    QTest::mouseClick(connectButton, Qt::LeftButton);
    // The expected text is looked up as the pane's language would give it, with the Chinese text
    // as the fallback.
    EXPECT_EQ(tip->text(), LanguageUtilities::text("ServerIPToolTips", QStringLiteral("WebSocket服务器地址不能为空！")));
    host->setText(QStringLiteral("192.168.1.20"));
    port->setText(QStringLiteral("4455"));
    QTest::mouseClick(connectButton, Qt::LeftButton);
    // No events are processed between the click and this check, so the warning must be set by the
    // click itself.
    EXPECT_TRUE(tip->text().contains(QStringLiteral("not encrypted"))) << tip->text().toStdString();
    // The connection went to the loopback stand-in, which holds it unanswered.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return proxy.requests().contains("CONNECT 192.168.1.20:4455"); }, 10000))
        << proxy.requests().toStdString();
    // Checked again after events have run: the pending connection must not have replaced the
    // warning.
    EXPECT_TRUE(tip->text().contains(QStringLiteral("not encrypted"))) << tip->text().toStdString();
    inspector.client()->disconnectFromOBSStudioWebSocketServer();
}

TEST_F(OBSServerInfoTest, AStateReceiverMayShowKeysInReturn)
{
    OBSPropertyInspector inspector;
    const QString record = QStringLiteral("com.quenby.trevix.obsstudio.record");
    inspector.willAppear(record, QStringLiteral("first"), {});
    QList<int> states;
    bool shown = false;
    // A receiver that shows another key while told a state: the list lock must be free then.
    QObject::connect(&inspector, &KXObsPaneHost::sigSetState, &inspector,
                     [&](const QString &context, int state) {
                         states << state;
                         // std::exchange sets the flag before willAppear runs and returns its old
                         // value, so the second key is shown once, even if another state arrives
                         // for the first key during that call.
                         if (context == QStringLiteral("first") && !std::exchange(shown, true))
                             inspector.willAppear(record, QStringLiteral("second"), {});
                     });
    // The client's signal is emitted by hand in place of OBS's message. The receivers run before
    // emit returns, so the list can be compared on the next line.
    emit inspector.client()->sigOBSRecordStateChanged(true);
    EXPECT_EQ(states, (QList<int>{0, 0})) << "the first key's state, then the key it showed";
    // mid(2) skips the two zeros from before. The first key is told a state again here, but the
    // flag is already set, so no third key state follows: 1 and 1 remain.
    emit inspector.client()->sigConnectStateChanged(false);
    EXPECT_EQ(states.mid(2), (QList<int>{1, 1})) << "a lost connection makes both inactive";
}

// Opens the drop-down's list with a click, as the user does; the open list, or null.
SearchableListPopup *openList(OBSDropDownSelectButton &button)
{
    QTest::mouseClick(&button, Qt::LeftButton);
    SearchableListPopup *popup = button.popup();
    // A button without entries has no list, and that null is returned without waiting. The pointer
    // is good until the list closes, so callers ask for a new one at each opening.
    if (popup && !TestEnvironment::processEventsUntil([&] { return popup->isVisible(); }, 5000))
        return nullptr;
    return popup;
}

// One button goes through the whole test, so each step starts from the text and the signal count
// the step before left. It needs no pane, database or proxy.
TEST(OBSDropDownSelectButtonTest, PickSameAndEscape)
{
    QWidget window;
    // The button is declared after its parent window, so it is destroyed first and the window does
    // not delete it as a child.
    OBSDropDownSelectButton button(&window);
    button.resize(200, 24);
    window.show();
    QSignalSpy changes(&button, &OBSDropDownSelectButton::selectChange);

    // No entries: nothing opens.
    EXPECT_EQ(openList(button), nullptr);
    EXPECT_EQ(changes.count(), 0);

    // The shown name is not in the list: nothing is marked, the first entry is current, and
    // Return picks it.
    button.setText(QStringLiteral("Stored"));
    button.insertOBSOperation(QList<QString>{QStringLiteral("One"), QStringLiteral("Two")});
    SearchableListPopup *popup = openList(button);
    ASSERT_TRUE(popup);
    EXPECT_GE(popup->width(), 200);
    ASSERT_EQ(popup->list()->count(), 2);
    EXPECT_TRUE(popup->list()->item(0)->icon().isNull());
    EXPECT_TRUE(popup->list()->item(1)->icon().isNull());
    EXPECT_EQ(popup->list()->currentRow(), 0);
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("One"));
    EXPECT_EQ(button.text(), QStringLiteral("One"));

    // The shown entry is marked and current; picking it again emits nothing.
    popup = openList(button);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->list()->item(0)->icon().isNull());
    EXPECT_EQ(popup->list()->currentRow(), 0);
    QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->visualItemRect(popup->list()->item(0)).center());
    // The count is still 1 from the first pick: choosing the shown entry closes the list without a
    // signal.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(button.text(), QStringLiteral("One"));

    // Escape keeps the text; so does a narrowed list closed without a pick.
    popup = openList(button);
    ASSERT_TRUE(popup);
    // "tw" is found in "Two" but not in "One", so one entry is left; Escape must not take it as a
    // pick.
    QTest::keyClicks(popup->searchField(), QStringLiteral("tw"));
    EXPECT_EQ(popup->list()->count(), 1);
    QTest::keyClick(popup->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !button.popup(); }, 5000));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(button.text(), QStringLiteral("One"));

    // A name typed in part, then a click on what is left, picks it.
    popup = openList(button);
    ASSERT_TRUE(popup);
    QTest::keyClicks(popup->searchField(), QStringLiteral("TWO"));
    ASSERT_EQ(popup->list()->count(), 1);
    QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->visualItemRect(popup->list()->item(0)).center());
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(button.text(), QStringLiteral("Two"));

    // Clearing keeps the shown text; removing the shown name shows the first left.
    button.clearOBSOperation();
    EXPECT_EQ(button.text(), QStringLiteral("Two"));
    // The list was emptied above, so it now holds "One" and then "Three". Removing "One", the name
    // shown, leaves "Three" as the first entry, and the button takes its text.
    button.setText(QStringLiteral("One"));
    button.insertOBSOperation(QStringLiteral("One"));
    button.insertOBSOperation(QStringLiteral("Three"));
    button.removeOBSOperation(QStringLiteral("One"));
    EXPECT_EQ(button.text(), QStringLiteral("Three"));
}

} // namespace
