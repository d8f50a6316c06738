// The key's own painting, probed in a rendered image: its share of the screen background on
// Pirrel Pro and the Tazmer family, nothing on other devices, the Jorsk selection frame.
#include "editingtestsupport.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

using namespace KeyTest;

namespace {

class KeyPaint : public EditingFixture
{
protected:
    // A blue picture with one red piece where the key's share lies.
    static QPixmap pictureWithPiece(const QRect &piece)
    {
        QImage image(400, 260, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QPainter painter(&image);
        painter.fillRect(piece, Qt::red);
        painter.end();
        return QPixmap::fromImage(image);
    }

    static QImage rendered(QWidget *key)
    {
        QImage image(key->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        key->render(&image);
        return image;
    }

    std::unique_ptr<KXActionCanvasLabel> sizedKey(const QString &model, int location)
    {
        auto made = keyAt(model, location);
        made->resize(40, 40);
        static_cast<DeviceViewSceneKey &>(*made).changeStyles(false);
        return made;
    }
};

} // namespace

TEST_F(KeyPaint, TheKeysShareOfTheScreenBackground)
{
    struct Case
    {
        const char *model;
        int location;
        QRect piece; // where the key's share lies in the picture (spacing 5)
    };
    const Case cases[] = {
        {"PirrelPro", 12, QRect(45, 0, 40, 40)},          // top row, second column
        {"PirrelPro", 7, QRect(45, 45, 40, 40)},          // bottom row, second column
        {"Tazmer", 9, QRect(4, 2 * 45 + 27, 40, 40)},     // column 0, second row from the bottom
    };
    for (const Case &c : cases) {
        auto target = sizedKey(c.model, c.location);
        target->setBackgroundPicture(pictureWithPiece(c.piece), 5);
        const QImage image = rendered(target.get());
        EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(Qt::red)) << c.model << " " << c.location;
        EXPECT_NE(QColor(image.pixel(0, 0)), QColor(Qt::red)) << "outside the clip: " << c.model;
    }

    // Another device, or a Pirrel Pro location outside the screen rows: no share.
    auto other = sizedKey("Orvo-Lorva", 2);
    other->setBackgroundPicture(pictureWithPiece(QRect(0, 0, 400, 260)), 5);
    EXPECT_NE(QColor(rendered(other.get()).pixel(20, 20)), QColor(Qt::red));
    auto knobRow = sizedKey("PirrelPro", 3);
    knobRow->setBackgroundPicture(pictureWithPiece(QRect(0, 0, 400, 260)), 5);
    EXPECT_NE(QColor(rendered(knobRow.get()).pixel(20, 20)), QColor(Qt::red));
}

TEST_F(KeyPaint, TheJorskSelectionFrame)
{
    auto target = sizedKey("Orvo-Lorva", 2);
    target->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    const QColor before(rendered(target.get()).pixel(1, 20));
    target->setProperty("jorskV2Selected", true);
    const QColor frame(rendered(target.get()).pixel(1, 20));
    EXPECT_NE(frame, before);
    EXPECT_GT(frame.blue(), 100) << "the antialiased one-pixel line covers half of the edge pixel";
    EXPECT_LT(frame.red(), frame.blue() / 2);
    EXPECT_EQ(QColor(rendered(target.get()).pixel(20, 20)), before) << "only the edge";
}
