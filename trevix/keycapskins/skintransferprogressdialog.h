#pragma once

#include <QProgressDialog>

// The progress of a key-cap skin or key-style transfer: 450 x 150, modal, without title text,
// close or cancel button (a transfer cannot be cancelled), in the panels' dark look. It is never
// shown by hand: it appears by itself once the posted values predict a long transfer.
class SkinTransferProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    SkinTransferProgressDialog();
};
