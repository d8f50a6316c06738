// The download list offscreen: rows come and go by product id, show their progress and an
// elided name with the whole name as tool tip, and their cancel button names the download.
#include "storewindow/kxdownloaditem.h"
#include "storewindow/kxdownloadprogresswidget.h"

#include "testenvironment.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(DownloadList, RowsFollowTheirDownloadsAndCancelNamesThem)
{
    KXDownloadProgressWidget list;
    QSignalSpy cancels(&list, &KXDownloadProgressWidget::sigCancelDownload);
    const QString longName = "A plug-in with a name far longer than the row has room for";
    list.addDownloadItem("p1", longName, "p1.zip");
    list.addDownloadItem("p2", "Short", "p2.zip");
    ASSERT_EQ(list.downloadCount(), 2);
    KXDownloadItem *row = list.downloadItem("p1");
    ASSERT_TRUE(row);
    EXPECT_NE(row->shownName(), longName);
    EXPECT_TRUE(row->shownName().endsWith(QChar(0x2026)));
    EXPECT_EQ(row->findChild<QLabel *>()->toolTip(), longName);

    list.updateDownloadProgress("p1", 30, 120);
    EXPECT_EQ(row->currentDownloadProgress(), 30);
    EXPECT_EQ(row->findChild<QProgressBar *>()->maximum(), 120);
    list.updateDownloadProgress("unknown", 1, 2); // no row, nothing happens

    list.downloadItem("p2")->cancelButton()->click();
    ASSERT_EQ(cancels.count(), 1);
    EXPECT_EQ(cancels.at(0).at(0).toString(), "p2");
    EXPECT_EQ(cancels.at(0).at(1).toString(), "p2.zip");

    list.removeDownloadItem("p1");
    EXPECT_EQ(list.downloadCount(), 1);
    EXPECT_FALSE(list.downloadItem("p1"));
    // A download added again under the same id replaces its row.
    list.addDownloadItem("p2", "Again", "p2.zip");
    EXPECT_EQ(list.downloadCount(), 1);
    EXPECT_EQ(list.downloadItem("p2")->shownName(), "Again");
}

TEST(DownloadList, ItemSizesAreTheRowsOwn)
{
    KXDownloadItem item("id", "file");
    EXPECT_EQ(item.getProductID(), "id");
    EXPECT_EQ(item.getDwonloadFile(), "file");
    EXPECT_EQ(item.cancelButton()->size(), QSize(18, 18));
    EXPECT_EQ(item.findChild<QProgressBar *>()->minimum(), 0);
    item.setDownloadSize(0);
    EXPECT_EQ(item.findChild<QProgressBar *>()->maximum(), 0);
}
