/*
 * Builds a tab from a push button whose icon and caption are child labels in a horizontal layout,
 * not the button's own icon and text. Those labels are set through setDisplayIcon and
 * setDisplayText, while changeStyles swaps the style sheet of the whole button.
 */
#include "actionlist/kxcontrollerbutton.h"

#include <QHBoxLayout>
#include <QLabel>

KXControllerButton::KXControllerButton(QWidget *parent) : QPushButton(parent)
{
    // The icon's label is made with the first icon: the tabs show captions only.
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    m_textLabel->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_textLabel);
}

QString KXControllerButton::activeStyleSheet()
{
    // A style sheet also reaches child widgets, so the QLabel rules here keep the caption and icon
    // without a border or background of their own. The blue lower edge marks the active tab.
    return QStringLiteral(
        "QPushButton { border: none; border-radius: 10px; background-color: rgb(80, 80, 80); color: rgb(150, 150, 150); "
        "border-bottom: 3px solid rgb(0,120,255);  }QPushButton:hover { border: none; border-radius: 10px; "
        "background-color: rgb(55, 55, 55); color: rgb(150, 150, 150); border-bottom: 3px solid rgb(0,120,255) }QLabel { "
        "border: none; background-color: transparent; color: rgb(150, 150, 150); }QLabel:hover { border: none; "
        "background-color: transparent; color: rgb(150, 150, 150); }");
}

QString KXControllerButton::inactiveStyleSheet(const QString &backgroundColor)
{
    return QStringLiteral(
               "QPushButton { border: none; border-radius: 10px; background-color: %1; color: rgb(150, 150, 150); "
               "}QPushButton:hover { border: none; border-radius: 10px; background-color: rgb(55, 55, 55); color: "
               "rgb(170, 170, 170); }QLabel { border: none; background-color: transparent; color: rgb(150, 150, 150); "
               "}QLabel:hover { border: none; background-color: transparent; color: rgb(170, 170, 170); }")
        .arg(backgroundColor);
}

void KXControllerButton::changeStyles(bool active)
{
    // Kept so that isOnClickStyles can answer without comparing style sheets.
    m_onClickStyles = active;
    setStyleSheet(active ? activeStyleSheet() : inactiveStyleSheet(m_backgroundColor));
}

void KXControllerButton::setDisplayIcon(const QString &imagePath)
{
    const QPixmap pixmap(imagePath);
    if (!m_iconLabel) {
        m_iconLabel = new QLabel(this);
        // Index 0 puts the icon before the caption although it is made later. The cast holds
        // because the constructor installs a QHBoxLayout.
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_iconLabel);
    }
    m_iconLabel->setPixmap(pixmap);
    // An image that cannot be loaded hides the label, so the caption is centred alone.
    m_iconLabel->setVisible(!pixmap.isNull());
}

QPixmap KXControllerButton::displayIcon() const
{
    return m_iconLabel ? m_iconLabel->pixmap() : QPixmap();
}

void KXControllerButton::setDisplayText(const QString &text)
{
    m_textLabel->setText(text);
    m_textLabel->setToolTip(text);
    // A hidden label takes no room in the layout; an empty one would still add the spacing beside
    // an icon.
    m_textLabel->setVisible(!text.isEmpty());
}

QString KXControllerButton::displayText() const
{
    return m_textLabel->text();
}
