/*
 * Paints the control panel as one static picture of its public fields, with no input handling or
 * stored state of its own. A paint first scales the painter, then draws the frame, measures the
 * header texts so that headerRow can place them, and draws three tiles and a footer. Tiles and
 * header are laid out in the unscaled coordinates, so positions are plain numbers whatever the
 * widget's size. Changing a field does not repaint by itself: whoever sets volume, brightness,
 * vibration or muted must also call update().
 */
#include "screendevices/jorsk/jorskpulldownpanel.h"

#include "common/languageutilities.h"

#include <QPainter>

namespace {

// Changes only size and weight and keeps the painter's family. The weight is set on each call, so
// a call without one also ends an earlier bold.
void usePointFont(QPainter &painter, int pointSize, int weight = 400)
{
    QFont font = painter.font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    painter.setFont(font);
}

// Lays out one tile relative to r. The value is a percentage and is not clamped here, so it must
// be 0 to 100 for the bar and its knob to stay on the track. An empty button text leaves the
// button out.
void drawTile(QPainter &painter, const QRectF &r, const QString &icon, const QString &title, const QString &subtitle,
              int value, const QString &button)
{
    painter.setPen(QPen(QColor(255, 255, 255, 48), 1.5));
    painter.setBrush(QColor(77, 105, 108, 184));
    painter.drawRoundedRect(r, 22, 22);
    usePointFont(painter, 15);
    painter.setPen(QColor(228, 235, 228));
    painter.drawText(QRectF(r.x() + 24, r.y() + 25, 30, 28), Qt::AlignCenter, icon);
    painter.drawText(QRectF(r.x() + 58, r.y() + 25, r.width() - 150, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
    usePointFont(painter, 18);
    painter.drawText(QRectF(r.x() + r.width() - 104, r.y() + 23, 78, 31), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1%").arg(value));
    const QRectF track(r.x() + 30, r.y() + 89, r.width() - 60, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(159, 182, 180, 108));
    painter.drawRoundedRect(track, 7, 7);
    // The fill is the value's share of the track: in a tile 390 wide the track is 330, so 50 gives
    // 165 and the knob sits at its middle.
    const QRectF fill(track.x(), track.y(), value * (r.width() - 60) / 100.0, track.height());
    painter.setBrush(QColor(246, 216, 172));
    painter.drawRoundedRect(fill, 7, 7);
    painter.setBrush(QColor(239, 233, 218));
    painter.drawEllipse(QPointF(fill.right(), track.center().y()), 12, 12);
    usePointFont(painter, 11);
    painter.setPen(QColor(202, 214, 208));
    painter.drawText(QRectF(r.x() + 30, r.y() + 145, r.width() - 160, 28), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    if (button.isEmpty())
        return;
    const QRectF box(r.x() + r.width() - 105, r.y() + 142, 76, 32);
    painter.setPen(QPen(QColor(255, 255, 255, 35), 1));
    painter.setBrush(QColor(35, 63, 67, 120));
    painter.drawRoundedRect(box, 16, 16);
    painter.setPen(QColor(228, 235, 228));
    painter.drawText(box, Qt::AlignCenter, button);
}

} // namespace

// Works from font metrics alone and draws nothing, so the layout can be computed without a widget.
// The fonts must be the ones the texts are later drawn with, or the widths will not match.
JorskPullDownPanel::HeaderRow JorskPullDownPanel::headerRow(const QFontMetricsF &titleFont, const QFontMetricsF &textFont,
                                                            const QString &title, const QString &tagline, const QString &note)
{
    // Each text as wide as it is drawn (the Chinese title fits the 210 of the first design;
    // "Control center" and longer languages do not), with a gap between them.
    constexpr qreal kGap = 28;
    HeaderRow row;
    row.title = QRectF(120, 28, qMin<qreal>(700, titleFont.horizontalAdvance(title) + 2), 34);
    const qreal noteWidth = qMax<qreal>(250, textFont.horizontalAdvance(note) + 2);
    row.note = QRectF(1760 - noteWidth, 30, noteWidth, 30);
    // A title 210 wide ends at 120 + 212 = 332, so the tagline starts at 360. With the note at its
    // least width of 250 it starts at 1510, which leaves the tagline 1510 - 28 - 360 = 1122.
    const qreal taglineLeft = qMax<qreal>(300, row.title.right() + kGap);
    const qreal taglineWidth = qMax<qreal>(0, row.note.left() - kGap - taglineLeft);
    row.tagline = QRectF(taglineLeft, 30, taglineWidth, 30);
    row.shownTagline = textFont.elidedText(tagline, Qt::ElideRight, taglineWidth);
    return row;
}

void JorskPullDownPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The two axes scale separately, so a widget of other proportions than 1884 x 420 stretches
    // the picture instead of cropping it.
    painter.scale(width() / 1884.0, height() / 420.0);
    painter.setPen(QPen(QColor(255, 255, 255, 55), 2));
    painter.setBrush(QColor(35, 62, 68, 230));
    painter.drawRoundedRect(QRectF(1, 1, 1882, 418), 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(232, 237, 231, 170));
    painter.drawRoundedRect(QRectF(906, 9, 72, 7), 3.5, 3.5);
    usePointFont(painter, 20, 700);
    // Measured for this paint device, since a point size turns into pixels by the device's
    // resolution.
    const QFontMetricsF titleFont(painter.font(), painter.device());
    usePointFont(painter, 12);
    const QFontMetricsF textFont(painter.font(), painter.device());
    const QString title = LanguageUtilities::text("JorskControlCenter", "控制中心");
    const QString note = QStringLiteral("• ") + LanguageUtilities::text("JorskComputerConnected", "已连接电脑");
    const HeaderRow header =
        headerRow(titleFont, textFont, title, LanguageUtilities::text("JorskControlCenterTagline", "调节到刚刚好。"), note);
    usePointFont(painter, 20, 700);
    painter.setPen(QColor(242, 244, 238));
    painter.drawText(header.title, Qt::AlignLeft | Qt::AlignVCenter, title);
    usePointFont(painter, 12);
    painter.setPen(QColor(218, 226, 220));
    painter.drawText(header.tagline, Qt::AlignLeft | Qt::AlignVCenter, header.shownTagline);
    painter.setPen(QColor(151, 220, 184));
    painter.drawText(header.note, Qt::AlignRight | Qt::AlignVCenter, note);
    // Muting shows 0 on the tile but leaves volume untouched, so the old level is back once muted
    // is cleared.
    drawTile(painter, QRectF(540, 101, 390, 200), QString::fromUtf8("◖"), LanguageUtilities::text("JorskSystemVolume", "系统音量"),
             LanguageUtilities::text("JorskConnectedComputer", "连接的电脑"), muted ? 0 : volume,
             muted ? LanguageUtilities::text("JorskUnmute", "取消静音") : LanguageUtilities::text("JorskMute", "静音"));
    drawTile(painter, QRectF(950, 101, 390, 200), QString::fromUtf8("☼"), LanguageUtilities::text("JorskScreenBrightness", "屏幕亮度"),
             LanguageUtilities::text("JorskDeviceScreen", "设备屏幕"), brightness, QString::fromUtf8("10–100%"));
    drawTile(painter, QRectF(1360, 101, 404, 200), QString::fromUtf8("⌁"), LanguageUtilities::text("JorskVibration", "震动强度"),
             LanguageUtilities::text("JorskDeviceHaptics", "设备触感"), vibration, LanguageUtilities::text("JorskVibrationChange", "换一下"));
    usePointFont(painter, 12);
    painter.setPen(QColor(206, 216, 210));
    painter.drawText(QRectF(120, 350, 390, 30), Qt::AlignLeft | Qt::AlignVCenter, LanguageUtilities::text("JorskControlCenterFooter", "轻触细节，不打断此刻。"));
    painter.setPen(QColor(232, 237, 232));
    painter.drawText(QRectF(1600, 348, 164, 34), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("⌃  ") + LanguageUtilities::text("JorskCollapse", "收起"));
}
