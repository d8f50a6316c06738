/*
 * Checks the diagnostics export from the copying of single files up to the finished zip archive.
 * copyRecentFiles() picks the newest files, collectDiagnostics() gathers the chosen kinds and an
 * info.txt in a staging folder under "support", and the dialog packs such a folder, removes it and
 * opens the place where the archive lies. The first tests call the two functions directly; the
 * later ones click the dialog's buttons. Packing goes on after the click returns, so these run the
 * event loop until the dialog reports a result or is no longer busy.
 */
#include "support/diagnosticsexportdialog.h"

#include "common/desktoplauncher.h"
#include "kxlibrary/zipmanager.h"
#include "openedurls.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

namespace {

// An upper limit for packing; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 20000;

QString appData() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

// Entry names of a zip archive, read with libarchive itself rather than with our packer.
QStringList archiveEntries(const QString &path)
{
    QStringList names;
    archive *a = archive_read_new();
    archive_read_support_format_all(a);
    // A failed open gives a marker and not an empty list, so a broken archive cannot pass for one
    // without files. The reader is freed on this path too.
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) != ARCHIVE_OK) {
        archive_read_free(a);
        return {QStringLiteral("<unreadable>")};
    }
    archive_entry *entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        // Only regular files are listed, so the expected lists do not depend on whether the packer
        // also stores entries for folders.
        if (archive_entry_filetype(entry) == AE_IFREG)
            names << QString::fromUtf8(archive_entry_pathname_utf8(entry));
        archive_read_data_skip(a);
    }
    archive_read_free(a);
    // Sorted because the order inside the archive does not matter here; expected lists must
    // therefore be written in sorted order.
    names.sort();
    return names;
}

// The pattern has to match the whole name, so a leftover ending in ".zip.part" is not counted. A
// folder that does not exist gives an empty list.
QStringList archivesIn(const QString &folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
}

// Fifteen logs, log-00 the oldest, log-14 the newest.
void writeFifteenLogs()
{
    for (int i = 0; i < 15; ++i) {
        // The number is padded to two digits, so sorting by name is also sorting by age: log-09
        // comes before log-10.
        const QString path = TestEnvironment::writeFile(appData() + QStringLiteral("/logs/log-%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                                                        QByteArray("line ") + QByteArray::number(i));
        // Files written one after the other could share a time stamp, so each gets its own, one
        // minute apart: log-00 has 1700000000 and log-14 has 1700000840.
        TestEnvironment::setModificationTime(path, 1700000000 + i * 60);
    }
}

// Both ends are included: 5 to 14 gives ten names.
QStringList logEntries(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("logs/log-%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

TEST(DiagnosticsCollection, KeepsTheTenNewestLogsAndTheEleventhStandsInForAFailedCopy)
{
    writeFifteenLogs();
    const QString destination = TestEnvironment::currentHome() + QStringLiteral("/out");
    // Ten of fifteen leaves out the five oldest, so the names run from log-05 to log-14. The
    // destination does not exist yet and is created by the call.
    EXPECT_EQ(copyRecentFiles(appData() + QStringLiteral("/logs"), QStringLiteral("*.txt"), 10, destination), 10);
    QStringList copied = QDir(destination).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copied.first(), QStringLiteral("log-05.txt"));
    EXPECT_EQ(copied.last(), QStringLiteral("log-14.txt"));

    // A file that cannot be copied (its target is taken) lets the next older one in.
    const QString second = TestEnvironment::currentHome() + QStringLiteral("/second");
    // With log-12 taken, the files from log-14 down to log-05 give only nine copies. log-04 makes
    // the tenth, and log-03 is no longer needed.
    TestEnvironment::writeFile(second + QStringLiteral("/log-12.txt"), "taken");
    EXPECT_EQ(copyRecentFiles(appData() + QStringLiteral("/logs"), QStringLiteral("*.txt"), 10, second), 10);
    EXPECT_TRUE(QFile::exists(second + QStringLiteral("/log-04.txt")));
    EXPECT_EQ(TestEnvironment::readFile(second + QStringLiteral("/log-12.txt")), QByteArray("taken"));
    EXPECT_FALSE(QFile::exists(second + QStringLiteral("/log-03.txt")));

    // A missing source folder counts as nothing to copy, and no empty destination is left behind
    // for it.
    EXPECT_EQ(copyRecentFiles(appData() + QStringLiteral("/missing"), QStringLiteral("*.txt"), 10,
                              TestEnvironment::currentHome() + QStringLiteral("/none")),
              0);
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::currentHome() + QStringLiteral("/none")));
}

// A link in "logs" could name any file of the user; the archive goes to support.
TEST(DiagnosticsCollection, LinksAreNeverCopied)
{
    const QString secret = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/private/secret.txt"), "secret");
    TestEnvironment::writeFile(appData() + QStringLiteral("/logs/log-1.txt"), "log");
    // The link's name matches "*.txt", so the name filter alone would let it through; it has to be
    // left out for being a link.
    ASSERT_TRUE(QFile::link(secret, appData() + QStringLiteral("/logs/zz-link.txt")));
    const QString destination = TestEnvironment::currentHome() + QStringLiteral("/out");
    EXPECT_EQ(copyRecentFiles(appData() + QStringLiteral("/logs"), QStringLiteral("*.txt"), 10, destination), 1);
    // QDir::System makes the listing include links whose target does not exist, so a link that was
    // copied as a link would show as well.
    EXPECT_EQ(QDir(destination).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("log-1.txt")});
}

// Two exports in the same second each get a staging folder of their own.
TEST(DiagnosticsCollection, ExportsInOneSecondGetTheirOwnStagingFolders)
{
    TestEnvironment::writeFile(appData() + QStringLiteral("/logs/log-1.txt"), "log");
    QStringList stagings;
    for (int i = 0; i < 3; ++i)
        stagings << collectDiagnostics(true, false, false);
    for (const QString &staging : stagings) {
        ASSERT_FALSE(staging.isEmpty());
        EXPECT_TRUE(QFileInfo(staging).fileName().startsWith(QStringLiteral("Diagnostics_")));
        // Only the logs were asked for, so there is no folder for the other kinds; info.txt is
        // there in any case.
        EXPECT_EQ(QDir(staging).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("info.txt"), QStringLiteral("logs")}));
    }
    // A set drops equal names, so a size of 3 means that no two calls shared a folder.
    EXPECT_EQ(QSet<QString>(stagings.begin(), stagings.end()).size(), 3);
    EXPECT_EQ(QFileInfo(stagings.at(0)).absolutePath(), appData() + QStringLiteral("/support"));
}

TEST(DiagnosticsCollection, InfoFileHasFourLines)
{
    // Even with nothing selected a staging folder with its info file is made.
    const QString staging = collectDiagnostics(false, false, false);
    const QStringList lines = QString::fromUtf8(TestEnvironment::readFile(staging + QStringLiteral("/info.txt"))).split(QStringLiteral("\r\n"));
    // Each of the four lines ends with "\r\n", so splitting leaves an empty fifth item after the
    // last one.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Software: ")));
    // The version is compared in full and has to change here together with the program's. The
    // other lines depend on the machine, the edition or the time, so only their beginnings are
    // checked.
    EXPECT_EQ(lines.at(1), QStringLiteral("Version: 3.10.206.1103"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("OS: ")));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Time: ")));
    EXPECT_TRUE(lines.at(4).isEmpty());
}

class DiagnosticsDialog : public ::testing::Test
{
protected:
    // Finds buttons by position among the dialog's children: 0 is the export button, 1 the other
    // one. A button created before them would shift these numbers, and an index past the end is
    // not caught.
    QPushButton *button(DiagnosticsExportDialog &dialog, int index)
    {
        return dialog.findChildren<QPushButton *>().at(index);
    }
    // The boxes come in the order of collectDiagnostics()'s arguments: logs, dumps, link loss.
    QList<QCheckBox *> boxes(DiagnosticsExportDialog &dialog) { return dialog.findChildren<QCheckBox *>(); }
    QString support() const { return appData() + QStringLiteral("/support"); }
};

TEST_F(DiagnosticsDialog, ExportButtonFollowsTheBoxes)
{
    DiagnosticsExportDialog dialog;
    const QList<QCheckBox *> checks = boxes(dialog);
    ASSERT_EQ(checks.size(), 3);
    EXPECT_TRUE(checks.at(0)->isChecked());
    EXPECT_TRUE(checks.at(1)->isChecked());
    EXPECT_FALSE(checks.at(2)->isChecked());
    QPushButton *exportButton = button(dialog, 0);
    EXPECT_TRUE(exportButton->isEnabled());
    // One ticked box is enough to allow an export, so the button goes off only when the last one
    // is cleared and comes back with any single one.
    checks.at(0)->setChecked(false);
    checks.at(1)->setChecked(false);
    EXPECT_FALSE(exportButton->isEnabled());
    checks.at(2)->setChecked(true);
    EXPECT_TRUE(exportButton->isEnabled());
    EXPECT_EQ(dialog.size(), QSize(340, 240));
}

TEST_F(DiagnosticsDialog, ExportsTheNewestLogsAndOpensTheFolder)
{
    writeFifteenLogs();
    TestEnvironment::writeFile(appData() + QStringLiteral("/dumps/a.dmp"), "dump");
    // Lies among the dumps without their ending and must not reach the archive.
    TestEnvironment::writeFile(appData() + QStringLiteral("/dumps/not-a-dump.txt"), "x");
    OpenedUrls opened;
    DiagnosticsExportDialog dialog;
    dialog.show();
    button(dialog, 0)->click();
    EXPECT_TRUE(dialog.isBusy());
    // A new dialog's result is already 0, which is QDialog::Rejected, so only Accepted tells that
    // the export has finished.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, kWaitMs));
    const QStringList archives = archivesIn(support());
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(archiveEntries(support() + QLatin1Char('/') + archives.first()),
              (QStringList{QStringLiteral("dumps/a.dmp"), QStringLiteral("info.txt")} + logEntries(5, 14)));
    // The staging folder is gone; only the archive is left.
    EXPECT_EQ(QDir(support()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // Waited for separately, since the folder need not have been opened by the time the dialog is
    // accepted.
    ASSERT_TRUE(opened.wait(1, kWaitMs));
    EXPECT_EQ(opened.take().first(), QUrl::fromLocalFile(support()).toString());
    EXPECT_FALSE(dialog.isVisible());
}

// A selected kind whose file does not exist is no error: the export succeeds and the archive holds
// info.txt alone.
TEST_F(DiagnosticsDialog, LinkLossAloneWithoutItsFileGivesOnlyInfo)
{
    OpenedUrls opened;
    DiagnosticsExportDialog dialog;
    const QList<QCheckBox *> checks = boxes(dialog);
    checks.at(0)->setChecked(false);
    checks.at(1)->setChecked(false);
    checks.at(2)->setChecked(true);
    button(dialog, 0)->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, kWaitMs));
    const QStringList archives = archivesIn(support());
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(archiveEntries(support() + QLatin1Char('/') + archives.first()), QStringList{QStringLiteral("info.txt")});
}

TEST_F(DiagnosticsDialog, EscapeAndCloseAreRefusedWhileBusyAndAFailureResets)
{
    TestEnvironment::writeFile(appData() + QStringLiteral("/logs/log-1.txt"), "log");
    DiagnosticsExportDialog dialog;
    bool packingStarted = false;
    // A folder where the packer writes its partial archive makes packing fail.
    dialog.setPackerSetup([&](ZipManager &, const QString &archivePath) {
        // Tells the wait below that the failure came from packing and not from collecting the
        // files before it.
        packingStarted = true;
        // The inner folder keeps the ".part" folder from being empty, so it can be neither opened
        // as a file nor removed by a plain rmdir.
        QDir().mkpath(archivePath + QStringLiteral(".part/blocked"));
    });
    const QList<QCheckBox *> checks = boxes(dialog);
    // Differs from the boxes' starting state, so a reset to the defaults after the failure would
    // be noticed.
    checks.at(1)->setChecked(false);
    dialog.show();
    button(dialog, 0)->click();
    ASSERT_TRUE(dialog.isBusy());
    // Escape reaches the dialog as a key press and close() as a close event, so each way out has
    // to be refused by itself.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    for (QCheckBox *box : checks)
        EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(button(dialog, 1)->isEnabled());

    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return packingStarted && !dialog.isBusy(); }, kWaitMs));
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the starting value, so this shows only that the failed export was not
    // accepted. That the dialog stayed open is checked by its visibility.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    for (QCheckBox *box : checks)
        EXPECT_TRUE(box->isEnabled());
    // The user's choice is kept and the button follows it.
    EXPECT_TRUE(checks.at(0)->isChecked());
    EXPECT_FALSE(checks.at(1)->isChecked());
    EXPECT_TRUE(button(dialog, 0)->isEnabled());
    EXPECT_TRUE(button(dialog, 1)->isEnabled());
    // Neither the archive nor the staging folder is left behind.
    EXPECT_TRUE(archivesIn(support()).isEmpty());
    // The blocking folder made by this test may remain; any other folder, such as a "Diagnostics_"
    // one, fails the test.
    for (const QString &entry : QDir(support()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(entry.endsWith(QStringLiteral(".zip.part"))) << entry.toStdString();

    // Closing works again once the dialog is idle.
    EXPECT_TRUE(dialog.close());
}

} // namespace
