// The notification centre on real cache files: entries, read state, the bell, placement at
// the ends of its slide, clearing and the download rows.
#include "mainwindowfixture.h"

#include "account/kxuser.h"
#include "mainwindow/kxnotificationbutton.h"
#include "mainwindow/kxnotificationitem.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "storewindow/kxdownloaditem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// A panel in a 1000 x 700 parent, animations of zero length.
struct Panel
{
    // The panel is made as a child of this widget, so destroying the struct destroys the panel too
    // and nothing deletes it separately.
    QWidget parent;
    KXNotificationWidget *panel = nullptr;
    Panel()
    {
        // The tests work out positions from these sizes: 1000 - 420 - 10 puts the shown panel at x
        // 570, and x 1000 is where it waits hidden.
        parent.resize(1000, 700);
        panel = new KXNotificationWidget(&parent);
        panel->resize(420, 300);
        panel->showAnimation()->setDuration(0);
        panel->hideAnimation()->setDuration(0);
        panel->updateLocation(parent.size());
        parent.show();
    }
    // True also before any slide has begun, so it tells something only after a call that starts
    // one. Even with a duration of zero the tests wait for it instead of counting on the end
    // position at once.
    bool settled() const
    {
        return panel->showAnimation()->state() == QAbstractAnimation::Stopped
            && panel->hideAnimation()->state() == QAbstractAnimation::Stopped;
    }
};

// The message is built from the title and the type is fixed; the status is passed through as it
// is, so a test can hand over a word the panel does not know.
QJsonObject notice(const QString &key, const QString &title, const QString &status)
{
    return {{"data", key}, {"title", title}, {"message", title + " message"}, {"status", status}, {"type", 1}};
}

} // namespace

// Clearing swaps just the "notifications" list for an empty one. The other keys, here a nested
// object and a number, have to come through with their values.
TEST_F(MainWindowTest, TheCacheFileLosesOnlyItsUnseenNotificationsAndIsReplacedWhole)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/application_cache.json");
    TestEnvironment::writeFile(path, R"({"notifications":[{"data":"a"}],"downloads":{"x":1},"version":3})");
    ASSERT_TRUE(KXNotificationWidget::clearCachedNotifications(path));
    const QJsonObject cache = QJsonDocument::fromJson(TestEnvironment::readFile(path)).object();
    EXPECT_EQ(cache.value("notifications").toArray(), QJsonArray());
    EXPECT_EQ(cache.value("downloads").toObject().value("x").toInt(), 1);
    EXPECT_EQ(cache.value("version").toInt(), 3);

    // Not a JSON object (an array, a file cut off): left exactly as it is.
    for (const QByteArray &content : {QByteArray(R"([{"data":"a"}])"), QByteArray(R"({"notifications":[{"da)")}) {
        TestEnvironment::writeFile(path, content);
        EXPECT_FALSE(KXNotificationWidget::clearCachedNotifications(path));
        // Compared byte for byte, so even writing the same content back in another layout would
        // fail here.
        EXPECT_EQ(TestEnvironment::readFile(path), content);
    }
    EXPECT_FALSE(KXNotificationWidget::clearCachedNotifications(path + QStringLiteral(".missing")));
}

TEST_F(MainWindowTest, EntriesArriveNewestFirstAndHidingMarksThemReadAndEmptiesTheCache)
{
    // The "other" key is there to show that marking entries read empties the list without dropping
    // the rest of the file.
    const QString cache = KXNotificationWidget::cacheFilePath();
    TestEnvironment::writeFile(cache, R"({"notifications":[{"data":"old"}],"other":true})");
    Panel panel;
    QSignalSpy unread(panel.panel, &KXNotificationWidget::sigClearUnreadMessageNotifications);

    panel.panel->loadingMessageNotification(notice("k1", "First", "success"));
    // The same key as the first notice and a status nobody defines: neither may cost the entry, so
    // two signals and two items are expected.
    panel.panel->loadingMessageNotification(notice("k1", "Second", "nonsense"));
    ASSERT_EQ(unread.count(), 2);
    EXPECT_TRUE(unread.at(1).at(0).toBool());
    // These pointers are used again after the panel has been hidden, so hiding must change the
    // entries in place and not delete or remake them.
    const QList<KXNotificationItem *> items = panel.panel->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->titleLabel()->toolTip(), QStringLiteral("Second")) << "newest first";
    EXPECT_TRUE(items.at(0)->isUnread() && items.at(1)->isUnread());
    // Both are kept: the second under its key and the current seconds.
    const QStringList keys = panel.panel->itemKeys();
    EXPECT_EQ(keys.size(), 2);
    EXPECT_TRUE(keys.contains("k1"));
    // "k1" itself is 2 characters long, so a longer key with that beginning can only be the second
    // entry's.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const QString &k) { return k.startsWith("k1") && k.size() > 2; }));
    EXPECT_EQ(KXNotificationWidget::statusPicturePath("success"), ":/images/success.png");
    // The status is matched with its case: "Success" is not "success" and gets the information
    // picture, the one for unknown words.
    EXPECT_EQ(KXNotificationWidget::statusPicturePath("Success"), ":/images/information.png");
    EXPECT_FALSE(QPixmap(KXNotificationWidget::statusPicturePath("error")).isNull());

    panel.panel->showNotificationWidget();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return panel.settled(); }, kWaitMs));
    EXPECT_EQ(panel.panel->pos(), QPoint(1000 - 420 - 10, 80)) << "10 pixels from the right edge";
    EXPECT_TRUE(panel.panel->isVisible());

    // The panel loses the keyboard focus: it slides out and everything is read.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    // Sent straight to the panel, so the result does not hang on whether the desktop gives the
    // test window the real keyboard focus.
    QCoreApplication::sendEvent(panel.panel, &focusOut);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !panel.panel->isVisible(); }, kWaitMs));
    EXPECT_EQ(panel.panel->pos(), QPoint(1000, 80)) << "just beyond the right edge";
    EXPECT_FALSE(items.at(0)->isUnread() || items.at(1)->isUnread());
    EXPECT_FALSE(unread.last().at(0).toBool());
    const QJsonObject stored = QJsonDocument::fromJson(TestEnvironment::readFile(cache)).object();
    EXPECT_EQ(stored.value("notifications").toArray(), QJsonArray());
    EXPECT_TRUE(stored.value("other").toBool());

    // Resized while hidden: still beyond the edge.
    panel.parent.resize(1200, 700);
    panel.panel->updateLocation(panel.parent.size());
    // The hidden place follows the width. Left at x 1000, the 420 pixel wide panel would lie
    // inside the 1200 pixel parent.
    EXPECT_EQ(panel.panel->pos(), QPoint(1200, 80));
}

TEST_F(MainWindowTest, ClearingRemovesEntriesAndRowsWithoutCancellingButClosingThePanelCancelsLiveDownloads)
{
    // Held by pointer so that the test can destroy the panel midway and look at what it sends
    // while going.
    auto panel = std::make_unique<Panel>();
    QSignalSpy cancelled(panel->panel, &KXNotificationWidget::sigCancelDownload);
    panel->panel->addNotificationItem("a", "A", "a", "warning");
    panel->panel->addDownloadItem("p1", "Pack one", "/tmp/one.zip");
    panel->panel->updateDownloadProgress("p1", 5, 10);
    // Progress for an id without a row has to be ignored: no row appears for it, and p1 keeps its
    // 5.
    panel->panel->updateDownloadProgress("unknown", 5, 10);
    EXPECT_EQ(panel->panel->downloadItem("p1")->currentDownloadProgress(), 5);

    panel->panel->clearNotifications();
    EXPECT_TRUE(panel->panel->itemKeys().isEmpty());
    EXPECT_FALSE(panel->panel->downloadItem("p1"));
    // Clearing takes the row away but not the download behind it, so no cancellation may be sent.
    EXPECT_EQ(cancelled.count(), 0);
    panel->panel->showNotificationWidget();
    // isVisibleTo asks whether the child would show along with the panel, so there is no need to
    // wait for the slide to end.
    EXPECT_TRUE(panel->panel->emptyListText()->isVisibleTo(panel->panel));
    EXPECT_FALSE(panel->panel->clearButton()->isVisibleTo(panel->panel));

    // A row's own cancel button cancels that download.
    panel->panel->addDownloadItem("p2", "Pack two", "/tmp/two.zip");
    panel->panel->addDownloadItem("p3", "Pack three", "/tmp/three.zip");
    panel->panel->downloadItem("p2")->cancelButton()->click();
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled.at(0), (QVariantList{"p2", "/tmp/two.zip"}));
    panel->panel->addDownloadItem("p4", "Pack four", "/tmp/four.zip");

    // Destroyed with two live rows: one cancellation each.
    KXNotificationWidget *raw = panel->panel;
    QList<QVariantList> atClose;
    // A signal sent from the panel's own destructor still arrives, as QObject drops its
    // connections later, in the base destructor. The values go into a separate list, so the
    // earlier cancellation of p2 is not counted.
    QObject::connect(raw, &KXNotificationWidget::sigCancelDownload,
                     [&atClose](const QString &id, const QString &file) { atClose.append({id, file}); });
    panel.reset();
    // Of p2, p3 and p4 the first was cancelled by its button, which leaves p3 and p4. A third
    // entry would mean p2 was cancelled twice.
    EXPECT_EQ(atClose.size(), 2);
}

// The window starts with an empty shell of the panel. Each row tries one way of first use in a new
// window and expects the contents to be built then, with the bell and the entries already
// connected.
TEST_F(MainWindowTest, TheWindowsHiddenPanelIsMadeOnItsFirstEntryOrOpeningAndWiredAsEver)
{
    const struct
    {
        const char *what;
        std::function<void(Trevix &)> firstUse;
        // Counts notices and not download rows, which is why the download row has 0 here and
        // expects neither an unread dot nor a clear button.
        int entries;
    } rows[] = {
        {"the bell clicked", [](Trevix &w) { w.rightToolbar()->bellButton()->click(); }, 0},
        {"the account's notice", [](Trevix &w) { emit w.user()->sigLoadingMessageNotification(notice("n1", "N", "success")); }, 1},
        {"a download row", [](Trevix &w) { w.notificationWidget()->addDownloadItem("p1", "Pack", "/tmp/p1.zip"); }, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        makeWindow();
        window->resize(1120, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        KXNotificationWidget *panel = window->notificationWidget();
        // Asking the window for its panel must not build it, or the rows below would prove nothing
        // about the first use.
        EXPECT_FALSE(panel->isBuilt());
        EXPECT_TRUE(panel->findChildren<QWidget *>().isEmpty());
        auto *bell = dynamic_cast<KXNotificationButton *>(window->rightToolbar()->bellButton());
        ASSERT_TRUE(bell);

        row.firstUse(*window);
        EXPECT_TRUE(panel->isBuilt());
        EXPECT_EQ(panel->items().size(), row.entries);
        EXPECT_EQ(bell->hasUnreadDot(), row.entries > 0);
        // Opened from the bell it shows its entries or the empty text, in its own look.
        panel->showAnimation()->setDuration(0);
        // In the bell's own row this is the second click, and the panel is still expected to be
        // visible after it.
        window->rightToolbar()->bellButton()->click();
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return panel->showAnimation()->state() == QAbstractAnimation::Stopped; }, kWaitMs));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->emptyListText()->isVisible(), row.entries == 0);
        EXPECT_EQ(panel->clearButton()->isVisible(), row.entries > 0);
        EXPECT_TRUE(panel->styleSheet().contains(QStringLiteral("QLabel#notificationLabel")));
        EXPECT_EQ(panel->pos().x() + panel->width() + 10, window->width());
        // Hidden again, it marks its entries read and the bell loses its dot.
        panel->hideNotificationWidget();
        // Checked right after the call, without waiting for the slide: the entries count as read
        // from the moment hiding begins.
        EXPECT_FALSE(bell->hasUnreadDot());
        // The window goes before the next row makes its own, since a panel that has been built
        // once cannot show a first use again.
        window.reset();
    }
}

TEST_F(MainWindowTest, TheBellShowsItsDotWhileUnreadNotificationsExist)
{
    makeWindow();
    // The toolbar hands out a more general button type; the dot belongs to KXNotificationButton,
    // so a null here means the bell is of another class.
    auto *bell = dynamic_cast<KXNotificationButton *>(window->rightToolbar()->bellButton());
    ASSERT_TRUE(bell);
    window->notificationWidget()->addNotificationItem("n", "Title", "Message", "success");
    EXPECT_TRUE(bell->hasUnreadDot());
    window->notificationWidget()->hideNotificationWidget();
    EXPECT_FALSE(bell->hasUnreadDot());

    // The dot is a 6 x 6 blue disc at the top left quarter.
    bell->resize(32, 32);
    bell->updateNotificationButtonState(true);
    const QImage picture = bell->grab().toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(0, 120, 255));
    // The second pixel lies clear of the dot and shows that the blue is not simply the colour of
    // the whole button.
    EXPECT_NE(picture.pixelColor(20, 20), QColor(0, 120, 255));
}

TEST_F(MainWindowTest, ScreenshotOfTheNotificationPanelWithTwoEntries)
{
    makeWindow();
    window->resize(1120, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    KXNotificationWidget *panel = window->notificationWidget();
    panel->showAnimation()->setDuration(0);
    panel->hideAnimation()->setDuration(0);
    panel->loadingMessageNotification(notice("d1", "Scene pack installed", "success"));
    panel->loadingMessageNotification(notice("d2", "Plug-in download started", "information"));
    panel->showNotificationWidget();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        return panel->showAnimation()->state() == QAbstractAnimation::Stopped;
    }, kWaitMs));
    EXPECT_EQ(panel->items().size(), 2);
    EXPECT_EQ(panel->pos().x() + panel->width() + 10, window->width());
    // The picture is saved just when the variable names a folder; without it the test still checks
    // the entries and the panel's place.
    if (const QString folder = qEnvironmentVariable("TREVIX_TEST_SCREENSHOTS"); !folder.isEmpty())
        window->grab().save(folder + QStringLiteral("/notifications.png"));
}
