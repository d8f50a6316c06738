#pragma once

#include "deviceview/kxscreensaverlabel.h"

// The notes label of an Obrech-family view's screensaver pane (four positions, GIF and
// video); it behaves as the screensaver label does.
class KXObrechScreensaverLabel : public KXScreensaverLabel
{
    Q_OBJECT

public:
    KXObrechScreensaverLabel(QWidget *parent, bool canUpdateImage) : KXScreensaverLabel(parent, canUpdateImage) {}
};
