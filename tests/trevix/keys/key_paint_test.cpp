// The key's own painting, probed in a rendered image: its share of the screen background on
// Pirrel Pro and the Tazmer family, nothing on other devices, the Jorsk selection frame.
#include "editingtestsupport.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <functional>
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

    // As the key shows in its parent: without the window background a widget rendered
    // alone gets first.
    static QImage inParent(QWidget *key)
    {
        QImage image(key->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        key->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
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

namespace {

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

// The key draws its style sheet's background and its share of the screen picture from kept
// pictures: it looks as Qt's own background painting makes it look, and every change of look,
// size or picture shows at the next paint as on a key drawn afresh.
TEST_F(KeyPaint, KeptPicturesLookAsDrawnAfreshAfterEveryChange)
{
    const QPixmap first = pictureWithPiece(QRect(4, 2 * 45 + 27, 40, 40));
    const QPixmap second = pictureWithPiece(QRect(0, 0, 400, 100));
    struct Change
    {
        const char *what;
        std::function<void(KXActionCanvasLabel &)> apply;
    };
    const QList<Change> changes = {
        {"nothing", [](KXActionCanvasLabel &) {}},
        {"the selected look", [](KXActionCanvasLabel &key) { static_cast<DeviceViewSceneKey &>(key).changeStyles(true); }},
        {"a new size", [](KXActionCanvasLabel &key) { key.resize(56, 48); static_cast<DeviceViewSceneKey &>(key).changeStyles(false); }},
        {"another screen picture", [&](KXActionCanvasLabel &key) { key.setBackgroundPicture(second, 5); }},
        {"no screen picture", [](KXActionCanvasLabel &key) { key.setBackgroundPicture(QPixmap(), 5); }},
        {"another style sheet", [](KXActionCanvasLabel &key) {
             key.setStyleSheet(QStringLiteral("QLabel { border: 2px solid rgb(200, 0, 0); border-radius: 9px; "
                                              "background-color: rgb(0, 90, 0); }"));
         }},
        {"a key picture", [](KXActionCanvasLabel &key) {
             QPixmap picture(72, 72);
             picture.fill(Qt::yellow);
             key.setPixmap(picture);
         }},
    };
    for (const Change &change : changes) {
        auto kept = sizedKey("Tazmer", 9);
        kept->setBackgroundPicture(first, 5);
        rendered(kept.get()); // fills what the key keeps
        change.apply(*kept);
        auto afresh = sizedKey("Tazmer", 9);
        afresh->setBackgroundPicture(first, 5);
        change.apply(*afresh);
        EXPECT_EQ(rendered(kept.get()), rendered(afresh.get())) << change.what;

        // Qt painting the background itself gives the same look.
        const QImage own = inParent(afresh.get());
        afresh->setAttribute(Qt::WA_NoSystemBackground, false);
        EXPECT_LE(largestDifference(own, inParent(afresh.get())), 2) << change.what;
    }
}

// The key picture shows scaled to the key as Qt's label shows it: the same frame and place, and
// pixels within a few levels of Qt's own smooth scale, titled edges included; a new picture
// or a new size shows at once.
TEST_F(KeyPaint, ThePictureShowsAsQtsLabelShowsIt)
{
    QImage titled(80, 80, QImage::Format_ARGB32_Premultiplied);
    titled.fill(QColor(40, 120, 200));
    QPainter painter(&titled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 60, 30));
    painter.drawEllipse(QRect(12, 8, 56, 44));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(0, 58, 80, 18), Qt::AlignCenter, QStringLiteral("128"));
    painter.end();
    for (const QSize &size : {QSize(52, 52), QSize(72, 72), QSize(40, 56)}) {
        auto key = sizedKey("Tazmer", 9);
        key->resize(size);
        key->setPixmap(QPixmap::fromImage(titled));
        QLabel reference;
        reference.setFrameStyle(key->frameStyle());
        reference.setLineWidth(key->lineWidth());
        reference.setContentsMargins(key->contentsMargins());
        reference.setScaledContents(true);
        reference.resize(size);
        reference.setPixmap(QPixmap::fromImage(titled));
        const QRect area = key->contentsRect();
        const QImage ours = rendered(key.get()).copy(area);
        const QImage qts = rendered(&reference).copy(area);
        qint64 total = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = qts.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        const double mean = double(total) / double(3 * ours.width() * ours.height());
        EXPECT_LT(mean, 3.0) << size.width() << "x" << size.height();
        EXPECT_LE(largestDifference(ours, qts), 96) << size.width() << "x" << size.height();
    }
}
