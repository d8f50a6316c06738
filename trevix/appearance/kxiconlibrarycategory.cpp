/*
 * Lays out three labels inside a push button as one row and redraws the arrow when the open state
 * or the hover state changes. The open state is set from outside through onChlicked; a click alone
 * does not change it here.
 */
#include "appearance/kxiconlibrarycategory.h"

#include <QHBoxLayout>
#include <QLabel>

KXIconLibraryCategory::KXIconLibraryCategory(QWidget *parent) : QPushButton(parent)
{
    m_arrow = new QLabel(this);
    m_icon = new QLabel(this);
    m_name = new QLabel(this);
    m_name->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->addWidget(m_arrow);
    row->addWidget(m_icon);
    row->addSpacing(5);
    row->addWidget(m_name);
    row->addStretch();
    setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; border: none; }"
                                 " KXIconLibraryCategory { background-color: rgb(45, 45, 45); border: none;"
                                 " border-left: 1px solid rgb(34, 34, 34); border-right: 1px solid rgb(34, 34, 34);"
                                 " border-bottom: 1px solid rgb(34, 34, 34); }"));
    // Gives the arrow its first picture, closed and not hovered, before any event arrives.
    updateArrowStyle();
}

void KXIconLibraryCategory::setIcon(const QPixmap &pixmap)
{
    // A null pixmap clears the previous picture. Others are forced to 24 by 24 whatever their
    // shape, so a 48 by 96 picture is squashed.
    m_icon->setPixmap(pixmap.isNull() ? QPixmap()
                                      : pixmap.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void KXIconLibraryCategory::setCategory(const QString &text) { m_name->setText(text); }

QString KXIconLibraryCategory::getCategory() const { return m_name->text(); }

void KXIconLibraryCategory::onChlicked(bool expanded)
{
    m_expanded = expanded;
    updateArrowStyle();
}

void KXIconLibraryCategory::updateArrowStyle()
{
    // Two flags choose one of four pictures: the direction follows m_expanded, and the dark
    // variant is used while the mouse is elsewhere.
    if (m_expanded)
        m_arrowPicture = m_hovered ? QStringLiteral(":/images/arrow_down_icon.png")
                                   : QStringLiteral(":/images/arrow_down_icon_dark.png");
    else
        m_arrowPicture = m_hovered ? QStringLiteral(":/images/arrow_right_icon.png")
                                   : QStringLiteral(":/images/arrow_right_icon_dark.png");
    m_arrow->setPixmap(QPixmap(m_arrowPicture));
}

void KXIconLibraryCategory::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateArrowStyle();
    // The base class still gets the event, so the button's own hover handling goes on working.
    QPushButton::enterEvent(event);
}

void KXIconLibraryCategory::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateArrowStyle();
    QPushButton::leaveEvent(event);
}
