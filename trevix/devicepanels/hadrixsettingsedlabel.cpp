/*
 * Shows one picture scaled to a fixed 20 x 20 label.
 */
#include "devicepanels/hadrixsettingsedlabel.h"

HadrixSettingsedLabel::HadrixSettingsedLabel(const QString &picturePath, QWidget *parent)
    : QLabel(parent), m_picture(picturePath)
{
    setPixmap(m_picture);
    setScaledContents(true);
    setFixedSize(20, 20);
}
