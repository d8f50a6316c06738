/*
 * Checks how QtCefViewWidget treats names and addresses that a web page can supply. A suggested
 * name is cut to its last part, its ending picks a folder under the app data location, and a name
 * with nothing left gives an empty path. A separate check accepts a page address by whether its
 * local file lies in the plug-ins folder.
 */
#include "common/utilities.h"
#include "pluginmanager/qtcefviewwidget.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadRouting, TargetFolderFollowsTheName)
{
    struct Case { const char *name; const char *folder; };
    // The endings are matched with their case, and a plug-in needs the .zip too: clock.doVideva
    // goes to downloads.
    const Case cases[] = {
        {"clock.doVideva.zip", "plugins"},   {"set.diRuduPack.zip", "icons"},  {"work.riDuzoziv.zip", "profiles"},
        {"other.zip", "downloads"},          {"song.mp3", "audio"},            {"clip.mp4", "audio"},
        {"clock.doVideva", "downloads"},     {"clock.DOVIDEVA.zip", "downloads"}, {"song.MP3", "downloads"},
        {"readme.txt", "downloads"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtCefViewWidget::downloadTargetFolder(QString::fromLatin1(c.name)), QString::fromLatin1(c.folder))
            << c.name;
}

TEST(DownloadRouting, SuggestedNamesCannotLeaveTheirFolder)
{
    struct Case { const char *suggested; const char *saved; };
    const Case cases[] = {
        {"../../.bashrc", ".bashrc"}, {"a/b/c.zip", "c.zip"}, {"..\\..\\x.mp3", "x.mp3"},
        {"", ""}, {".", ""}, {"..", ""}, {"dir/", ""}, {"plain.zip", "plain.zip"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtCefViewWidget::safeDownloadName(QString::fromLatin1(c.suggested)), QString::fromLatin1(c.saved))
            << c.suggested;
    EXPECT_EQ(QtCefViewWidget::downloadTargetPath(QStringLiteral("../x.doVideva.zip")),
              Utilities::getAppDataLocation() + QStringLiteral("/plugins/x.doVideva.zip"));
    EXPECT_TRUE(QtCefViewWidget::downloadTargetPath(QStringLiteral("..")).isEmpty());
}

TEST(DownloadRouting, OnlyInstalledPluginPagesCaptureWithoutAsking)
{
    const QString plugins = Utilities::getTrevixPluginsPath();
    EXPECT_TRUE(QtCefViewWidget::isTrustedPluginPage(QUrl::fromLocalFile(plugins + QStringLiteral("/a.doVideva/index.html"))));
    // The text begins with the plug-ins path but the .. leads out of it, so a prefix comparison
    // would accept it.
    EXPECT_FALSE(QtCefViewWidget::isTrustedPluginPage(QUrl::fromLocalFile(plugins + QStringLiteral("/../evil.html"))));
    EXPECT_FALSE(QtCefViewWidget::isTrustedPluginPage(QUrl(QStringLiteral("https://example.com/"))));
}

} // namespace
