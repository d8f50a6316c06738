// Draws the pictures of the dial pad, its action ring and the F-key popup: our own simple
// shapes, written as PNG files below the folder given as the first argument.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Paints one picture on a transparent canvas and saves it below root, making the folder first if
// needed. The callback gets a painter with smooth edges already set and works in pixels of the
// given size.
void draw(const QString &root, const QString &file, QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so the parts no shape covers need this fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter has to let go of the image before it is saved.
    painter.end();
    const QString path = root + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).path());
    // With no format given, Qt takes it from the file suffix, here .png.
    image.save(path);
}

QPen pen(const char *colour, qreal width)
{
    return QPen(QColor(QLatin1String(colour)), width);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform plug-in when it is
    // constructed; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString hadrix = QStringLiteral("images/HadrixDevices/");
    draw(root, hadrix + "Hadrix-Action Ring_Select.png", {50, 50}, [](QPainter &p) {
        p.setPen(pen("#00c1ff", 4));
        // Radius 18 with a pen of 4 covers 16 to 20 pixels from the centre, so the ring spans 5 to
        // 45 of the 50 and is not clipped.
        p.drawEllipse(QPointF(25, 25), 18, 18);
    });
    draw(root, hadrix + "Hadrix-Dialpod_Select.png", {50, 50}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#00c1ff"));
        p.drawEllipse(QPointF(25, 25), 17, 17);
    });
    draw(root, hadrix + "Hadrix-Keyboard.png", {50, 50}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#9a9aa0"));
        p.drawRoundedRect(QRectF(6, 12, 38, 26), 5, 5);
    });
    draw(root, hadrix + "Hadrix_Dialpod_Device.png", {350, 350}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#2a2a2e"));
        p.drawRoundedRect(QRectF(4, 4, 342, 342), 40, 40);
        p.setBrush(QColor("#3a3a40"));
        // Later shapes cover earlier ones, so the plate comes first, then this disc, then the
        // smaller one on top of it.
        p.drawEllipse(QPointF(175, 190), 100, 100);
        p.setBrush(QColor("#47474b"));
        p.drawEllipse(QPointF(175, 190), 60, 60);
        p.setBrush(QColor("#3a3a40"));
        p.drawRoundedRect(QRectF(290, 20, 40, 50), 10, 10);
    });
    draw(root, hadrix + "Hadrix_Action-Ring_device.png", {350, 350}, [](QPainter &p) {
        // A pen of 60 on radius 130 fills the band from 100 to 160; the thin circle at 160 then
        // edges its outside.
        p.setPen(pen("#3a3a40", 60));
        p.drawEllipse(QPointF(175, 175), 130, 130);
        p.setPen(pen("#55545a", 2));
        p.drawEllipse(QPointF(175, 175), 160, 160);
    });
    draw(root, hadrix + "Hadrix_actionBtn_Settingsed.png", {20, 20}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#00c1ff"));
        p.drawEllipse(QPointF(10, 10), 7, 7);
    });
    draw(root, hadrix + "Cancel_black.png", {25, 25}, [](QPainter &p) {
        p.setPen(pen("#202020", 3));
        p.drawLine(6, 6, 19, 19);
        p.drawLine(19, 6, 6, 19);
    });
    // Twelve keys in two colours give 24 files, from F1_white.png to F12_blue.png.
    for (int k = 1; k <= 12; ++k) {
        for (const auto &[name, colour] : {std::pair{"white", "#ffffff"}, std::pair{"blue", "#148cd2"}}) {
            draw(root, QStringLiteral("images/fkey/F%1_%2.png").arg(k).arg(QLatin1String(name)), {41, 41},
                 [k, colour = colour](QPainter &p) {
                     p.setPen(pen(colour, 2));
                     // The frame runs from 2 to 39 and the pen adds one pixel on either side,
                     // which stays within the 41.
                     p.drawRoundedRect(QRectF(2, 2, 37, 37), 6, 6);
                     QFont font = p.font();
                     font.setPixelSize(15);
                     p.setFont(font);
                     p.drawText(QRect(0, 0, 41, 41), Qt::AlignCenter, QStringLiteral("F%1").arg(k));
                 });
        }
    }
    draw(root, QStringLiteral("images/sorvand_checkd.png"), {13, 13}, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#01ead0"));
        // The centre of 13 pixels is 6.5, so radius 5 leaves a margin of 1.5 all round.
        p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    });
    draw(root, QStringLiteral("images/sorvand_uncheckd.png"), {13, 13}, [](QPainter &p) {
        p.setPen(pen("#ffffff", 1));
        p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    });
    return 0;
}
