// The keyboard view families whose screen keys sit on a picture (Varnok, TULKARO), the
// Hadrix key pad, and the composite views that hold one hidden key (Jorsk, Tolvane).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/keyboardviewfamilies.h"
#include "deviceview/deviceviewservices.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"


#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

// Builds a fixed-size picture whose children are placed by coordinates: an overlay with three knob
// keys above a grid of two rows by three keys, and a label for the animation. Only the picture
// itself goes into the main row, so the stretches on both sides centre it together with all that
// lies on it.
void VarnokKeyboardViewFamily::build()
{
    q->setObjectName(QStringLiteral("Varnokprodevicedisplay"));
    q->setStyleSheet(QStringLiteral(
        "QWidget#Varnokprodevicedisplay{ background-image: url(:/images/Varnokpro/Varnokpro_background.png);}"));
    d->m_keyboardPicture = new QLabel(q);
    d->m_keyboardPicture->setAlignment(Qt::AlignCenter);
    d->m_keyboardPicture->setScaledContents(true);
    d->m_keyboardPicture->setFixedSize(450, 384);
    d->m_keyboardPicture->setPixmap(QPixmap(QStringLiteral(":/images/Varnokpro/Varnokxxx.png")));
    d->m_keyboardPicture->setStyleSheet(QStringLiteral("QLabel{background: transparent;}"));

    d->m_keyboardOverlay = new QWidget(d->m_keyboardPicture);
    d->m_keyboardOverlay->setFixedSize(178, 216);
    d->m_keyboardOverlay->setStyleSheet(QStringLiteral("background: transparent; "));
    // 450 - 198 puts the overlay at x 252; being 178 wide it ends at 430, 20 pixels before the
    // picture's right edge.
    d->m_keyboardOverlay->move(d->m_keyboardPicture->width() - 198, 40);

    d->m_keyboardAnimationLabel = new QLabel(d->m_keyboardPicture);
    // The label is created after the overlay, so it is stacked above it, and the two overlap from
    // x 283 to 430. Without this attribute the label would take the mouse events meant for the
    // keys beneath.
    d->m_keyboardAnimationLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->m_keyboardAnimationLabel->setAlignment(Qt::AlignCenter);
    d->m_keyboardAnimationLabel->setScaledContents(true);
    d->m_keyboardAnimationLabel->setFixedSize(166, 120);
    // 450 - 166.5 is 283.5, cut to 283, so the label ends at 449, one pixel inside the picture.
    d->m_keyboardAnimationLabel->move(int(d->m_keyboardPicture->width() - 166.5), 50);

    QGridLayout *grid = d->createKeyGrid(2, 3, 6, QSize(46, 46), d->m_keyboardOverlay,
                                      [](int row, int column) { return row * 3 + column; });
    // createKeyGrid has just appended its six keys to m_labels, so they are the last six. This
    // loop must run before the knob keys are created, or it would reach those instead.
    for (int i = d->m_labels.size() - 6; i < d->m_labels.size(); ++i)
        d->keyAt(i).widget()->setObjectName(QStringLiteral("VarnokUKnow"));
    auto *keyRow = new QHBoxLayout;
    keyRow->setAlignment(Qt::AlignCenter);
    keyRow->setContentsMargins(0, 0, 9, 3);
    keyRow->addLayout(grid);

    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 10, 0);
    knobRow->setSpacing(18);
    // The knob keys continue the numbering of the grid, which uses 0 to 5.
    for (int index = 6; index <= 8; ++index) {
        // The backdrop is made without a key because it has to exist first as the key's parent;
        // the key is then added to the layout that knobBackdrop gave it.
        QWidget *backdrop = d->knobBackdrop(QSize(46, 46), nullptr);
        backdrop->setParent(d->m_keyboardOverlay);
        const DeviceViewKeyRef key = d->createKey(index, backdrop, QSize(41, 41), QStringLiteral("Knob"));
        key.widget()->setObjectName(QStringLiteral("VarnokUKnow"));
        DeviceViewKeys::setSentByRefresh(key.key(), false);
        backdrop->layout()->addWidget(key);
        knobRow->addWidget(backdrop);
    }

    auto *overlay = new QVBoxLayout(d->m_keyboardOverlay);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->setSpacing(7);
    overlay->setAlignment(Qt::AlignCenter);
    overlay->addLayout(knobRow);
    overlay->addStretch();
    overlay->addLayout(keyRow);
    overlay->addStretch();

    d->m_mainRow->addStretch();
    d->m_mainRow->addWidget(d->m_keyboardPicture);
    d->m_mainRow->addStretch();

    // The keyboard's configuration page lies over the view; keyboard scenes show it.
    DeviceViewServices &services = DeviceViewServices::instance();
    // The hook may be unset, and a set hook may return null. In both cases the view keeps its
    // picture and keys and simply has no web widget.
    if (services.createKeyboardWebWidget) {
        if (QWidget *web = services.createKeyboardWebWidget(q, d->m_modelKey, d->m_serialNumber)) {
            q->setKeyboardWebWidget(web);
            web->raise();
            web->show();
        }
    }
}

// Builds two columns in which rows of plain key pictures alternate with bands of real keys. The
// key indices run 0 to 39 in the left column's two bands, 40 to 44 for the knobs and 45 to 64 in
// the middle column's band, so a change to one range must keep clear of the others.
void TulkaroKeyboardViewFamily::build()
{
    auto *container = new QWidget(q);
    container->setStyleSheet(QStringLiteral("QWidget { background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, "
                                            "y2:0, stop:0 #403F44, stop:1 #47464B); }"));
    // Makes a new row of ten pictures on each call, since a layout can sit in only one parent
    // layout. These labels are not keys and do not enter the key list.
    auto decorativeRow = [container] {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            auto *cap = new QLabel(container);
            cap->setScaledContents(true);
            cap->setFixedSize(48, 48);
            cap->setPixmap(QPixmap(QStringLiteral(":/images/CoreConfiguration/KeyboardKey.png")));
            row->addWidget(cap);
        }
        return row;
    };
    // Makes two rows of ten keys, numbered from first. With first 20, the fourth key of the second
    // row gets 20 + 1 * 10 + 3 = 33.
    auto band = [this, container](int first) {
        auto *widget = new QWidget(container);
        widget->setMinimumSize(98, 98);
        widget->setStyleSheet(QStringLiteral("QWidget { background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, "
                                             "y2:0, stop:0 #4F4E52, stop:1 #5B5B5E); }"));
        auto *rows = new QVBoxLayout(widget);
        rows->setContentsMargins(1, 1, 1, 1);
        rows->setSpacing(1);
        for (int half = 0; half < 2; ++half) {
            auto *row = new QHBoxLayout;
            row->setSpacing(0);
            for (int i = 0; i < 10; ++i)
                row->addWidget(d->createKey(first + half * 10 + i, widget, QSize(48, 48)));
            rows->addLayout(row);
        }
        return widget;
    };

    auto *left = new QVBoxLayout;
    left->setSpacing(16);
    left->addStretch();
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(0);
    auto *logo = new QLabel(container);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    logo->setScaledContents(true);
    logo->setFixedSize(200, 50);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/CoreConfiguration/TULKARO.png")));
    logoRow->addWidget(logo);
    logoRow->addStretch();
    left->addLayout(logoRow);
    left->addLayout(decorativeRow());
    left->addWidget(band(0));
    left->addLayout(decorativeRow());
    left->addLayout(decorativeRow());
    left->addWidget(band(20));
    left->addLayout(decorativeRow());
    left->addLayout(decorativeRow());

    auto *middle = new QVBoxLayout;
    middle->setSpacing(16);
    auto *screenRow = new QHBoxLayout;
    screenRow->setSpacing(0);
    auto *knobScreen = new QLabel(container);
    knobScreen->setAlignment(Qt::AlignCenter);
    knobScreen->setFixedWidth(430);
    knobScreen->setScaledContents(true);
    knobScreen->setPixmap(QPixmap(QStringLiteral(":/images/CoreConfiguration/KnobScreen.png")));
    screenRow->addStretch();
    screenRow->addWidget(knobScreen);
    screenRow->addStretch();
    // The stretch factor gives spare height in this column to the knob screen rather than to the
    // rows below it.
    middle->addLayout(screenRow, 1);
    auto *knobs = new QHBoxLayout;
    knobs->setAlignment(Qt::AlignCenter);
    knobs->setSpacing(24);
    for (int index = 40; index <= 44; ++index)
        knobs->addWidget(d->createKey(index, container, QSize(48, 48), QStringLiteral("Knob")));
    middle->addLayout(knobs);
    middle->addLayout(decorativeRow());
    middle->addWidget(band(45));
    middle->addLayout(decorativeRow());
    middle->addLayout(decorativeRow());

    auto *layout = new QHBoxLayout(container);
    layout->setSpacing(20);
    layout->addLayout(left);
    layout->addLayout(middle);
    d->m_mainRow->addWidget(container);
}

// The icons and the device picture are arranged by a layout, but the twelve keys are children of
// the same container that no layout manages. They are placed by hand on top of the picture, which
// works because the container has a fixed size of 730 x 400.
void HadrixKeypadViewFamily::build()
{
    auto *container = new QWidget;
    container->setFixedSize(730, 400);
    auto *layout = new QHBoxLayout(container);
    auto *icons = new QWidget;
    icons->setFixedWidth(60);
    auto *iconLayout = new QVBoxLayout(icons);
    iconLayout->setSpacing(10);
    for (const char *picture : {":/images/HadrixDevices/Hadrix-Action Ring.png", ":/images/HadrixDevices/Hadrix-Dialpod.png",
                                ":/images/HadrixDevices/Hadrix-Keyboard_Select.png"}) {
        auto *icon = new QLabel;
        icon->setScaledContents(true);
        icon->setFixedSize(50, 50);
        icon->setPixmap(QPixmap(QString::fromLatin1(picture)));
        iconLayout->addWidget(icon);
    }
    // The gap goes in at position 2, between the second and the third icon.
    auto *gap = new QLabel;
    gap->setFixedHeight(50);
    iconLayout->insertWidget(2, gap);
    layout->addWidget(icons);
    auto *space = new QLabel;
    space->setFixedWidth(100);
    layout->addWidget(space);
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":/images/HadrixDevices/Hadrix-Keyboard_device.png")));
    picture->setScaledContents(true);
    picture->setFixedSize(350, 350);
    layout->addWidget(picture);
    layout->addWidget(new QLabel);

    QList<QWidget *> keys;
    // Keys 0 to 8 form the three by three block of large keys; 9 to 11 are the smaller ones below
    // it, with the knob in their middle.
    for (int index = 0; index < 12; ++index) {
        const DeviceViewKeyRef key = d->createKey(index, container, index < 9 ? QSize(64, 64) : QSize(40, 40),
                                             index == 10 ? QStringLiteral("Knob") : QStringLiteral("Keypad"));
        keys.append(key); // its row and column come from the model tables (createKey)
    }
    // Each position follows from keys already placed, as on the device's own picture.
    auto x = [&keys](int n) { return keys[n]->x(); };
    auto y = [&keys](int n) { return keys[n]->y(); };
    auto w = [&keys](int n) { return keys[n]->width(); };
    auto h = [&keys](int n) { return keys[n]->height(); };
    // The helpers read the current geometry, so a key must be moved before another one is placed
    // from it. With keys of 64 pixels, key 1 lands at x 252 + 64 + 8 = 324, key 2 at 324 + 64 + 7
    // = 395, key 3 at y 86 + 64 + 4 = 154 and key 6 at y 222. Moving key 0 shifts the whole block.
    keys[0]->move(252, 86);
    keys[1]->move(x(0) + w(0) + 8, y(0));
    keys[2]->move(x(1) + w(1) + 7, y(0));
    keys[3]->move(x(0), y(0) + h(0) + 4);
    keys[4]->move(x(1), y(3));
    keys[5]->move(x(2), y(3));
    keys[6]->move(x(0), y(3) + h(3) + 4);
    keys[7]->move(x(1), y(6));
    keys[8]->move(x(2), y(6));
    // The bottom row hangs on keys 0, 6 and 8. At the sizes given above, key 9 lands at x 252 - 10
    // = 242 and y 222 + 64 + 20 = 306, key 10 at x 395 - 64 = 331 and key 11 at x 395 + 32 = 427.
    keys[9]->move(x(0) - w(9) / 4, y(6) + h(6) + h(9) / 2);
    keys[10]->move(x(8) - w(8), y(9));
    keys[11]->move(x(8) + w(8) / 2, y(9));
    d->m_mainRow->addWidget(container);
}

void HiddenKeyViewFamily::build()
{
    // The composite widget draws the screen; the one hidden key keeps the key list from
    // being empty, so every walk over it binds the device.
    const DeviceViewKeyRef key = DeviceViewKeys::create(d->m_controller.data(), q);
    // This key is made directly and not through createKey, so its event filter and its entry in
    // m_labels are set here.
    key.widget()->installEventFilter(q);
    key.widget()->hide();
    d->m_labels.append(key.label());
    DeviceViewServices &services = DeviceViewServices::instance();
    // The card strip is tested first. If its hook is unset the Jorsk test still runs, but if the
    // hook is set and returns null the Jorsk branch is not tried, and the view holds just the
    // hidden key.
    if (DeviceModelRecords::of(d->m_modelKey).hasCardStrip() && services.createTolvaneShowWidget) {
        if (QWidget *strip = services.createTolvaneShowWidget(q, d->m_controller)) {
            d->m_mainRow->addStretch();
            d->m_mainRow->addWidget(strip);
            d->m_mainRow->addStretch();
            q->setTolvaneShowWidget(strip);
        }
    } else if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginJorsk && services.createJorskShowWidget) {
        if (QWidget *screen = services.createJorskShowWidget(q, d->m_controller, d->m_modelKey)) {
            d->m_mainRow->addStretch();
            d->m_mainRow->addWidget(screen);
            d->m_mainRow->addStretch();
            q->setJorskShowWidget(screen);
        }
    }
}
