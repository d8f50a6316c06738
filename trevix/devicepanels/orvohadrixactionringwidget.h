#pragma once

#include "devicepanels/orvohadrixparent.h"
#include "keys/kxactioncanvaslabel.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class HadrixActionRingActionCanvasLabel;
class DeviceController;
class MyHLine;
class QPropertyAnimation;
class QPushButton;
class RotaryWidget;

// The action ring of the dial pad: the "Orvo-Hadrix-ActionRing" page, on which the eight
// actions of a ring key's sub-scene are edited, and the on-screen ring panel that opens at
// the cursor (or a fixed point) while the main window is away. Three knob turn events in
// one direction move the highlight one slot; a press of the ring key runs the highlighted
// slot. The page owns the panel: destroying the page closes and deletes it.
class OrvoHadrixActionRingWidget : public OrvoHadrixParent
{
    Q_OBJECT

public:
    static constexpr int kSlotCount = 8;
    static constexpr int kSlotSize = 45;
    // Knob locations of the dial that step the highlight.
    static constexpr int kTurnCounterClockwise = 96;
    static constexpr int kTurnClockwise = 97;
    static constexpr int kKnobKeyLocation = 5;
    static constexpr int kOpenSettleMs = 105;
    static constexpr int kCloseSettleMs = 90;

    OrvoHadrixActionRingWidget(QList<KXActionCanvasLabel *> &viewKeys, KXDeviceDisplayWidget *view,
                               QWidget *parent = nullptr);
    ~OrvoHadrixActionRingWidget() override;

    void updateWidgetsCoordinates();
    void setCurrentDevice() override;
    void setCurrentActionLabel(KXActionCanvasLabel *key);
    void showActionRingWidget();
    void ActionRingShoworCloseAnimation(bool show);
    void LineAnimation(bool on, int index, bool unused = false);
    bool RRotaryWidgetIsShow() const;
    void clickedCanvasLabel();
    void setRingShowPos(const QPoint &point);
    QPoint ringShowPos() const { return m_ringShowPos; }

    QString ringActionId() const { return m_ringActionId; }
    void setRingActionId(const QString &id) { m_ringActionId = id; }
    bool ringMode() const { return m_ringMode; }
    int selectionStep() const { return m_selectionStep; }
    int turnCount() const { return m_turnCount; }
    // (-selectionStep) mod 8, non-negative.
    int highlightedIndex() const;
    KXActionCanvasLabel *selectedSlot() const { return m_selectedSlot; }
    QList<HadrixActionRingActionCanvasLabel *> slotKeys() const { return m_slots; }
    QList<MyHLine *> dots() const { return m_dots; }
    RotaryWidget *rotaryWidget() const { return m_rotaryWidget; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    const QTimer &stepTimer() const { return m_stepTimer; }
    QList<QPoint> homePositions() const { return m_homePositions; }
    // Every animation duration and the settle timer are multiplied by this (tests slow the
    // ring down to watch a step, or speed it up).
    void setTimeScale(double scale);

    static const QColor kDotHidden;
    static const QColor kDotDim;
    static const QColor kDotLit;

signals:
    // The close steps return the dial-pad widget to its dial-pod page.
    void sigShowDialpodPage();

public slots:
    void RotationOfKnob(bool fromDevice, int actionLocation, int keyEvent);
    void closeActionRingWidgetAnimation();
    void closeActionRingWidgetSteps();

private:
    void onStepTimer();
    int scaled(int ms) const;
    bool openOrCloseRunning() const;

    QPoint m_ringShowPos{-1, -1};
    int m_selectionStep = 0;
    int m_turnCount = 0;
    bool m_ringMode = false;
    RotaryWidget *m_rotaryWidget = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QString m_ringActionId;
    QPointer<KXActionCanvasLabel> m_editedRingKey;
    QPointer<KXActionCanvasLabel> m_selectedSlot;
    QList<QPropertyAnimation *> m_dotMoveAnimations;
    QList<QPropertyAnimation *> m_dotColourAnimations;
    QList<QPropertyAnimation *> m_openAnimations;
    QList<QPropertyAnimation *> m_closeAnimations;
    QList<MyHLine *> m_dots;
    QTimer m_stepTimer;
    QList<QPoint> m_homePositions;
    QList<HadrixActionRingActionCanvasLabel *> m_slots;
    double m_timeScale = 1.0;
};
