// KXDeviceDisplayWidget: the Pirrel family layout (keys, knob screen, slide switch) and the
// Pirrel Pro strip controls and light swatches.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/keyslicegaps.h"
#include "deviceview/kxlightknolabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

// The key is decoded as Latin-1, so it must hold plain ASCII; the fallback is a QString and may
// hold other scripts, as the Chinese texts below do.
QString translated(const char *key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), fallback);
}

// The stretches split the spare height 7 to 4, so the arrow sits below the middle: of 110 spare
// pixels, 70 go above it and 40 below.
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
// goes to that knob's key, as if dropped on the segment.
class KnobCircleDropRelay : public QObject
{
public:
    // The relay is a child of the circle and is deleted with it, so the caller keeps no pointer.
    // Without a circle or a key nothing is installed, which also covers the null that
    // knobKeys.value() returns for a position past its end.
    static void install(QWidget *circle, KXActionCanvasLabel *knobKey)
    {
        if (!circle || !knobKey)
            return;
        // Qt delivers drag and drop events only to widgets that accept drops; without this the
        // filter would see none.
        circle->setAcceptDrops(true);
        circle->installEventFilter(new KnobCircleDropRelay(circle, knobKey));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The key can be deleted before the circle; the QPointer is then null and events take
        // their normal way.
        if (!m_key)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (m_key->acceptsActionListPayload(drag->mimeData(), event->type() == QEvent::DragEnter)) {
                // accept() keeps the action set here, whereas acceptProposedAction() would put
                // back the one the drag source proposed.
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
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    KnobCircleDropRelay(QObject *parent, KXActionCanvasLabel *key) : QObject(parent), m_key(key) {}
    // The relay does not own the key: the key belongs to the knob screen, the relay to the circle.
    QPointer<KXActionCanvasLabel> m_key;
};

} // namespace

// Creates the widgets first, then arranges them in columns of m_mainRow. The Pro model adds
// arrows, mode radios, light swatches and the touch strip; the other models leave through the
// early return with a simpler row.
void KXDeviceDisplayWidget::buildPirrelLayout()
{
    const bool pro = DeviceDatasheet::getOriginType(m_modelKey) == OriginPirrelPro;
    // Keys are numbered row by row: row 1, column 2 gives 1 * 5 + 2 = 7, and the ten keys take 0
    // to 9.
    QGridLayout *grid = createKeyGrid(2, 5, 16, QSize(64, 64), this,
                                      [](int row, int column) { return row * 5 + column; });
    // Reaches the grid's keys as the last ten of m_labels, so it has to run before the knob keys
    // are created and join that list.
    for (int i = m_labels.size() - 10; i < m_labels.size(); ++i)
        KeySliceGaps::setBackgroundGap(m_labels[i], 16);

    m_knobScreen = framedWidget(QSize(405, 68));
    m_knobScreen->setContentsMargins(0, 0, 0, 0);
    auto *knobs = new QHBoxLayout(m_knobScreen);
    knobs->setAlignment(Qt::AlignCenter);
    knobs->setContentsMargins(0, 0, 0, 0);
    knobs->setSpacing(0);
    QList<KXActionCanvasLabel *> knobKeys;
    // The knob keys continue the numbering after the grid's 0 to 9. Their order in knobKeys is the
    // position used for the circles below, so the circle at position 2 belongs to key 12.
    for (int index = 10; index <= 13; ++index) {
        KXActionCanvasLabel *key = createKey(index, m_knobScreen, QSize(100, 64), QStringLiteral("Knob"));
        KeySliceGaps::setKnobBackgroundGap(key, 0);
        knobs->addWidget(key);
        knobKeys.append(key);
    }

    auto *slideGroup = new QButtonGroup(this);
    m_pagesRadio = new QRadioButton(translated("SlideSwitchPages", QStringLiteral("滑动切换页面")), this);
    m_scenesRadio = new QRadioButton(translated("SlideSwitchScenes", QStringLiteral("滑动切换场景")), this);
    for (int i = 0; i < 3; ++i)
        m_placeholders[i] = new QPushButton(QString(), this);
    QSizePolicy keepSize = m_placeholders[1]->sizePolicy();
    keepSize.setRetainSizeWhenHidden(true);
    m_placeholders[1]->setSizePolicy(keepSize);
    // At least 150 x 16, and as wide as the longer text needs ("Swipe to switch scenes").
    const QSize slideSize(qMax(150, qMax(m_pagesRadio->sizeHint().width(), m_scenesRadio->sizeHint().width())),
                          qMax(16, m_scenesRadio->sizeHint().height()));
    m_pagesRadio->setFixedSize(slideSize);
    m_scenesRadio->setFixedSize(slideSize);
    m_placeholders[0]->setFixedSize(slideSize);
    m_placeholders[0]->setMinimumSize(slideSize);
    // The ids are the values stored as the slide switch mode: 1 for pages, 0 for scenes.
    slideGroup->addButton(m_pagesRadio, 1);
    slideGroup->addButton(m_scenesRadio, 0);
    // idClicked follows a click but not setChecked(), so restoring the stored mode below does not
    // write it back.
    connect(slideGroup, &QButtonGroup::idClicked, this,
            [this](int id) { Utilities::setSlideSwitchMode(id, m_serialNumber); });
    (Utilities::getSlideSwitchMode(m_serialNumber) == 0 ? m_scenesRadio : m_pagesRadio)->setChecked(true);

    if (pro) {
        m_stripArrows[0] = new QPushButton(this); // left
        m_stripArrows[1] = new QPushButton(this); // right
        m_stripArrows[0]->setIcon(QIcon(QStringLiteral(":/images/left_an.png")));
        m_stripArrows[1]->setIcon(QIcon(QStringLiteral(":/images/right_an.png")));
        for (QPushButton *arrow : m_stripArrows) {
            arrow->setIconSize(QSize(24, 24));
            arrow->setFixedSize(24, 24);
        }
        // The scroller is tested at click time, as the strip is created only at the end of
        // buildPirrelLayout(). The two arrows pass the same step with opposite signs.
        connect(m_stripArrows[1], &QPushButton::clicked, this, [this] {
            if (m_stripScroller)
                m_stripScroller(-152);
        });
        connect(m_stripArrows[0], &QPushButton::clicked, this, [this] {
            if (m_stripScroller)
                m_stripScroller(152);
        });
        m_knobModeRadio = new QRadioButton(translated("KnobMode", QStringLiteral("旋钮模式")), this);
        m_controlBarRadio = new QRadioButton(translated("Control Bar Mode", QStringLiteral("Control Bar Mode")), this);
        m_knobModeRadio->setChecked(true);
        m_placeholders[1]->setFixedSize(m_controlBarRadio->sizeHint());
        m_placeholders[1]->setMinimumSize(m_controlBarRadio->sizeHint());
        m_stripModeGroup = new QButtonGroup(this);
        m_stripModeGroup->addButton(m_knobModeRadio, 0);
        m_stripModeGroup->addButton(m_controlBarRadio, 1);
        // A click stores the mode first and then switches the widgets; applyPirrelStripMode()
        // itself stores nothing.
        connect(m_stripModeGroup, &QButtonGroup::idClicked, this, [this](int id) {
            Utilities::setTouchBarMode(m_modelKey, m_serialNumber, id != 0);
            applyPirrelStripMode(id != 0);
        });
        const bool controlBar = Utilities::isTouchBarMode(m_modelKey, m_serialNumber);
        QRadioButton *initial = controlBar ? m_controlBarRadio : m_knobModeRadio;
        initial->setChecked(true);
        // setChecked() alone would not emit idClicked. The click runs the handler connected above,
        // which gives the widgets their first visibility and stores the same mode again. The knob
        // screen, slide radios and placeholders must therefore exist by now.
        initial->click();
        m_knobModeRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
        m_controlBarRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
    }
    m_pagesRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));
    m_scenesRadio->setStyleSheet(QStringLiteral(" color: lightgray;"));

    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 0, 0);
    knobRow->setSpacing(32);
    for (int position = 0; position < 4; ++position) {
        if (!pro) {
            QWidget *circle = knobBackdrop(QSize(64, 64), disc(nullptr));
            KnobCircleDropRelay::install(circle, knobKeys.value(position));
            knobRow->addWidget(circle);
            continue;
        }
        auto *swatch = new KXLightKnoLabel(m_device.data(), this);
        swatch->setDeviceUUID(m_modelKey);
        swatch->setSerialNumber(m_serialNumber);
        swatch->setLoaction(position);
        swatch->setFixedSize(64, 64);
        auto *inner = new QHBoxLayout(swatch);
        inner->setAlignment(Qt::AlignCenter);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(disc(swatch));
        m_lightSwatches.append(swatch);
        KnobCircleDropRelay::install(swatch, knobKeys.value(position));
        // One swatch can colour the whole row, itself included. The list is read when the signal
        // arrives, so swatches appended after this connection take part too.
        connect(swatch, &KXLightKnoLabel::sigSetAllColor, this, [this](const QColor &colour) {
            for (KXLightKnoLabel *each : std::as_const(m_lightSwatches))
                each->setLightColor(colour);
        });
        knobRow->addWidget(swatch);
    }
    if (pro) {
        QList<QObject *> swatches;
        for (KXLightKnoLabel *swatch : std::as_const(m_lightSwatches))
            swatches.append(swatch);
        setLightKnobLabels(swatches);
    }

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(16);
    keyColumn->setAlignment(Qt::AlignCenter);
    keyColumn->addStretch();
    keyColumn->addLayout(grid);
    keyColumn->addWidget(m_knobScreen);
    keyColumn->addStretch();
    keyColumn->addLayout(knobRow);

    auto *radioColumn = new QVBoxLayout;
    radioColumn->setSpacing(16);
    radioColumn->setAlignment(Qt::AlignCenter);
    if (!pro) {
        radioColumn->addStretch(4);
        radioColumn->addWidget(m_pagesRadio);
        radioColumn->addWidget(m_scenesRadio);
        radioColumn->addStretch(2);
        auto *placeholderColumn = new QVBoxLayout;
        placeholderColumn->addStretch(3);
        // The empty button is as wide as the radios on the other side, which keeps the keys in the
        // middle of the row.
        placeholderColumn->addWidget(m_placeholders[0]);
        placeholderColumn->addStretch(2);
        // This model shows no slide radios. The placeholder on the other side goes with them, so
        // the keys stay centred.
        if (m_modelKey == QLatin1String(ModelKeys::VENTIKPRO)) {
            m_pagesRadio->hide();
            m_scenesRadio->hide();
            m_placeholders[0]->hide();
        }
        m_mainRow->addStretch();
        m_mainRow->addLayout(placeholderColumn);
        m_mainRow->addLayout(keyColumn);
        m_mainRow->addLayout(radioColumn);
        m_mainRow->addStretch();
        m_mainRow->setSpacing(4);
        return;
    }
    // From here on the mode radios and arrows are used, which exist only on the Pro model.
    radioColumn->addStretch(3);
    radioColumn->addWidget(m_placeholders[1]);
    radioColumn->addWidget(m_pagesRadio);
    radioColumn->addWidget(m_scenesRadio);
    radioColumn->addStretch(2);
    auto *modeColumn = new QVBoxLayout;
    modeColumn->setSpacing(16);
    modeColumn->setAlignment(Qt::AlignCenter);
    modeColumn->addStretch(3);
    modeColumn->addWidget(m_placeholders[0]);
    modeColumn->addWidget(m_placeholders[2]);
    modeColumn->addWidget(m_knobModeRadio);
    modeColumn->addWidget(m_controlBarRadio);
    modeColumn->addStretch(2);
    m_mainRow->addStretch();
    m_mainRow->addLayout(modeColumn);
    m_mainRow->addLayout(arrowColumn(m_stripArrows[0]));
    m_mainRow->addLayout(keyColumn);
    m_mainRow->addLayout(arrowColumn(m_stripArrows[1]));
    m_mainRow->addLayout(radioColumn);
    m_mainRow->addStretch();
    m_mainRow->setSpacing(4);
    createPirrelProTouchStrip();
}

// Pro only: the arrows and mode radios it touches are not created for the other models. Knob mode
// shows the knob screen and slide radios; control bar mode shows the strip and arrows in their
// place.
void KXDeviceDisplayWidget::applyPirrelStripMode(bool controlBar)
{
    m_pagesRadio->setVisible(!controlBar);
    m_scenesRadio->setVisible(!controlBar);
    m_placeholders[0]->setVisible(!controlBar);
    m_knobScreen->setVisible(!controlBar);
    m_placeholders[2]->setVisible(controlBar);
    for (QPushButton *arrow : m_stripArrows)
        arrow->setVisible(controlBar);
    // The first call comes from the click in buildPirrelLayout(), before
    // createPirrelProTouchStrip() has run, so the strip can still be missing.
    if (m_touchBarWidget)
        m_touchBarWidget->setVisible(controlBar);
    if (controlBar)
        m_placeholders[1]->setFixedSize(m_knobModeRadio->sizeHint());
    else
        m_placeholders[0]->setFixedSize(m_scenesRadio->size());
    // The knob keys draw on the small screen only in knob mode; the strip takes it over.
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        // Knob keys are told apart by their parent, the knob screen; the grid's keys fail this
        // test and keep their sending state.
        if (!key || key->parentWidget() != m_knobScreen)
            continue;
        // The state is set before sendThisPixmap(), so that sending is already allowed when the
        // key is asked to show its picture again.
        key->setSendImageState(controlBar ? KXActionCanvasLabel::DoNotSendImage : KXActionCanvasLabel::SendImage);
        if (!controlBar)
            key->sendThisPixmap();
    }
}
