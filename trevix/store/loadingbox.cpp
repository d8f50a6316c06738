#include "store/loadingbox.h"

#include "common/languageutilities.h"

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
    if (QWidget *parent = parentWidget()) {
        adjustSize();
        const QRect area = parent->geometry();
        move((area.left() + area.right()) / 2 - width() / 2, (area.top() + area.bottom()) / 2 - height() / 2);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->geometry().center();
        move(centre.x() - (width() - 1) / 2, centre.y() - (height() - 1) / 2);
    }
}

void LoadingBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 8, 8);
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
