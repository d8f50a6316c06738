/*
 * Draws a dark rounded panel with a turning quarter arc and a line of text. start() runs the
 * timer, whose ticks advance the angle and request a repaint, and showEvent() places the panel.
 * stop() closes the widget and thereby deletes it, so a holder needs a pointer that notices.
 */
#include "store/loadingbox.h"

#include "common/languageutilities.h"
#include "os/screenfit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

LoadingBox::LoadingBox(QWidget *parent) : QWidget(parent)
{
    m_text = LanguageUtilities::instance()->getTranslation(QStringLiteral("waitDevUpDateUI"),
                                                           QStringLiteral("正在获取服务器版本号Loading..."));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms: 60 ticks, about 960 ms, make one turn.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void LoadingBox::start()
{
    if (!m_timer.isActive())
        m_timer.start(16);
    if (!isVisible())
        show();
}

void LoadingBox::stop()
{
    m_timer.stop();
    close();
}

void LoadingBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the window it belongs to (else on the screen), inside the screen's free area.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner)
        adjustSize();
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    move(ScreenFit::centredPosition(owner ? owner->frameGeometry() : available, size(), available));
}

void LoadingBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 8, 8);
    // The origin moves to the arc's centre so that rotate() turns it in place. At height 100 the
    // centre is 49 - 8 = 41, the arc spans 21 to 61, and the text below starts at 49 + 12 = 61.
    painter.translate((width() - 1) / 2, (height() - 1) / 2 - 8);
    painter.rotate(m_angle);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRect(-20, -20, 40, 40), 0, 90 * 16);
    painter.resetTransform();
    painter.setPen(Qt::white);
    QFont font(QApplication::font().family());
    font.setPointSize(8);
    painter.setFont(font);
    const int middle = (height() - 1) / 2;
    painter.drawText(QRect(QPoint(0, middle + 12), QPoint(width() - 1, middle + 41)), Qt::AlignHCenter | Qt::AlignTop, m_text);
}
