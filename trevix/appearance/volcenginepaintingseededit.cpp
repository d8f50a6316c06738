#include "appearance/volcenginepaintingseededit.h"

#include "appearance/paintingforms.h"
#include "appearance/paintingpicturepicker.h"

#include <QVBoxLayout>

using namespace PaintingForms;

volcenginePaintingSeedEdit::volcenginePaintingSeedEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout;
    addPictureFormHead(layout, this, QStringLiteral("SeedEdit"));
    addDoubleSpinBox(layout, this, scaleCaption(), "scaleInputObj", 0.5);
    addReturnUrlBox(layout, this);
    setLayout(layout);
}

void volcenginePaintingSeedEdit::onOpenFileButtonClicked()
{
    PaintingPicturePicker::pickInto(imageBase64, this);
}
