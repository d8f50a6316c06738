#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A small picture of a Grelp pad (15 keys, 3 dials) for its calibration: the calibrated keys
// green, the next key with a press hint; at the start the keys light up blue one after the
// other, one every 400 ms.
class ElbrinKeypadPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kKeys = 15;
    static constexpr int kSweepIntervalMs = 400;

    explicit ElbrinKeypadPreview(QWidget *parent = nullptr);

    void setCompletedCount(int count);
    int completedCount() const { return m_completed; }
    int sweepStep() const { return m_sweepStep; }
    bool sweepDone() const { return m_sweepDone; }
    QTimer *sweepTimer() { return &m_timer; }
    // Starts the sweep from the first key again.
    void restartSweep();
    // The next key to press (its number), -1 once all are done.
    int nextKey() const { return m_completed < kKeys ? m_completed : -1; }
    // Where key i is drawn.
    static QRect keyRect(int i);
    // Where the press hint is drawn over key i.
    static QRect hintRect(int i);
    bool drawsHint() const { return m_sweepDone && nextKey() >= 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onSweepTick();

    int m_completed = 0;
    int m_sweepStep = 0;
    bool m_sweepDone = false;
    QTimer m_timer;
    QPixmap m_indicator;
};
