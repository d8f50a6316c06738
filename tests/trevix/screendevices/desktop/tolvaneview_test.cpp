// The Tolvane strip as the keyboard's view shows it on a real display: the frames of its pages
// and a message box the strip opens.
#include "../tolvanestrip_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

bool nearGrey(const QColor &c, int grey)
{
    return qAbs(c.red() - grey) < 40 && qAbs(c.green() - grey) < 40 && qAbs(c.blue() - grey) < 40;
}

} // namespace

// Every page of the strip has its light frame on the dark strip, whether it holds keys, a
// card or nothing, and the frame leaves the inside of the page to the strip behind it.
TEST_F(TolvaneStripTest, EveryPageShowsItsFrameInTheView)
{
    auto *widget = openViewsStrip({keyRecord(108), keyRecord(477), cardRecord(2)});
    ASSERT_NE(widget, nullptr);
    widget->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    ASSERT_EQ(widget->getListLable().size(), 3);

    const QImage shown = widget->grab().toImage();
    const struct
    {
        const char *name;
        int page;
    } cases[] = {{"a page of one key", 0}, {"a page filled by a wide key", 1}, {"a card's page", 2}};
    for (const auto &c : cases) {
        QWidget *page = widget->pageWidget(c.page);
        ASSERT_NE(page, nullptr) << c.name;
        const int middle = page->height() / 2;
        // The left and right edges (clear of the corners' rounding) and the top edge.
        for (const QPoint &edge : {QPoint(0, middle), QPoint(page->width() - 1, middle), QPoint(page->width() / 2, 0)}) {
            const QColor colour = shown.pixelColor(page->mapTo(widget, edge));
            EXPECT_TRUE(nearGrey(colour, 0xcc)) << c.name << " at " << edge.x() << "," << edge.y() << ": "
                                                << colour.name().toStdString();
        }
    }
    // Beside the one key of page 0 the dark strip shows through.
    const QColor inside = shown.pixelColor(widget->pageWidget(0)->mapTo(widget, QPoint(150, 29)));
    EXPECT_TRUE(nearGrey(inside, 0x07)) << inside.name().toStdString();
}

// On the canvas, whose style sheet gives every widget its grey, the inside of a page still
// shows what lies under the strip: the dark strip, then the background picture the view
// gives it.
TEST_F(TolvaneStripTest, OnTheCanvasThePagesLeaveTheStripAndItsPictureVisible)
{
    auto *widget = openViewsStrip({keyRecord(108)});
    ASSERT_NE(widget, nullptr);
    QFile canvasStyle(QStringLiteral(":/qss/ActionCanvasWidget.qss"));
    ASSERT_TRUE(canvasStyle.open(QIODevice::ReadOnly));
    widget->window()->setStyleSheet(QString::fromUtf8(canvasStyle.readAll()));
    widget->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    QWidget *page = widget->pageWidget(0);
    ASSERT_NE(page, nullptr);
    const QPoint inside = page->mapTo(widget, QPoint(150, 29));

    const QColor dark = widget->grab().toImage().pixelColor(inside);
    EXPECT_TRUE(dark.red() < 0x14 && dark.green() < 0x14 && dark.blue() < 0x14)
        << "without a picture: " << dark.name().toStdString();

    QImage picture(1680, 176, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    widget->setWidgetBackgroundImage(picture);
    const QColor green = widget->grab().toImage().pixelColor(inside);
    EXPECT_TRUE(green.green() > 120 && green.red() < 40 && green.blue() < 40)
        << "with a green picture: " << green.name().toStdString();
}

// The strip's warning (a theme dragged onto a strip that already holds items) is a message
// box drawn as the program's other message boxes are, not transparent or in the strip's
// dark colour.
TEST_F(TolvaneStripTest, TheStripsMessageBoxIsDrawnLikeAnyOther)
{
    auto *widget = openViewsStrip({keyRecord(108)});
    ASSERT_NE(widget, nullptr);
    widget->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));

    QMimeData mime;
    mime.setObjectName("kxTheme");
    mime.setProperty("kxThemePath", SceneTest::profilesRoot() + "/theme");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_FALSE(enter.isAccepted());

    QMessageBox *box = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QMessageBox *>(top); found && found->isVisible())
                box = found;
        return box != nullptr;
    }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    QMessageBox plain(box->icon(), box->windowTitle(), box->text(), QMessageBox::Ok);
    plain.setModal(false);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));

    const QImage drawn = box->grab().toImage();
    const QImage usual = plain.grab().toImage();
    ASSERT_EQ(drawn.size(), usual.size());
    const struct
    {
        const char *where;
        QPoint at;
    } cases[] = {{"top left", QPoint(2, 2)}, {"bottom right", QPoint(drawn.width() - 3, drawn.height() - 3)}};
    for (const auto &c : cases) {
        const QColor colour = drawn.pixelColor(c.at);
        EXPECT_EQ(colour.alpha(), 255) << c.where;
        EXPECT_EQ(colour, usual.pixelColor(c.at)) << c.where << ": " << colour.name().toStdString() << " instead of "
                                                  << usual.pixelColor(c.at).name().toStdString();
    }
    box->close();
}
