#include "controls/kxradiobutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace {

const char *const ownStyle = "KXRadioButton { color: rgb(255, 255, 255); border: none; }"
                             "QLabel { color: rgb(255, 255, 255); border: none; }";

} // namespace

KXRadioButton::KXRadioButton(QWidget *parent, Look look) : QRadioButton(parent)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::RadioButton));

    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    textLabel->setMouseTracking(true);
    textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The caption starts beside the indicator: the style's contents rectangle says where (its
    // left edge, reckoned left to right). The indicator is on the right in a right-to-left
    // layout, and a layout's margins are not mirrored: the caption's room is kept there.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.direction = Qt::LeftToRight;
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(textLabel);
    // The icon label comes with the first icon (updateIconLabel): most buttons show none,
    // and a hidden label lays out as nothing.
    layout->addStretch();
    layout->setSpacing(16);
    const int indicator = contents.left() - option.rect.left() + 2;
    if (isRightToLeft())
        layout->setContentsMargins(2, 2, indicator, 2);
    else
        layout->setContentsMargins(indicator, 2, 2, 2);

    setIconSize(QSize(16, 16));
    if (look == Look::Own)
        setStyleSheet(QString::fromLatin1(ownStyle));
}

void KXRadioButton::setText(const QString &text)
{
    textLabel->setText(text);
    QRadioButton::setText(text);
}

void KXRadioButton::setIcon(const QIcon &icon)
{
    QRadioButton::setIcon(icon);
    updateIconLabel();
}

void KXRadioButton::setIconSize(const QSize &size)
{
    QRadioButton::setIconSize(size);
    updateIconLabel();
}

void KXRadioButton::updateIconLabel()
{
    const QIcon shown = icon();
    if (shown.isNull() && !iconLabel)
        return;
    makeIconLabel();
    if (shown.isNull()) {
        iconLabel->setVisible(false);
        iconLabel->setFixedSize(0, 0);
        iconLabel->setPixmap(QPixmap());
        return;
    }
    // Visible relative to the button: while the button itself is hidden the label still counts
    // as shown and appears with it.
    iconLabel->setVisible(true);
    iconLabel->setFixedSize(iconSize());
    iconLabel->setPixmap(shown.pixmap(iconSize(), QIcon::Normal, QIcon::Off));
}

QLabel *KXRadioButton::makeIconLabel()
{
    if (iconLabel)
        return iconLabel;
    iconLabel = new QLabel(this);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden and of no size until there is an icon, as a label that lays out as nothing.
    iconLabel->setVisible(false);
    iconLabel->setFixedSize(0, 0);
    static_cast<QHBoxLayout *>(layout())->insertWidget(1, iconLabel);
    return iconLabel;
}

QLabel *KXRadioButton::pictureLabel() const { return const_cast<KXRadioButton *>(this)->makeIconLabel(); }

void KXRadioButton::setNoneStyle()
{
    setStyleSheet(QString());
}

QSize KXRadioButton::sizeHint() const
{
    return QSize(-1, -1);
}

bool KXRadioButton::event(QEvent *event)
{
    return QRadioButton::event(event);
}

void KXRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton background(option);
    style()->drawPrimitive(QStyle::PE_Widget, &background, &painter, this);

    QStyleOptionButton indicator(option);
    QRect indicatorRect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    indicatorRect.moveTop(option.rect.top() + height() / 2 - indicatorRect.height() / 2);
    indicator.rect = indicatorRect;
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool KXRadioButton::hitButton(const QPoint &pos) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return option.rect.contains(pos);
}
