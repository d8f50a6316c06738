// The paste overlay: where the icons go, and when they go away.
#include "keys/kxactioncanvaslabel.h"
#include "screendevices/pastewidget.h"
#include "testenvironment.h"

#include <QMap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The overlay covers the whole area from its corner, so icon rectangles can be compared directly
// with key positions in the area. The area is the overlay's parent and deletes it.
class PasteOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(800, 600);
        area.show();
        overlay = new PasteWidget(&area);
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay->resize(800, 600);
        overlay->hide();
        // A name that was not counted yet reads as 0, because QMap's operator[] inserts a default
        // value.
        overlay->setChangeCounter([this](const QString &name) { return counters[name]; });
        overlay->setModelKeyProvider([this] { return model; });
    }

    KXActionCanvasLabel *key(QWidget *parent, QPoint at, const QString &controller = QStringLiteral("Keypad"))
    {
        auto *made = new KXActionCanvasLabel(nullptr, parent);
        made->setController(controller);
        made->setGeometry(QRect(at, QSize(64, 64)));
        return made;
    }

    QWidget area;
    PasteWidget *overlay = nullptr;
    QMap<QString, int> counters;
    QString model = QStringLiteral("Trevix[Velkor]");
};

} // namespace

TEST_F(PasteOverlay, IconsSitNearTheLowerRightOfTheirKeys)
{
    KXActionCanvasLabel *one = key(&area, QPoint(100, 50));
    KXActionCanvasLabel *knob = key(&area, QPoint(300, 50), QStringLiteral("Knob"));
    overlay->ShowPixmapInActionLabel({one, knob}, 5000);
    EXPECT_TRUE(overlay->isVisible());
    overlay->refreshIcons();
    // The key covers 100 to 163 across and 50 to 113 down. The icon starts 49 pixels in, at (149,
    // 99), and its 16 pixels reach one past the key's edge. The knob gets no icon.
    EXPECT_EQ(overlay->iconRectangles(), QList<QRect>{QRect(QPoint(149, 99), QPoint(164, 114))});

    // Three levels on the models whose keys sit two widgets deep.
    QWidget outer(&area);
    outer.move(10, 20);
    QWidget inner(&outer);
    inner.move(5, 6);
    KXActionCanvasLabel *deep = key(&inner, QPoint(100, 50));
    model = QStringLiteral("DunvelV3");
    overlay->ShowPixmapInActionLabel({deep}, 5000);
    overlay->refreshIcons();
    // The offsets of all three levels add up: 10 + 5 + 100 + 49 is 164 across and 20 + 6 + 50 + 49
    // is 125 down.
    EXPECT_EQ(overlay->iconRectangles(), QList<QRect>{QRect(164, 125, 16, 16)});
    model = QStringLiteral("Trevix[Velkor]");
    // The model is asked for again at each refresh. On this one the two outer offsets are not
    // added, so the same key gives (149, 99).
    overlay->refreshIcons();
    EXPECT_EQ(overlay->iconRectangles(), QList<QRect>{QRect(149, 99, 16, 16)});
}

TEST_F(PasteOverlay, AnyCountedChangeHidesTheIcons)
{
    KXActionCanvasLabel *one = key(&area, QPoint(0, 0));
    for (const char *change : {"onUsbDeviceChanged", "onProfileChanged", "onPageChanged"}) {
        overlay->ShowPixmapInActionLabel({one}, 5000);
        overlay->refreshIcons();
        ASSERT_TRUE(overlay->isVisible());
        ASSERT_EQ(overlay->iconRectangles().size(), 1);
        // Counts are not reset between rounds, so each new showing has to start from the counts as
        // they are then; old changes must not hide it.
        counters[QString::fromLatin1(change)] += 1;
        overlay->refreshIcons();
        EXPECT_FALSE(overlay->isVisible()) << change;
        EXPECT_TRUE(overlay->iconRectangles().isEmpty());
        EXPECT_FALSE(overlay->refreshTimerForTest()->isActive());
    }
}

TEST_F(PasteOverlay, TheOverlayHidesWhenItsTimeIsUpOrItsKeyIsGone)
{
    // An empty list still shows the overlay, which then goes away by its time alone.
    overlay->ShowPixmapInActionLabel({}, 30);
    EXPECT_TRUE(overlay->isVisible());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !overlay->isVisible(); }, 10000));

    KXActionCanvasLabel *one = key(&area, QPoint(0, 0));
    overlay->ShowPixmapInActionLabel({one}, 5000);
    // The key is deleted while the overlay still lists it. The refresh must drop its icon without
    // touching the dead widget, and the overlay itself stays up because its 5000 have not run out.
    delete one;
    overlay->refreshIcons();
    EXPECT_TRUE(overlay->iconRectangles().isEmpty());
    EXPECT_TRUE(overlay->isVisible());
}
