#include "deviceview/kxscreensaverlabel.h"

#include "common/languageutilities.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

KXScreensaverLabel::KXScreensaverLabel(QWidget *parent, bool canUpdateImage)
    : QLabel(parent), m_canUpdateImage(canUpdateImage)
{
    setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }"));
}

// Changing the picture from the label is not offered yet; the menu entry stays for later.
void KXScreensaverLabel::updateImage() {}

void KXScreensaverLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void KXScreensaverLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_canUpdateImage && event->button() == Qt::RightButton)
        showMenu();
    event->accept();
}

void KXScreensaverLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void KXScreensaverLabel::showMenu()
{
    auto *menu = new QMenu;
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::spearator { height: 2px; } QMenu::item { "
        "color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; "
        "}QMenu::item:selected { background-color: rgb(0, 120, 255); }QMenu::item QLabel { color: rgb(120, 120, 120); "
        "background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));
    menu->addAction(LanguageUtilities::text("ChangeImage", "更换图像"), this, &KXScreensaverLabel::updateImage);
    menu->exec(QCursor::pos());
    menu->clear();
    menu->deleteLater();
}
