// The mark a double-click in the action list leaves on the key it filled, on the real window
// of the test's own X server, which runs no compositor (so a window has no alpha channel):
// while the overlay bobs its icon, every other key shows on the screen as it did before.
#include "desktoptestsupport.h"
#include "mainwindowfixture.h"

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "screendevices/pastewidget.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");

// What the X server shows of a widget, read back from the screen.
QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int blackShare(const QImage &image)
{
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += (image.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
    return image.isNull() ? 0 : black * 100 / (image.width() * image.height());
}

} // namespace

TEST_F(MainWindowTest, ADoubleClickPlacementsMarkHidesNoKeyOnADesktopWithoutACompositor)
{
    REQUIRE_X_DISPLAY();
    showPadKeys();
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    KXActionTreeWidget *list = window->actionList();
    QTreeWidgetItem *row = nullptr;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return (row = actionListRow(kBrightness)); }, kWaitMs));
    row->parent()->setExpanded(true);
    list->scrollToItem(row);
    QCoreApplication::processEvents();
    ASSERT_FALSE(list->visualItemRect(row).isEmpty());

    // The empty keys of the page: the first one takes the action, the others are looked at.
    QList<KXActionCanvasLabel *> empty;
    for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
        if (key->isVisible() && !key->haveAction() && key->width() > 0)
            empty << key;
    ASSERT_GE(empty.size(), 3);
    const QList<KXActionCanvasLabel *> witnesses = empty.mid(1);
    QTest::qWait(200); // the first frames of the window are on the screen
    QList<QImage> before;
    for (KXActionCanvasLabel *key : witnesses)
        before << onScreen(key);
    ASSERT_LT(blackShare(before.first()), 50) << "the keys show on the screen before";

    // The user double-clicks the action's row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return empty.first()->haveAction(); }, kWaitMs));
    auto *overlay = window->canvas()->findChild<PasteWidget *>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible()) << "the placed key is marked";
    // Several frames of the bobbing icon are on the screen.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return overlay->phase() > 0.5; }, kWaitMs));
    QTest::qWait(50);
    ASSERT_TRUE(overlay->isVisible());
    for (int i = 0; i < witnesses.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage now = onScreen(witnesses.at(i));
        EXPECT_LT(blackShare(now), 50) << "an empty key is not blacked out while the overlay shows";
        EXPECT_TRUE(now == before.at(i)) << "the key shows as it did";
    }
    EXPECT_LT(blackShare(onScreen(window->canvas())), 50) << "the device view is not black";
}
