// Drops from a file manager: real files whose names a URL list percent-encodes, links,
// folders, and what is refused.
#include "inputwidgets/kxdroptextedit.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a file manager puts on the drag: the URL list and the same URLs as text.
std::unique_ptr<QMimeData> fileManagerDrag(const QString &path)
{
    auto data = std::make_unique<QMimeData>();
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url});
    data->setText(QString::fromLatin1(url.toEncoded()));
    return data;
}

std::unique_ptr<QMimeData> textDrag(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// The field with its drop handler in reach: a synthetic drop sent through the application is
// only delivered while a drag of the application's own drag manager is in progress.
struct DropField : KXDropTextEdit
{
    using KXDropTextEdit::dropEvent;
};

// Drops the data on the field; whether it was accepted.
bool drop(DropField &field, const QMimeData *data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    field.dropEvent(&event);
    return event.isAccepted();
}

} // namespace

TEST(DropTextEdit, RealItemsFromAFileManagerSetTheirPath)
{
    const QString home = TestEnvironment::currentHome();
    const QString spaced = TestEnvironment::writeFile(home + "/my notes.txt", "a");
    const QString chinese = TestEnvironment::writeFile(home + "/音乐 文件.mp3", "b");
    const QString folder = home + "/Sound Packs";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = home + "/link to notes";
    ASSERT_TRUE(QFile::link(spaced, link));
    const QString program = TestEnvironment::writeFile(home + "/run me.sh", "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case
    {
        QString dropped;
        QString shown;
    };
    const Case cases[] = {
        {spaced, spaced},
        {chinese, chinese},
        {link, QFileInfo(spaced).canonicalFilePath()},
        {folder, QFileInfo(folder).canonicalFilePath()},
        {program, QFileInfo(program).canonicalFilePath()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dropped.toStdString());
        DropField field;
        field.setPlainText("old text");
        const auto data = fileManagerDrag(c.dropped);
        EXPECT_EQ(KXDropTextEdit::droppedPath(data.get()), c.shown);
        EXPECT_TRUE(drop(field, data.get()));
        EXPECT_EQ(field.toPlainText(), c.shown);
    }

    // A plain "file:///" text with escapes (no URL list) is decoded the same way.
    DropField field;
    const auto escaped = textDrag(QString::fromLatin1(QUrl::fromLocalFile(chinese).toEncoded()));
    ASSERT_TRUE(escaped->text().contains("%20"));
    EXPECT_TRUE(drop(field, escaped.get()));
    EXPECT_EQ(field.toPlainText(), chinese);
}

TEST(DropTextEdit, AnythingButAnExistingLocalItemLeavesTheFieldAsItWas)
{
    const QString home = TestEnvironment::currentHome();
    auto webLink = std::make_unique<QMimeData>();
    webLink->setUrls({QUrl("https://example.org/page")});
    webLink->setText("https://example.org/page");
    const std::unique_ptr<QMimeData> refused[] = {
        std::move(webLink),
        textDrag("https://example.org/page"),
        textDrag("just some words"),
        textDrag("File:///etc/hostname"),
        fileManagerDrag(home + "/never written.txt"),
    };
    for (const auto &data : refused) {
        SCOPED_TRACE(data->text().toStdString());
        DropField field;
        field.setPlainText("kept");
        EXPECT_FALSE(drop(field, data.get()));
        EXPECT_EQ(field.toPlainText(), "kept");
    }
}
