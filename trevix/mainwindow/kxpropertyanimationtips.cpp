#include "mainwindow/kxpropertyanimationtips.h"

#include "mainwindow/edgeslide.h"
#include "mainwindow/styledlabeltext.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr int kTop = 10;
constexpr int kRightGap = 10;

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
    m_slide = new EdgeSlide(this, kTop, kRightGap);
    m_slide->setShownHandler([this] { m_dwell->start(m_displayMs); });
    // It follows the window's width by itself.
    parent->installEventFilter(this);
    hide();
}

void KXPropertyAnimationTips::build()
{
    if (m_built)
        return;
    m_built = true;
    // The sheet comes before the children, so each is styled once as it is made.
    setStyleSheet(QStringLiteral("QLabel { background-color: rgb(56, 56, 56); border-radius: 10px; }"));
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
}

void KXPropertyAnimationTips::setVisible(bool visible)
{
    if (visible)
        build();
    QLabel::setVisible(visible);
}

QLabel *KXPropertyAnimationTips::firstTextLabel() const
{
    const_cast<KXPropertyAnimationTips *>(this)->build();
    return m_first;
}

QLabel *KXPropertyAnimationTips::secondTextLabel() const
{
    const_cast<KXPropertyAnimationTips *>(this)->build();
    return m_second;
}

void KXPropertyAnimationTips::showPropertyAnimationTips(const QString &first, const QString &second,
                                                        const QPixmap &picture, int displayMs)
{
    build();
    showStyledLabelText(m_first, first, m_firstFamily, m_firstSize, 700, m_firstColor, false);
    showStyledLabelText(m_second, second, m_secondFamily, m_secondSize, 400, m_secondColor, false);
    m_picture->setPixmap(picture);
    m_displayMs = displayMs;
    fitWidthToTexts();
    m_slide->slideIn();
}

// The tip keeps its own width while its texts fit; a longer text (most languages but Chinese)
// widens it as far as the window leaves room, so it is read whole.
void KXPropertyAnimationTips::fitWidthToTexts()
{
    if (m_narrowest < 0)
        m_narrowest = width();
    const int texts = qMax(m_first->fontMetrics().horizontalAdvance(m_first->text()),
                           m_second->fontMetrics().horizontalAdvance(m_second->text()));
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const int around = margins.left() + m_icon->width() + spacing + spacing + m_picture->maximumWidth() + margins.right();
    int wanted = qMax(m_narrowest, around + texts + 2);
    if (QWidget *window = parentWidget())
        wanted = qMin(wanted, qMax(m_narrowest, window->width() - 2 * kRightGap));
    if (wanted != width()) {
        setFixedWidth(wanted);
        if (QWidget *window = parentWidget())
            m_slide->place(window->size());
    }
}

void KXPropertyAnimationTips::hidePropertyAnimationTips()
{
    if (m_dwell->isActive())
        m_dwell->stop();
    m_slide->slideOut();
}

void KXPropertyAnimationTips::updateLocation(const QSize &windowSize) { m_slide->place(windowSize); }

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

bool KXPropertyAnimationTips::isShownFlag() const { return m_slide->isShown(); }
QPropertyAnimation *KXPropertyAnimationTips::showAnimation() const { return m_slide->showAnimation(); }
QPropertyAnimation *KXPropertyAnimationTips::hideAnimation() const { return m_slide->hideAnimation(); }
