/*
 * Paints the keypad from two counters, the completed keys and the sweep step. Setters and timer
 * ticks change the state and ask for a repaint, and paintEvent derives the colours from it. Once a
 * sweep has run out, m_sweepDone lets the press hint appear on the next key.
 */
#include "deviceview/elbrinkeypadpreview.h"

#include <QPainter>

namespace {

const QColor &keyGreen()
{
    static const QColor colour(0x10, 0xb9, 0x60);
    return colour;
}

const QColor &keyBlue()
{
    static const QColor colour(0x16, 0x88, 0xf8);
    return colour;
}

} // namespace

ElbrinKeypadPreview::ElbrinKeypadPreview(QWidget *parent)
    : QWidget(parent)
    , m_indicator(QStringLiteral(":/images/elbrin_calibration_press_indicator.png"))
{
    setFixedSize(227, 120);
    m_timer.setInterval(kSweepIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ElbrinKeypadPreview::onSweepTick);
}

void ElbrinKeypadPreview::setCompletedCount(int count)
{
    // Clamping turns -1 into 0 and 20 into 15, so nextKey gives a real key or -1.
    m_completed = qBound(0, count, kKeys);
    update();
}

void ElbrinKeypadPreview::restartSweep()
{
    m_timer.stop();
    m_sweepStep = 0;
    m_sweepDone = false;
    update();
    m_timer.start();
}

void ElbrinKeypadPreview::onSweepTick()
{
    // Ticks 1 to 15 raise the step to 15, and all keys stay lit for one interval. Tick 16, after
    // about 6.4 seconds, ends the sweep and clears the blue.
    if (m_sweepStep > kKeys - 1) {
        m_timer.stop();
        m_sweepStep = 0;
        m_sweepDone = true;
    } else {
        ++m_sweepStep;
    }
    update();
}

QRect ElbrinKeypadPreview::keyRect(int i)
{
    const int row = i / 5;
    const int column = i % 5;
    // Key 7 is in row 1, column 2: x = 30 + 62 = 92 and y = 16 + 31 = 47.
    return QRect(30 + 31 * column, 16 + 31 * row, 24, 24);
}

QRect ElbrinKeypadPreview::hintRect(int i)
{
    const QRect key = keyRect(i);
    const QPoint centre(key.left() + 11, key.top() + 11);
    // For key 7 the centre is 103, 58 and the hint starts at 87, 46, reaching further right and
    // down than left and up.
    return QRect(centre.x() - 16, centre.y() - 12, 42, 42);
}

void ElbrinKeypadPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto pen = [](const QColor &colour) { return QPen(colour, 1, Qt::SolidLine); };

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x29, 0x29, 0x29));
    painter.drawRoundedRect(rect(), 6, 6);

    painter.setPen(pen(QColor(0x64, 0x66, 0x6a)));
    painter.setBrush(QColor(0x24, 0x24, 0x24));
    painter.drawRoundedRect(QRect(20, 9, 169, 102), 9, 9);

    for (int i = 0; i < kKeys; ++i) {
        // Green is tested first, so a completed key keeps its colour during the sweep.
        if (i < m_completed) {
            painter.setPen(pen(keyGreen()));
            painter.setBrush(keyGreen());
        } else if (i < m_sweepStep) {
            painter.setPen(pen(keyBlue()));
            painter.setBrush(keyBlue());
        } else {
            painter.setPen(pen(QColor(0x5e, 0x62, 0x67)));
            painter.setBrush(QColor(0x29, 0x29, 0x29));
        }
        painter.drawRoundedRect(keyRect(i), 3, 3);
    }

    for (int top : {16, 50, 84}) {
        painter.setBrush(QColor(0x29, 0x29, 0x29));
        painter.setPen(pen(QColor(0x68, 0x6b, 0x70)));
        painter.drawEllipse(QRect(196, top, 22, 22));
        painter.setPen(pen(QColor(0x47, 0x4a, 0x4e)));
        painter.drawEllipse(QRect(199, top + 3, 16, 16));
    }

    // Drawn last to lie over the keys; drawsHint rules out a nextKey of -1.
    if (drawsHint() && !m_indicator.isNull())
        painter.drawPixmap(hintRect(nextKey()), m_indicator);
}
