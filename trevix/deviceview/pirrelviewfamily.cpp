// The Pirrel view family: its layout (keys, knob screen, slide switch) and the
// Pirrel Pro strip controls and light swatches.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/pirrelviewfamily.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/keyslicegaps.h"
#include "deviceview/kxlightknolabel.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

// Stretches of 7 above and 4 below share the spare height, so the arrow sits lower than the
// middle: 110 spare pixels leave 70 above it and 40 below. The layout has no parent yet; the
// caller's addLayout() takes it over.
QVBoxLayout *arrowColumn(QPushButton *arrow)
{
    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(7);
    column->addWidget(arrow);
    column->addStretch(4);
    return column;
}

// The circle under a knob's screen segment stands for the knob: an action dragged onto it
// goes to that knob's key, as if dropped on the segment, and a double click on it opens the
// knob's editor (a knob operating group's, for one) as a double click on the segment does.
// A single press keeps its own meaning (a Pirrel Pro's circle shows its light's pane).
class KnobCircleRelay : public QObject
{
public:
    // The relay is a child of the circle and is deleted with it, so no caller has to keep it.
    // Without a circle or a key nothing is installed.
    static void install(QWidget *circle, const DeviceViewKeyRef &knobKey)
    {
        if (!circle || !knobKey)
            return;
        // Qt offers drags only to widgets that accept drops; without this the filter would see no
        // drag or drop event.
        circle->setAcceptDrops(true);
        circle->installEventFilter(new KnobCircleRelay(circle, knobKey));
    }

protected:
    // Returning true ends an event here, before the circle's own handlers. What isn't relayed goes
    // to the base class, which lets it through to the circle.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the key's widget is destroyed the QPointer is null, and m_key, a plain pointer,
        // must not be followed any more.
        if (!m_keyWidget)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. The key
            // learns which one it is from the second argument, true only for the enter.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (m_key->acceptsActionListPayload(drag->mimeData(), event->type() == QEvent::DragEnter)) {
                // Set before accept(), so the drag's source is told of a move whatever action it
                // had proposed.
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (m_key->placeActionListPayload(drop->mimeData())) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto *click = static_cast<QMouseEvent *>(event);
            if (click->button() != Qt::LeftButton)
                return QObject::eventFilter(watched, event);
            // The knob's key gets the double click as its own: a press that selects it, the
            // double click and the release that runs it, at the key's middle.
            const QPointF at = QRectF(m_keyWidget->rect()).center();
            // The relayed events don't carry the spot that was hit on the circle: a key widget of
            // 100 x 64 gets (50, 32). The global position is mapped from that same point, so the
            // two agree.
            const QPointF global = m_keyWidget->mapToGlobal(at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                // As in a real click, the button counts as held during the press and the double
                // click but no longer at the release.
                QMouseEvent relayed(type, at, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                    click->modifiers());
                QCoreApplication::sendEvent(m_keyWidget, &relayed);
                // sendEvent() returns only after the key has handled the event. If that deleted
                // the key's widget, the remaining events have no receiver and are dropped.
                if (!m_keyWidget)
                    break;
            }
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    KnobCircleRelay(QObject *parent, const DeviceViewKeyRef &key)
        : QObject(parent), m_keyWidget(key.widget()), m_key(key.key())
    {
    }
    // The key is used only while its widget lives.
    QPointer<QWidget> m_keyWidget;
    DeviceViewSceneKey *m_key = nullptr;
};

// The circle under a knob's screen segment shows the knob's action as the knobs of the other
// families show theirs: the action's picture, round, filling the circle. A knob without an
// action leaves the circle plain.
void showKnobActionInCircle(QWidget *circle, const DeviceViewKeyRef &knobKey)
{
    if (!circle || !knobKey)
        return;
    auto *face = new QLabel(circle);
    face->setObjectName(QStringLiteral("knobCircleAction"));
    // The size is taken once and does not follow a later resize, so the circle needs its final
    // size before this call.
    face->setGeometry(circle->rect());
    // Mouse events pass through the picture to the widgets below it, so a double click on the
    // picture can still reach the relay.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
    DeviceViewSceneKey *key = knobKey.key();
    const QPointer<QWidget> keyWidget = knobKey.widget();
    // The callback holds the key as a plain pointer and its widget as a QPointer. The widget must
    // be tested first: only while it lives may haveAction() be asked.
    DeviceViewKeys::connectActionPicture(key, face, [face, key, keyWidget](const QImage &picture) {
        if (!keyWidget || picture.isNull() || !key->haveAction()) {
            face->clear();
            return;
        }
        const QSize size = face->size();
        // The picture covers the whole face and the excess is cut off evenly: for a 64 x 64 face,
        // a 100 x 50 picture becomes 128 x 64 and is drawn at x = -32, losing 32 pixels on each
        // side.
        const QImage filled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmap round(size);
        // A new pixmap has undefined content; without the fill the corners outside the circle
        // would show it.
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
        painter.setClipPath(clip);
        painter.drawImage(QPointF((size.width() - filled.width()) / 2.0, (size.height() - filled.height()) / 2.0), filled);
        // Painting has to end before the pixmap is handed on, as the painter still refers to it.
        painter.end();
        face->setPixmap(round);
    });
}

} // namespace

// Builds the parts first (key grid, knob screen, slide switch, strip controls, circles) and
// arranges them in the main row afterwards. The order matters: the strip mode's first click runs
// applyStripMode(), which needs the knob screen, the slide radios, the placeholders and the
// arrows. The plain Pirrel returns after its own arrangement; the Pro goes on to its mode column,
// its arrows and the touch strip.
void PirrelViewFamily::build()
{
    const bool pro = DeviceDatasheet::getOriginType(d->m_modelKey) == OriginPirrelPro;
    QGridLayout *grid = d->createKeyGrid(2, 5, 16, QSize(64, 64), q,
                                      [](int row, int column) { return row * 5 + column; });
    // The ten grid keys are the last ten entries of m_labels at this point, so this must run
    // before the knob keys are created.
    for (int i = d->m_labels.size() - 10; i < d->m_labels.size(); ++i)
        KeySliceGaps::setBackgroundGap(d->keyAt(i).widget(), 16);

    // Four knob keys of 100 x 64 without spacing take 400 x 64, which leaves 5 pixels of width and
    // 4 of height in the frame.
    d->m_knobScreen = d->framedWidget(QSize(405, 68));
    d->m_knobScreen->setContentsMargins(0, 0, 0, 0);
    auto *knobs = new QHBoxLayout(d->m_knobScreen);
    knobs->setAlignment(Qt::AlignCenter);
    knobs->setContentsMargins(0, 0, 0, 0);
    knobs->setSpacing(0);
    // Kept in order, so that circle 0 to 3 further down finds its knob, key index 10 to 13, by
    // position.
    QList<DeviceViewKeyRef> knobKeys;
    for (int index = 10; index <= 13; ++index) {
        const DeviceViewKeyRef key = d->createKey(index, d->m_knobScreen, QSize(100, 64), QStringLiteral("Knob"));
        KeySliceGaps::setKnobBackgroundGap(key, 0);
        knobs->addWidget(key);
        knobKeys.append(key);
    }

    auto *slideGroup = new QButtonGroup(q);
    d->m_pagesRadio = new QRadioButton(LanguageUtilities::text("SlideSwitchPages", QStringLiteral("滑动切换页面")), q);
    d->m_scenesRadio = new QRadioButton(LanguageUtilities::text("SlideSwitchScenes", QStringLiteral("滑动切换场景")), q);
    for (int i = 0; i < 3; ++i)
        d->m_placeholders[i] = new QPushButton(QString(), q);
    QSizePolicy keepSize = d->m_placeholders[1]->sizePolicy();
    // A hidden widget normally gives up its place in a layout; this one keeps it. sizePolicy()
    // returns a copy, so the changed policy has to be set again.
    keepSize.setRetainSizeWhenHidden(true);
    d->m_placeholders[1]->setSizePolicy(keepSize);
    // At least 150 x 16, and as wide as the longer text needs ("Swipe to switch scenes").
    const QSize slideSize(qMax(150, qMax(d->m_pagesRadio->sizeHint().width(), d->m_scenesRadio->sizeHint().width())),
                          qMax(16, d->m_scenesRadio->sizeHint().height()));
    d->m_pagesRadio->setFixedSize(slideSize);
    d->m_scenesRadio->setFixedSize(slideSize);
    d->m_placeholders[0]->setFixedSize(slideSize);
    d->m_placeholders[0]->setMinimumSize(slideSize);
    // The button ids are the stored values: 1 for pages, 0 for scenes.
    slideGroup->addButton(d->m_pagesRadio, 1);
    slideGroup->addButton(d->m_scenesRadio, 0);
    QObject::connect(slideGroup, &QButtonGroup::idClicked, q,
            [this](int id) {
                Utilities::setSlideSwitchMode(id, d->m_serialNumber);
                q->applyInputModes();
            });
    (Utilities::getSlideSwitchMode(d->m_serialNumber) == 0 ? d->m_scenesRadio : d->m_pagesRadio)->setChecked(true);

    if (pro) {
        d->m_stripArrows[0] = new QPushButton(q); // left
        d->m_stripArrows[1] = new QPushButton(q); // right
        d->m_stripArrows[0]->setIcon(QIcon(QStringLiteral(":/images/left_an.png")));
        d->m_stripArrows[1]->setIcon(QIcon(QStringLiteral(":/images/right_an.png")));
        for (QPushButton *arrow : d->m_stripArrows) {
            arrow->setIconSize(QSize(24, 24));
            arrow->setFixedSize(24, 24);
        }
        // The scroller is looked up at each click, so an arrow does nothing while none is set. The
        // right arrow passes a negative step, the left one the same step positive.
        QObject::connect(d->m_stripArrows[1], &QPushButton::clicked, q, [this] {
            if (d->m_stripScroller)
                d->m_stripScroller(-152);
        });
        QObject::connect(d->m_stripArrows[0], &QPushButton::clicked, q, [this] {
            if (d->m_stripScroller)
                d->m_stripScroller(152);
        });
        d->m_knobModeRadio = new QRadioButton(LanguageUtilities::text("KnobMode", QStringLiteral("旋钮模式")), q);
        d->m_controlBarRadio = new QRadioButton(LanguageUtilities::text("Control Bar Mode", QStringLiteral("Control Bar Mode")), q);
        d->m_knobModeRadio->setChecked(true);
        d->m_placeholders[1]->setFixedSize(d->m_controlBarRadio->sizeHint());
        d->m_placeholders[1]->setMinimumSize(d->m_controlBarRadio->sizeHint());
        d->m_stripModeGroup = new QButtonGroup(q);
        d->m_stripModeGroup->addButton(d->m_knobModeRadio, 0);
        d->m_stripModeGroup->addButton(d->m_controlBarRadio, 1);
        QObject::connect(d->m_stripModeGroup, &QButtonGroup::idClicked, q, [this](int id) {
            // The mode is stored first because applyInputModes() isn't given it; applyStripMode()
            // then changes what is visible.
            Utilities::setTouchBarMode(d->m_modelKey, d->m_serialNumber, id != 0);
            q->applyInputModes();
            applyStripMode(id != 0);
        });
        const bool controlBar = Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber);
        QRadioButton *initial = controlBar ? d->m_controlBarRadio : d->m_knobModeRadio;
        initial->setChecked(true);
        // setChecked() alone wouldn't run the idClicked handler. The click does, so the stored
        // mode is applied to the input modes and the visible controls while the view is being
        // built.
        initial->click();
        d->m_knobModeRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
        d->m_controlBarRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
    }
    d->m_pagesRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
    d->m_scenesRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));

    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 0, 0);
    knobRow->setSpacing(32);
    for (int position = 0; position < 4; ++position) {
        if (!pro) {
            QWidget *disc = d->disc(nullptr);
            QWidget *circle = d->knobBackdrop(QSize(64, 64), disc);
            // The relay goes on the outer circle, while the picture goes on the disc that was
            // handed to it.
            KnobCircleRelay::install(circle, knobKeys.value(position));
            showKnobActionInCircle(disc, knobKeys.value(position));
            knobRow->addWidget(circle);
            continue;
        }
        auto *swatch = new KXLightKnoLabel(d->m_controller.data(), q);
        swatch->setDeviceUUID(d->m_modelKey);
        swatch->setSerialNumber(d->m_serialNumber);
        swatch->setLoaction(position);
        swatch->setFixedSize(64, 64);
        auto *inner = new QHBoxLayout(swatch);
        inner->setAlignment(Qt::AlignCenter);
        inner->setContentsMargins(0, 0, 0, 0);
        QWidget *disc = d->disc(swatch);
        inner->addWidget(disc);
        d->m_lightSwatches.append(swatch);
        KnobCircleRelay::install(swatch, knobKeys.value(position));
        showKnobActionInCircle(disc, knobKeys.value(position));
        // A colour chosen for all from one swatch reaches every swatch. The list is read when the
        // signal arrives, so swatches added later in this loop are included.
        QObject::connect(swatch, &KXLightKnoLabel::sigSetAllColor, q, [this](const QColor &colour) {
            for (KXLightKnoLabel *each : std::as_const(d->m_lightSwatches))
                each->setLightColor(colour);
        });
        knobRow->addWidget(swatch);
    }
    if (pro) {
        // Handed over only after the loop, when all four swatches exist.
        QList<QObject *> swatches;
        for (KXLightKnoLabel *swatch : std::as_const(d->m_lightSwatches))
            swatches.append(swatch);
        q->setLightKnobLabels(swatches);
    }

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(16);
    keyColumn->setAlignment(Qt::AlignCenter);
    keyColumn->addStretch();
    keyColumn->addLayout(grid);
    keyColumn->addWidget(d->m_knobScreen);
    keyColumn->addStretch();
    keyColumn->addLayout(knobRow);

    auto *radioColumn = new QVBoxLayout;
    radioColumn->setSpacing(16);
    radioColumn->setAlignment(Qt::AlignCenter);
    if (!pro) {
        radioColumn->addStretch(4);
        radioColumn->addWidget(d->m_pagesRadio);
        radioColumn->addWidget(d->m_scenesRadio);
        radioColumn->addStretch(2);
        auto *placeholderColumn = new QVBoxLayout;
        placeholderColumn->addStretch(3);
        // As wide as the slide radios on the other side, so the key column stays in the middle of
        // the row.
        placeholderColumn->addWidget(d->m_placeholders[0]);
        placeholderColumn->addStretch(2);
        // The placeholder is hidden together with the radios; left visible, it would push the keys
        // off centre.
        if (DeviceModelRecords::of(d->m_modelKey).hidesPagesAndScenesChoice()) {
            d->m_pagesRadio->hide();
            d->m_scenesRadio->hide();
            d->m_placeholders[0]->hide();
        }
        d->m_mainRow->addStretch();
        d->m_mainRow->addLayout(placeholderColumn);
        d->m_mainRow->addLayout(keyColumn);
        d->m_mainRow->addLayout(radioColumn);
        d->m_mainRow->addStretch();
        d->m_mainRow->setSpacing(4);
        return;
    }
    radioColumn->addStretch(3);
    // In knob mode both side columns hold three rows: here this placeholder and the two slide
    // radios, on the left placeholder 0 and the two mode radios.
    radioColumn->addWidget(d->m_placeholders[1]);
    radioColumn->addWidget(d->m_pagesRadio);
    radioColumn->addWidget(d->m_scenesRadio);
    radioColumn->addStretch(2);
    auto *modeColumn = new QVBoxLayout;
    modeColumn->setSpacing(16);
    modeColumn->setAlignment(Qt::AlignCenter);
    modeColumn->addStretch(3);
    modeColumn->addWidget(d->m_placeholders[0]);
    modeColumn->addWidget(d->m_placeholders[2]);
    modeColumn->addWidget(d->m_knobModeRadio);
    modeColumn->addWidget(d->m_controlBarRadio);
    modeColumn->addStretch(2);
    d->m_mainRow->addStretch();
    d->m_mainRow->addLayout(modeColumn);
    d->m_mainRow->addLayout(arrowColumn(d->m_stripArrows[0]));
    d->m_mainRow->addLayout(keyColumn);
    d->m_mainRow->addLayout(arrowColumn(d->m_stripArrows[1]));
    d->m_mainRow->addLayout(radioColumn);
    d->m_mainRow->addStretch();
    d->m_mainRow->setSpacing(4);
    q->createPirrelProTouchStrip();
}

// Runs at each click on a mode radio and once from build(). Placeholders 0 and 2 take turns in the
// mode column: the first shows in knob mode, the second in control bar mode.
void PirrelViewFamily::applyStripMode(bool controlBar)
{
    d->m_pagesRadio->setVisible(!controlBar);
    d->m_scenesRadio->setVisible(!controlBar);
    d->m_placeholders[0]->setVisible(!controlBar);
    d->m_knobScreen->setVisible(!controlBar);
    d->m_placeholders[2]->setVisible(controlBar);
    for (QPushButton *arrow : d->m_stripArrows)
        arrow->setVisible(controlBar);
    // The first run comes from the click in build(), ahead of createPirrelProTouchStrip(), so a
    // missing widget has to be allowed for.
    if (d->m_touchBarWidget)
        d->m_touchBarWidget->setVisible(controlBar);
    if (controlBar)
        d->m_placeholders[1]->setFixedSize(d->m_knobModeRadio->sizeHint());
    else
        d->m_placeholders[0]->setFixedSize(d->m_scenesRadio->size());
    // The knob keys draw on the small screen only in knob mode; the strip takes it over.
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        // m_labels holds the grid keys too; a knob key is recognised by having the knob screen as
        // its widget's parent.
        if (!key || DeviceViewKeys::widgetOf(key)->parentWidget() != d->m_knobScreen)
            continue;
        // Sending is switched on before the picture is sent, so going back to knob mode redraws
        // each knob at once instead of leaving the strip's content.
        DeviceViewKeys::setSentByRefresh(key, !controlBar);
        if (!controlBar)
            key->sendThisPixmap();
    }
}
