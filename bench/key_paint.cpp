// Painting the keys of a device view in the editor: the Tazmer's 32 keys, each with its
// share of the screen's background picture, its key picture and the selection frame:
//  - BM_PaintTazmerKeys: every key's paint handler into one picture, as a repaint of the
//    key area runs them;
//  - BM_PaintWheelStrip: one frame of the action wheel's strip in the middle of a slide
//    (five item pictures, the fading centre, nine page dots), without sending it.
// Target: under 2 ms for the 32 keys.
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"
#include "keys/kxactioncanvaslabel.h"
#include "support/keybenchmain.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap screenPicture()
{
    QImage image(800, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 420);
    gradient.setColorAt(0, QColor(30, 60, 140));
    gradient.setColorAt(1, QColor(200, 90, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 3));
    for (int x = 0; x < 800; x += 37)
        painter.drawLine(x, 0, 800 - x, 420);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap keyPicture(int seed)
{
    QImage image(72, 72, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((seed * 41) % 360, 200, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(12, 12, 48, 48));
    painter.end();
    return QPixmap::fromImage(image);
}

void BM_PaintTazmerKeys(benchmark::State &state)
{
    const QString model = QStringLiteral("Tazmer");
    KXDeviceDisplayWidget view(model, QStringLiteral("BENCHPAINT"));
    view.initWidget(model, 3);
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *key : view.getActionCanvasLabelListRef())
        if (key && key->getController() == QLatin1String("Keypad"))
            keys.append(key);
    const QPixmap picture = screenPicture();
    for (int i = 0; i < keys.size(); ++i) {
        KXActionCanvasLabel *key = keys.at(i);
        key->setFallbackDeviceIdentity(model, QStringLiteral("BENCHPAINT"));
        static_cast<DeviceViewSceneKey &>(*key).changeStyles(false);
        key->setBackgroundPicture(picture, 16);
        key->setPixmap(keyPicture(i));
        key->setProperty("jorskV2Selected", true);
        key->setProperty("jorskV2CornerRadius", 5);
    }
    if (keys.size() != 32) {
        state.SkipWithError(QStringLiteral("the view has %1 keys, not 32").arg(keys.size()).toStdString().c_str());
        return;
    }
    // Laid out at the sizes the editor shows.
    view.show();
    QCoreApplication::processEvents();
    if (keys.first()->frameMetrics().frameWidth <= 0) {
        state.SkipWithError("the keys have no frame to clip their share to");
        return;
    }
    const QSize size = keys.first()->size();
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    // The share is really drawn: the key looks different without the picture.
    const auto painted = [&](KXActionCanvasLabel *key) {
        target.fill(Qt::transparent);
        key->render(&target);
        return target.copy();
    };
    const QImage withShare = painted(keys.at(9));
    keys.at(9)->setBackgroundPicture(QPixmap(), 16);
    const QImage withoutShare = painted(keys.at(9));
    keys.at(9)->setBackgroundPicture(picture, 16);
    if (withShare == withoutShare) {
        state.SkipWithError("the keys paint no share of the background");
        return;
    }
    for (auto _ : state) {
        for (KXActionCanvasLabel *key : keys)
            key->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.counters["keys"] = double(keys.size());
    state.SetLabel(QStringLiteral("%1x%2 keys").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_PaintTazmerKeys)->Unit(benchmark::kMicrosecond);

void BM_PaintWheelStrip(benchmark::State &state)
{
    KXActionCanvasLabel key(nullptr);
    ActionData action;
    action.UUID = QStringLiteral("com.quenby.trevix.multiactions.toggle");
    QJsonArray items;
    QList<QImage> images;
    for (int i = 0; i < 12; ++i) {
        items.append(QJsonObject{{"UUID", "com.example.item"}});
        images.append(keyPicture(i).toImage().scaled(144, 144));
    }
    action.Actions = items;
    action.Settings = QJsonObject{{"Index", 9}};
    key.setActionData(action);
    double slide = 0.1;
    for (auto _ : state) {
        key.model().runner().setSlideFrame(images, slide, 1.0 - slide);
        key.paintImages();
        slide = slide >= 0.9 ? 0.1 : slide + 0.1;
        benchmark::DoNotOptimize(key.model().runner().wheelStrip().constBits());
    }
}
BENCHMARK(BM_PaintWheelStrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
