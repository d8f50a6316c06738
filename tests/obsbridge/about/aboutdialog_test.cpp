// The About dialog on a real X server: its texts, its form and the live connection status.
#include "module/plugin.h"
#include "server/websocketserver.h"
#include "ui/aboutdialog.h"

#include "wstestclient.h"

#include <gtest/gtest.h>
#include <util/text-lookup.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>


namespace {

// Null until the first dialog test calls application(), and null again once the environment has
// deleted it. A run that selects no dialog test leaves it null, and the delete then does nothing.
QApplication *theApplication = nullptr;

// Creates the application on the first call and returns the same one afterwards, since Qt allows a
// single QApplication in a process.
QApplication &application()
{
    // QApplication keeps a reference to argc and the pointers of argv as long as it lives, so
    // these must outlast this call: as plain locals they would dangle.
    static int argc = 1;
    static char name[] = "test_obsbridge_about";
    static char *argv[] = {name, nullptr};
    if (!theApplication)
        theApplication = new QApplication(argc, argv);
    return *theApplication;
}

// The application ends when the tests have run, while the program is whole: as a static it
// would be destroyed at exit, after globals of Qt that its destructor still uses.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete theApplication;
        theApplication = nullptr;
    }
};
// The initializer registers the environment before main runs. GoogleTest takes ownership of it, so
// nothing here deletes it; the pointer exists only to make the call happen.
[[maybe_unused]] const ::testing::Environment *const applicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The text of the named label. A missing label gives "<missing>", so the comparison fails with a
// readable value instead of a null dereference.
std::string label(const AboutDialog &dialog, const char *name)
{
    auto *widget = dialog.findChild<QLabel *>(name);
    return widget ? widget->text().toStdString() : "<missing>";
}

// The server and the locale table are globals of the plug-in, not of the dialog. Each test sets
// what it needs, and TearDown clears both so that the next test starts with neither.
class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override { application(); }
    void TearDown() override
    {
        // Tests register servers that live on their own stack and are gone by now, so the pointer
        // must not survive into the next test.
        trevix::plugin::set_server(nullptr);
        if (text_lookup *lookup = trevix::plugin::locale_lookup())
            text_lookup_destroy(lookup);
        trevix::plugin::set_locale_lookup(nullptr);
    }

    // Hands the English table to the plug-in; TearDown destroys it. TREVIX_TEST_SOURCE_DIR must be
    // set. The function returns void because ASSERT_NE needs that.
    static void load_module_locale()
    {
        std::string table = std::string(std::getenv("TREVIX_TEST_SOURCE_DIR")) + "/obsbridge/data/locale/en-US.ini";
        text_lookup *lookup = text_lookup_create(table.c_str());
        ASSERT_NE(lookup, nullptr);
        trevix::plugin::set_locale_lookup(lookup);
    }
};

// With neither a table nor a server set, each text falls back to its key, and the missing server
// reads as disconnected.
TEST_F(AboutDialogTest, WithoutALocaleTableTheKeysAreShown)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Trevix.Title");
    EXPECT_EQ(label(dialog, "titleLabel"), "Trevix.PluginTitle");
    EXPECT_EQ(label(dialog, "serverStatus"), "Trevix.ConnectionStatus.Disconnected");
    EXPECT_EQ(module_text("Belmora.Trevix"), "Belmora.Trevix");
}

TEST_F(AboutDialogTest, TheFormHasItsFixedLayout)
{
    AboutDialog dialog;
    EXPECT_EQ(dialog.objectName(), "AboutDialog");
    EXPECT_EQ(dialog.size(), QSize(500, 160));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.findChild<QLabel *>("logo")->geometry(), QRect(15, 17, 64, 64));
    EXPECT_EQ(dialog.findChild<QLabel *>("description")->geometry(), QRect(95, 48, 390, 25));
    EXPECT_EQ(dialog.findChild<QPushButton *>("closeButton")->geometry(), QRect(390, 118, 90, 28));
    // The search gives no name, so it finds any timer below the dialog. It must already run after
    // construction, before the dialog is shown, and fire once a second.
    auto *timer = dialog.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

// The port is taken when OBS starts: the dialog, where the user looks when Trevix cannot
// reach OBS, says so with the address and the system's reason.
TEST_F(AboutDialogTest, AServerThatCouldNotListenIsSaid)
{
    load_module_locale();
    trevix::server::server_settings settings;
    settings.access_log = false;
    WebSocketServer holder(settings);
    // Port 0 lets the system pick a free port. The holder keeps it, so the second server's start
    // on that same number fails with the system's "Address already in use".
    ASSERT_TRUE(holder.start(0));
    const uint16_t port = holder.port();
    WebSocketServer server(settings);
    ASSERT_FALSE(server.start(port));
    trevix::plugin::set_server(&server);

    AboutDialog dialog;
    EXPECT_EQ(label(dialog, "serverStatus"), "Trevix cannot connect: the server could not listen on 127.0.0.1:" +
                                                 std::to_string(port) + ": Address already in use");
    dialog.show();
    QApplication::processEvents();
    const char *binary = std::getenv("TREVIX_TEST_BINARY_DIR");
    // The picture is written but not compared with anything; without the variable it goes to the
    // current folder.
    EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(binary ? binary : ".") + "/obsbridge-about-port-taken.png"));
    holder.stop();
}

// The settings file gives a port no server can listen on: nothing listens, and the dialog says
// why as it says a taken port, instead of "not connected".
TEST_F(AboutDialogTest, APortOfTheSettingsFileOutsideTheRangeIsSaid)
{
    load_module_locale();
    const std::string path = (std::filesystem::temp_directory_path() / "obsbridge.json").string();
    const struct {
        std::string port;
        std::string reason;
    } refused[] = {
        {"70000", "the port must be 1 to 65535"},
        {"0", "the port must be 1 to 65535"},
        {"-1", "the port must be 1 to 65535"},
        {"80.5", "the port must be a whole number"},
        {"\"8765\"", "the port must be a number, not text"},
        {"null", "the port must be a number, not null"},
        {"true", "the port must be a number, not boolean"},
    };
    for (const auto &[port, reason] : refused) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the next line loads it. Each round overwrites the last one.
        std::ofstream(path) << R"({"access_log": false, "port": )" << port << "}";
        WebSocketServer server(trevix::server::load_server_settings(path));
        EXPECT_FALSE(server.start_on_settings_port()) << port;
        EXPECT_FALSE(server.is_running());
        trevix::plugin::set_server(&server);
        AboutDialog dialog;
        EXPECT_EQ(label(dialog, "serverStatus"), "Trevix cannot connect: the server could not listen on 127.0.0.1:" + port +
                                                     ": " + reason);
        // The server ends with this round, so the global pointer is cleared first.
        trevix::plugin::set_server(nullptr);
    }
}

TEST_F(AboutDialogTest, StatusFollowsTheServersConnections)
{
    load_module_locale();
    trevix::server::server_settings settings;
    settings.access_log = false;
    WebSocketServer server(settings);
    server.set_close_grace(std::chrono::milliseconds(10));
    ASSERT_TRUE(server.start(0));
    trevix::plugin::set_server(&server);

    AboutDialog dialog;
    EXPECT_EQ(label(dialog, "description"), "Obsbridge version 1.0.0");
    EXPECT_EQ(label(dialog, "serverStatus"), "Trevix is not connected");
    {
        ws_test_client client;
        ASSERT_TRUE(client.connect(server.port()));
        // The server thread counts the connection once it has accepted it.
        for (int i = 0; i < 500 && server.get_connection_count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // No event loop is running here, so the dialog's timer cannot fire; the refresh is called
        // directly.
        dialog.update_connection_status();
        EXPECT_EQ(label(dialog, "serverStatus"), "Trevix is connected (version 1.0.0)");

        dialog.show();
        QApplication::processEvents();
        const char *binary = std::getenv("TREVIX_TEST_BINARY_DIR");
        QString shot = QString::fromUtf8(binary ? binary : ".") + "/obsbridge-about-dialog.png";
        EXPECT_TRUE(dialog.grab().save(shot));
        client.close();
    }
    // The server notices the close on its own thread, so the count is polled for up to a second
    // (100 times 10 ms).
    for (int i = 0; i < 100 && server.get_connection_count() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    dialog.update_connection_status();
    EXPECT_EQ(label(dialog, "serverStatus"), "Trevix is not connected");

    // The click is queued first because exec() blocks: it is delivered once the dialog's own loop
    // runs, and ends it.
    QTimer::singleShot(0, dialog.findChild<QPushButton *>("closeButton"), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    server.stop();
}

}
