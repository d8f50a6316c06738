#include "mainwindow/kxpropertyanimationtips.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr int kTop = 10;
constexpr int kRightGap = 10;

void showText(QLabel *label, const QString &text, const QString &family, int pointSize, int weight, const QColor &color)
{
    QFont font(family);
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(text);
}

} // namespace

KXPropertyAnimationTips::KXPropertyAnimationTips(QWidget *parent) : QLabel(parent)
{
    m_firstFamily = QFont().family();
    m_secondFamily = m_firstFamily;
    m_dwell = new QTimer(this);
    m_dwell->setTimerType(Qt::PreciseTimer);
    m_dwell->setSingleShot(true);
    connect(m_dwell, &QTimer::timeout, this, [this] {
        QTimer::singleShot(0, this, &KXPropertyAnimationTips::hidePropertyAnimationTips);
    });

    m_icon = new QLabel(this);
    m_icon->setFixedSize(36, 36);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/images/default.png")));
    m_first = new QLabel(this);
    m_second = new QLabel(this);
    m_picture = new QLabel(this);
    m_picture->setMaximumSize(24, 24);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(m_first);
    texts->addWidget(m_second);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(20);
    row->addWidget(m_icon);
    row->addLayout(texts, 1);
    row->addWidget(m_picture);
    setStyleSheet(QStringLiteral("QLabel { background-color: rgb(56, 56, 56); border-radius: 10px; }"));

    m_showAnimation = new QPropertyAnimation(this, "pos", this);
    m_showAnimation->setDuration(100);
    m_hideAnimation = new QPropertyAnimation(this, "pos", this);
    m_hideAnimation->setDuration(100);
    connect(m_showAnimation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_showFinished = false;
        } else if (state == QAbstractAnimation::Stopped) {
            m_showFinished = true;
            m_dwell->start(m_displayMs);
        }
    });
    connect(m_hideAnimation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_hideFinished = false;
        } else if (state == QAbstractAnimation::Stopped) {
            m_hideFinished = true;
            m_shown = false;
            hide();
        }
    });
    // It follows the window's width by itself.
    parent->installEventFilter(this);
    hide();
}

void KXPropertyAnimationTips::showPropertyAnimationTips(const QString &first, const QString &second,
                                                        const QPixmap &picture, int displayMs)
{
    showText(m_first, first, m_firstFamily, m_firstSize, 700, m_firstColor);
    showText(m_second, second, m_secondFamily, m_secondSize, 400, m_secondColor);
    m_picture->setPixmap(picture);
    m_displayMs = displayMs;
    m_hideAnimation->stop();
    m_showAnimation->start();
    m_shown = true;
    show();
    raise();
}

void KXPropertyAnimationTips::hidePropertyAnimationTips()
{
    if (m_dwell->isActive())
        m_dwell->stop();
    m_showAnimation->stop();
    m_hideAnimation->start();
}

void KXPropertyAnimationTips::updateLocation(const QSize &windowSize)
{
    const bool resting = !m_shown && m_showFinished && m_hideFinished;
    move(resting ? windowSize.width() : windowSize.width() - width() - kRightGap, kTop);
    const int parentWidth = parentWidget()->width();
    const QPoint outside(parentWidth, kTop);
    const QPoint inside(parentWidth - width() - kRightGap, kTop);
    m_showAnimation->setStartValue(outside);
    m_showAnimation->setEndValue(inside);
    m_hideAnimation->setStartValue(inside);
    m_hideAnimation->setEndValue(outside);
}

bool KXPropertyAnimationTips::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateLocation(static_cast<QResizeEvent *>(event)->size());
    return QLabel::eventFilter(watched, event);
}

void KXPropertyAnimationTips::mousePressEvent(QMouseEvent *event)
{
    emit sigShowNotificationWidget();
    QTimer::singleShot(500, this, &KXPropertyAnimationTips::hidePropertyAnimationTips);
    QLabel::mousePressEvent(event);
}

void KXPropertyAnimationTips::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
