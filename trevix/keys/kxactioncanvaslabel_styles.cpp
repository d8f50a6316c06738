// The key's look on the canvas: a style sheet chosen from the selected flag, the controller
// kind, the device model and the key's position on it, and the frame metrics the key's
// painting draws the selection frame with. There is no hover or pressed look.
#include "keys/kxactioncanvaslabel.h"

#include "keys/kxactioncanvaslabel_p.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicecontrol/devicecontroller.h"

namespace {

bool listed(ModelList list, const QString &model)
{
    return DeviceModelRecords::keysListed(list).contains(model);
}

bool tazmerModel(const QString &model)
{
    return listed(ModelList::TazmerLine, model)
        || DeviceDatasheet::getOriginType(model) == DeviceOriginType::OriginTazmer;
}

QString frameSheet(int border, const QString &extra)
{
    return QStringLiteral("QLabel {    border-width: %1px;   border-style: solid;   border-color: rgb(%2, %3, %4);   "
                          "border-radius: %5px;   background-color: rgb(35, 35, 35);")
               .arg(border)
               .arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"), QStringLiteral("%4"))
        + extra + QLatin1Char('}');
}

const QString kFrame3 = frameSheet(3, QString());
const QString kFrame3SeeThrough = frameSheet(3, QStringLiteral("background: transparent;"));
const QString kFrame1 = frameSheet(1, QString());
const QString kFrame1Tiled = frameSheet(1, QStringLiteral("background-image: url(:/images/Tazmer/TazmerBtn.png) ;"));
const QString kStripFrame = frameSheet(2, QString());
const QString kFlatBlack = QStringLiteral("QLabel { border: none; background-color: rgb(0, 0, 0); }");
const QString kFlatGrey = QStringLiteral("QLabel { border: none; background-color: rgb(20, 20, 20); }");
const QString kRoundBlack = QStringLiteral("QLabel { border: none; background-color: rgb(0, 0, 0); border-radius: %1px; }");
const QString kRoundGrey = QStringLiteral("QLabel { border: none; background-color: rgb(20, 20, 20); border-radius: %1px; }");
const QString kRoundBlackTight = QStringLiteral("QLabel { border: none; background-color: rgb(0, 0, 0);border-radius: %1px; }");
const QString kRoundGreyTight = QStringLiteral("QLabel { border: none; background-color: rgb(20, 20, 20);border-radius: %1px; }");
const QString kTransparent = QStringLiteral("QLabel { border: none; background-color: transparent; }");

struct BorderColour
{
    QString red, green, blue;
};

QString framed(const QString &sheet, const BorderColour &colour, int radius)
{
    return sheet.arg(colour.red, colour.green, colour.blue, QString::number(radius));
}

} // namespace

void KXActionCanvasLabel::changeStyles(bool clicked)
{
    if (property("jorskV2BottomKey").toBool()) {
        setStyleSheet(clicked ? QStringLiteral("QLabel{background:rgba(255,255,255,22);border:1px solid rgba(255,255,255,72);border-radius:6px;}")
                              : QStringLiteral("QLabel{background:transparent;border:1px solid transparent;border-radius:6px;}"));
        return;
    }
    const QString model = getCurrentDevice() ? getCurrentDevice()->modelKey() : QString();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(model);
    const QRect box = rect();
    const int width = box.right() - box.left() + 1;
    const int height = box.bottom() - box.top() + 1;
    const QString &controller = d->controller;
    const bool keypad = controller == QLatin1String("Keypad");
    const int location = d->location;
    const BorderColour colour = clicked ? BorderColour{QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("255")}
                                        : BorderColour{QStringLiteral("71"), QStringLiteral("71"), QStringLiteral("71")};

    if (keypad && !d->isTouchbarItem) {
        d->frame.frameWidth = 3.0F;
        d->frame.frameRadius = float(width / 4);
        if (listed(ModelList::GrelpScreens, model)) {
            setStyleSheet(framed(kFrame3SeeThrough, colour, width / 4));
        } else if (tazmerModel(model)) {
            setStyleSheet(framed(kFrame1Tiled, colour, width / 8));
            d->frame.frameWidth = 1.0F;
            d->frame.frameRadius = float(width / 8);
        } else {
            setStyleSheet(framed(kFrame3, colour, width / 4));
        }
        if (listed(ModelList::LorvaScreens, model))
            setStyleSheet(framed(kFrame3, colour, width / 8));
        else if (family == DeviceOriginType::OriginVarnok)
            setStyleSheet(framed(kFrame1, colour, width / 4));
    } else if (controller == QLatin1String("Information")) {
        setStyleSheet(clicked ? kFlatBlack : kFlatGrey);
    } else if (controller == QLatin1String("Knob") || controller == QLatin1String("btn")) {
        setStyleSheet((clicked ? kRoundBlack : kRoundGrey).arg(width / 2));
    } else if (controller == QLatin1String("SecondaryScreen")) {
        setStyleSheet(kTransparent);
    } else if (keypad) {
        setStyleSheet(framed(kStripFrame, colour, height / 8));
    }

    if (listed(ModelList::LorvaScreens, model) && keypad) {
        if (location == 16 || location == 17)
            setStyleSheet(clicked ? kFlatBlack : kFlatGrey);
    } else if ((family == DeviceOriginType::OriginPirrel || family == DeviceOriginType::OriginPirrelPro)
               && controller == QLatin1String("Knob")) {
        setStyleSheet((clicked ? kRoundBlack : kRoundGrey).arg(10));
        d->frame.knobFrameWidth = 0.0F;
        d->frame.knobFrameRadius = 10.0F;
    }

    if (listed(ModelList::TebbinButtonPads, model) && keypad && (location == 10 || location == 11 || location == 12))
        setStyleSheet((clicked ? kRoundBlackTight : kRoundGreyTight).arg(width / 2));

    if (listed(ModelList::FendolPads, model) && keypad) {
        if (location == 16)
            setStyleSheet(QStringLiteral("border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)"));
        else if (location == 17)
            setStyleSheet(QStringLiteral("border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)"));
        else if (location == 18)
            setStyleSheet(QStringLiteral("border-radius: 38px;  border-image: url(:/images/nextScene.jpg)"));
    }
}

KXActionCanvasLabel::FrameMetrics KXActionCanvasLabel::frameMetrics() const
{
    return d->frame;
}
