/*
 * Moves eight action slots between an editing page and a floating panel, and lets knob turns
 * choose one of them. Opening reparents the slots to the panel, resets the highlight and starts
 * the slide; m_stepTimer then calls onStepTimer, which lights the chosen slot. Closing slides the
 * slots inward, and the same timer leads to the steps that hide the panel and hand the slots back.
 * m_ringMode is the shared switch: it selects the layout, tells the timer which half to finish and
 * gates the knob, so it must be set before those run.
 */
#include "devicepanels/orvohadrixactionringwidget.h"

#include "devicepanels/hadrixactionringactioncanvaslabel.h"
#include "devicepanels/myhline.h"
#include "devicepanels/rotarywidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"

#include <QCursor>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

#include <cmath>

// An alpha of 1 out of 255 is practically invisible. Dim and lit share the same blue, so fading
// between them changes only the opacity.
const QColor OrvoHadrixActionRingWidget::kDotHidden(0, 0, 0, 1);
const QColor OrvoHadrixActionRingWidget::kDotDim(0, 0, 255, 1);
const QColor OrvoHadrixActionRingWidget::kDotLit(0, 0, 255, 255);

namespace {

constexpr int kDotMoveMs = 150;
constexpr int kDotLightMs = 200;
constexpr int kDotDimMs = 10;
constexpr int kSlotMoveMs = 100;

// Where each slot falls toward the ring's centre, in units of 1.8 slot heights.
constexpr int kToCentre[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

} // namespace

OrvoHadrixActionRingWidget::OrvoHadrixActionRingWidget(QList<KXActionCanvasLabel *> &viewKeys,
                                                       KXDeviceDisplayWidget *view, QWidget *parent)
    : OrvoHadrixParent(viewKeys, QStringLiteral(":/images/HadrixDevices/Hadrix_Action-Ring_device.png"), view, parent)
{
    // The slots bind to the view's own controller (none when the current one is shared from elsewhere).
    DeviceController *controller = view ? view->currentControllerShared().data() : nullptr;
    // Without a controller there are no slots and no panel, which is why later methods test for an
    // empty list or a null panel.
    if (!controller)
        return;
    const QString ringModel = QStringLiteral("Orvo-Hadrix-ActionRing");
    for (int i = 0; i < kSlotCount; ++i) {
        auto *slot = new HadrixActionRingActionCanvasLabel(controller, this);
        slot->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
        // Slots 0 to 7 take device locations 7 to 14.
        slot->setLocation(Utilities::mapToDeviceLocation(ringModel, 7 + i));
        slot->setFixedSize(kSlotSize, kSlotSize);
        slot->installEventFilter(view);
        slot->setController(QStringLiteral("Keypad"));
        m_viewKeys.append(slot);
        m_keys.append(slot);
        slot->setIsRingSlot(true);
        // The index in m_slots is the ring position. The dot and animation lists filled below use
        // the same index, so all must be appended in this order.
        m_slots.append(slot);
    }
    hide();

    // Having no parent makes the panel a window of its own, able to show while the page is hidden;
    // the destructor therefore has to delete it.
    m_rotaryWidget = new RotaryWidget(nullptr);
    m_cancelButton = new QPushButton(m_rotaryWidget);
    m_cancelButton->setFixedSize(30, 30);
    m_cancelButton->setIcon(QIcon(QStringLiteral(":/images/HadrixDevices/Cancel_black.png")));
    m_cancelButton->setIconSize(QSize(25, 25));
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton {   border-radius: %1px;   border: none;}QPushButton:hover "
                                                 "{   background-color: #2980b9;}")
                                      .arg(m_cancelButton->width() / 2));
    m_cancelButton->move(m_rotaryWidget->width() / 2 - m_cancelButton->width() / 2,
                         m_rotaryWidget->height() / 2 - m_cancelButton->height() / 2);
    connect(m_rotaryWidget, &RotaryWidget::sigStatus, this, [this](bool isClose) {
        if (isClose)
            closeActionRingWidgetAnimation();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &OrvoHadrixActionRingWidget::closeActionRingWidgetAnimation);

    for (HadrixActionRingActionCanvasLabel *slot : std::as_const(m_slots)) {
        auto *dot = new MyHLine(m_rotaryWidget);
        m_dots.append(dot);
        // Each animation is a child of what it moves, so it goes with it.
        auto *move = new QPropertyAnimation(dot, "geometry", dot);
        move->setDuration(kDotMoveMs);
        m_dotMoveAnimations.append(move);
        auto *colour = new QPropertyAnimation(dot, "backgroundColor", dot);
        colour->setDuration(kDotLightMs);
        connect(colour, &QVariantAnimation::valueChanged, dot, &MyHLine::AnimationsetBackgroundColor);
        m_dotColourAnimations.append(colour);
        auto *open = new QPropertyAnimation(slot, "geometry", slot);
        open->setDuration(kSlotMoveMs);
        m_openAnimations.append(open);
        auto *close = new QPropertyAnimation(slot, "geometry", slot);
        close->setDuration(kSlotMoveMs);
        m_closeAnimations.append(close);
    }
    // m_ringMode is still false, so this lays the slots out on the page and leaves the home
    // positions unrecorded.
    updateWidgetsCoordinates();
    m_stepTimer.setSingleShot(false);
    connect(&m_stepTimer, &QTimer::timeout, this, &OrvoHadrixActionRingWidget::onStepTimer);
}

OrvoHadrixActionRingWidget::~OrvoHadrixActionRingWidget()
{
    m_stepTimer.stop();
    // The panel has no parent: it goes with the page, and with it the slots that sit on it
    // while the ring is open (they would die with the page anyway), so no slot of a gone
    // device stays on the screen.
    delete m_rotaryWidget;
    m_rotaryWidget = nullptr;
}

int OrvoHadrixActionRingWidget::scaled(int ms) const
{
    // Never below 1 ms: 10 ms at scale 0.01 rounds to 0 and is raised to 1.
    return qMax(1, int(std::lround(ms * m_timeScale)));
}

// A scale of zero or less falls back to 1.0. The dot colour durations and the settle timer are
// absent here because they are scaled afresh each time they start.
void OrvoHadrixActionRingWidget::setTimeScale(double scale)
{
    m_timeScale = scale > 0 ? scale : 1.0;
    for (QPropertyAnimation *a : std::as_const(m_dotMoveAnimations))
        a->setDuration(scaled(kDotMoveMs));
    for (QPropertyAnimation *a : std::as_const(m_openAnimations))
        a->setDuration(scaled(kSlotMoveMs));
    for (QPropertyAnimation *a : std::as_const(m_closeAnimations))
        a->setDuration(scaled(kSlotMoveMs));
    for (HadrixActionRingActionCanvasLabel *slot : std::as_const(m_slots)) {
        slot->restoreAnimation()->setDuration(scaled(100));
        slot->clickAnimation()->setDuration(scaled(200));
    }
}

int OrvoHadrixActionRingWidget::highlightedIndex() const
{
    // The remainder of a negative number is negative in C++, hence the added 8: step 1 gives -1,
    // then 7, while step -3 gives 3. Slots are numbered counter-clockwise from the top, so a
    // rising step moves the highlight clockwise.
    return ((-m_selectionStep) % kSlotCount + kSlotCount) % kSlotCount;
}

// Places the slots over the background picture on the page, or in a circle on the panel when
// m_ringMode is set. Many positions derive from slots placed earlier, so the order of the place
// calls matters and is not numerical.
void OrvoHadrixActionRingWidget::updateWidgetsCoordinates()
{
    if (m_slots.isEmpty())
        return;
    const QSize s = m_slots.first()->size();
    QPoint at[kSlotCount];
    const auto place = [this, &at, s](int i, int x, int y) {
        at[i] = QPoint(x, y);
        m_slots.at(i)->move(x, y);
        // Centres a 4 by 4 dot below the slot: a 45 wide slot at x 100 puts it at 100 + 22 - 2 =
        // 120.
        if (m_ringMode)
            m_dots.at(i)->setGeometry(x + s.width() / 2 - 2, y + s.height() + 4, 4, 4);
    };
    if (!m_ringMode) {
        const QRect p = m_background->geometry();
        place(0, p.x() + p.width() / 2 - s.width() / 2 - 1, p.y() + 17);
        place(2, p.x() + 13, p.y() + p.height() / 2 - s.height() / 2);
        place(1, at[2].x() + s.width() - 5, at[0].y() + s.height() - 5);
        place(4, at[0].x(), p.y() + p.height() - s.height() - 17);
        place(3, at[1].x(), at[4].y() - s.height() + 5);
        place(6, p.x() + p.width() - s.width() - 17, at[2].y());
        place(5, at[6].x() - s.width() + 3, at[3].y());
        place(7, at[5].x(), at[1].y() - 1);
        return;
    }
    const int rw = m_rotaryWidget->width();
    // With 45 pixel slots the tops are at 15, 37, 104, 173 and 195 for slots 0 to 4, and slots 1
    // and 2 lie 67 and 89 to the left of slot 0. Slots 5 to 7 mirror them on the right.
    place(0, rw / 2 - s.width() / 2, s.height() / 3);
    place(1, at[0].x() - s.width() - s.width() / 2, at[0].y() + s.height() / 2);
    place(2, at[1].x() - s.width() / 2, at[1].y() + s.height() + s.height() / 2);
    place(4, at[0].x(), at[0].y() + 4 * s.height());
    place(3, at[1].x(), at[4].y() - s.height() / 2);
    place(5, at[0].x() + s.width() + s.width() / 2, at[3].y());
    place(6, at[5].x() + s.width() / 2, at[2].y());
    place(7, at[0].x() + s.width() + s.width() / 2, at[0].y() + s.height() / 2);
    // Recorded at the first ring layout only, then used as the resting places of the slides.
    if (m_homePositions.isEmpty()) {
        for (const QPoint &point : at)
            m_homePositions.append(point);
    }
}

void OrvoHadrixActionRingWidget::setCurrentDevice()
{
}

void OrvoHadrixActionRingWidget::setCurrentActionLabel(KXActionCanvasLabel *key)
{
    // Held in a QPointer, so it turns null if the key is deleted.
    m_editedRingKey = key;
}

bool OrvoHadrixActionRingWidget::openOrCloseRunning() const
{
    // Checking the first animation of each list is enough, because all eight start together with
    // the same duration.
    return (!m_closeAnimations.isEmpty() && m_closeAnimations.first()->state() == QAbstractAnimation::Running)
           || (!m_openAnimations.isEmpty() && m_openAnimations.first()->state() == QAbstractAnimation::Running);
}

void OrvoHadrixActionRingWidget::showActionRingWidget()
{
    if (!m_rotaryWidget || openOrCloseRunning())
        return;
    for (int i = 0; i < m_slots.size(); ++i) {
        HadrixActionRingActionCanvasLabel *slot = m_slots.at(i);
        // setParent hides a widget, so each slot needs the show call at the end of this loop.
        slot->setParent(m_rotaryWidget);
        slot->setIsActionRingMode(true);
        slot->changeStyles(false);
        slot->liftSizeLimits();
        // At the first opening the list is still empty and the slot's own position serves; the
        // layout call below fills the list before the slide starts.
        const QPoint home = i < m_homePositions.size() ? m_homePositions.at(i) : slot->homePos();
        slot->setGeometry(QRect(home, QSize(kSlotSize, kSlotSize)));
        slot->show();
    }
    m_rotaryWidget->show();
    // (-1, -1) means that no fixed point is set, so the panel centres on the cursor.
    const QPoint centre = m_ringShowPos == QPoint(-1, -1) ? QCursor::pos() : m_ringShowPos;
    m_rotaryWidget->move(centre - QPoint(m_rotaryWidget->width() / 2, m_rotaryWidget->height() / 2));
    // Must come before the layout call, which would otherwise use the page coordinates.
    m_ringMode = true;
    updateWidgetsCoordinates();
    // m_selectionStep still holds the last opening's choice, so its highlight is cleared before
    // the step returns to 0.
    const int previous = highlightedIndex();
    m_slots.at(previous)->changeStyles(false);
    m_dots.at(previous)->AnimationsetBackgroundColor(kDotHidden);
    m_selectionStep = 0;
    m_slots.at(0)->changeStyles(true);
    // A press while the ring opens runs the slot that is highlighted, not one of the
    // previous opening.
    m_selectedSlot = m_slots.at(0);
    if (KXActionCanvasLabel *knob = RActionCanvasLabelForActionList(kKnobKeyLocation))
        knob->setKnobLabelisMask(true);
    ActionRingShoworCloseAnimation(true);
}

void OrvoHadrixActionRingWidget::ActionRingShoworCloseAnimation(bool show)
{
    if (m_slots.isEmpty())
        return;
    const QSize first = m_slots.first()->size();
    // For 45 pixel slots d is 81: slot 0 falls 81 down, slot 1 81 right and 81 down. The offset is
    // added to the slot's current position, so on opening the slots must already be at home.
    const double d = 1.8 * first.height();
    for (int i = 0; i < m_slots.size(); ++i) {
        HadrixActionRingActionCanvasLabel *slot = m_slots.at(i);
        const QPoint fallen(int(std::trunc(slot->x() + kToCentre[i][0] * d)), int(std::trunc(slot->y() + kToCentre[i][1] * d)));
        QPropertyAnimation *animation = show ? m_openAnimations.at(i) : m_closeAnimations.at(i);
        animation->stop();
        if (show) {
            const QPoint home = i < m_homePositions.size() ? m_homePositions.at(i) : slot->homePos();
            animation->setStartValue(QRect(fallen, first));
            animation->setEndValue(QRect(home, first));
        } else {
            animation->setStartValue(slot->geometry());
            animation->setEndValue(QRect(fallen, first));
        }
        animation->start();
    }
    // On opening, the timer waits slightly longer than the slide, 105 ms against 100. Starting it
    // again replaces any pending timeout.
    m_stepTimer.start(scaled(show ? kOpenSettleMs : kCloseSettleMs));
}

void OrvoHadrixActionRingWidget::onStepTimer()
{
    // The timer repeats, so it is stopped here to act once per start.
    m_stepTimer.stop();
    // closeActionRingWidgetAnimation cleared the flag before starting the timer, so this timeout
    // finishes a close.
    if (!m_ringMode) {
        closeActionRingWidgetSteps();
        return;
    }
    // Puts slots and dots at their exact resting places, since LineAnimation takes its geometry
    // from them.
    updateWidgetsCoordinates();
    const int index = highlightedIndex();
    m_slots.at(index)->clickedAnimation();
    m_selectedSlot = m_slots.at(index);
    LineAnimation(true, index);
}

void OrvoHadrixActionRingWidget::LineAnimation(bool on, int index, bool)
{
    if (index < 0 || index >= m_slots.size())
        return;
    const QRect slot = m_slots.at(index)->geometry();
    MyHLine *dot = m_dots.at(index);
    QPropertyAnimation *move = m_dotMoveAnimations.at(index);
    move->stop();
    // Starts from the dot's present shape, so a run that interrupts another does not jump. The
    // target is the slot's full width when lit and 4 pixels, drawn as a round dot, when not.
    move->setStartValue(dot->geometry());
    if (on)
        move->setEndValue(QRect(slot.x(), slot.y() + slot.height() + 8, slot.width(), dot->height()));
    else
        move->setEndValue(QRect(slot.x() + slot.width() / 2 - 2, slot.y() + slot.height() + 8, 4, dot->height()));
    move->start();
    QPropertyAnimation *colour = m_dotColourAnimations.at(index);
    colour->stop();
    colour->setStartValue(on ? kDotDim : kDotLit);
    colour->setEndValue(on ? kDotLit : kDotDim);
    // Set on each run because lighting takes 200 ms and dimming 10, both on the same animation
    // object.
    colour->setDuration(scaled(on ? kDotLightMs : kDotDimMs));
    colour->start();
}

bool OrvoHadrixActionRingWidget::RRotaryWidgetIsShow() const
{
    return m_rotaryWidget && m_rotaryWidget->isVisible();
}

void OrvoHadrixActionRingWidget::clickedCanvasLabel()
{
    // Null until the ring first opens. The choice outlives a close and m_ringMode is not tested,
    // so the caller decides whether a press belongs to the ring.
    if (m_selectedSlot)
        m_selectedSlot->performAction(true, true, 50, QString(), -1);
}

void OrvoHadrixActionRingWidget::closeActionRingWidgetAnimation()
{
    // A request made while the slots are still sliding is dropped, not queued.
    if (!m_rotaryWidget || openOrCloseRunning())
        return;
    LineAnimation(false, highlightedIndex());
    // Cleared before the slide starts, so knob turns are refused during it and the timeout takes
    // the closing branch.
    m_ringMode = false;
    ActionRingShoworCloseAnimation(false);
}

void OrvoHadrixActionRingWidget::closeActionRingWidgetSteps()
{
    // Repeated here because this slot is public and can be called without the animation; the
    // layout call below depends on it.
    m_ringMode = false;
    if (m_rotaryWidget)
        m_rotaryWidget->hide();
    emit sigShowDialpodPage();
    for (int i = 0; i < m_slots.size(); ++i) {
        HadrixActionRingActionCanvasLabel *slot = m_slots.at(i);
        if (slot->parentWidget() != this)
            slot->setParent(this);
        slot->setIsActionRingMode(false);
        slot->changeStyles(false);
        slot->setFixedSize(kSlotSize, kSlotSize);
        // The close timer runs 90 ms but the slide 100, so the animation can still be active and
        // would overwrite the page layout set below.
        m_closeAnimations.at(i)->stop();
        slot->show();
    }
    updateWidgetsCoordinates();
    m_ringActionId.clear();
    if (KXActionCanvasLabel *knob = RActionCanvasLabelForActionList(kKnobKeyLocation))
        knob->setKnobLabelisMask(false);
}

void OrvoHadrixActionRingWidget::setRingShowPos(const QPoint &point)
{
    m_ringShowPos = point;
}

// Acts only on turns reported by the device while the ring is open. Changing direction restarts
// the count: two clockwise events and one counter-clockwise give 1, 2, -1, and two more
// counter-clockwise events are then needed for a step.
void OrvoHadrixActionRingWidget::RotationOfKnob(bool fromDevice, int actionLocation, int)
{
    if ((actionLocation != kTurnCounterClockwise && actionLocation != kTurnClockwise) || !fromDevice || !m_ringMode)
        return;
    if (actionLocation == kTurnClockwise)
        m_turnCount = m_turnCount < 0 ? 1 : m_turnCount + 1;
    else
        m_turnCount = m_turnCount > 0 ? -1 : m_turnCount - 1;
    if (m_turnCount % 3 != 0)
        return;
    // The old slot is found and released before m_selectionStep changes, since the index is
    // computed from it.
    const int oldIndex = highlightedIndex();
    HadrixActionRingActionCanvasLabel *old = m_slots.at(oldIndex);
    old->changeStyles(false);
    static_cast<DeviceViewSceneKey &>(*old).changeToReleaseStyles();
    old->ChangeAnimation(false, false);
    LineAnimation(false, oldIndex);
    m_selectionStep += m_turnCount > 0 ? 1 : -1;
    const int newIndex = highlightedIndex();
    HadrixActionRingActionCanvasLabel *slot = m_slots.at(newIndex);
    slot->changeStyles(true);
    slot->changeToClickStyles();
    // Set before the animations run, so a press during them already performs the new slot.
    m_selectedSlot = slot;
    slot->liftSizeLimits();
    slot->clickedAnimation();
    LineAnimation(true, newIndex);
    // Cleared only now, because its sign chose the direction above.
    m_turnCount = 0;
    // Keeps the step between -7 and 7 without changing the highlighted index: 8 becomes 0, and
    // both give slot 0.
    m_selectionStep = m_selectionStep % kSlotCount;
}
