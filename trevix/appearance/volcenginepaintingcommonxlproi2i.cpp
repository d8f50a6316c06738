#include "appearance/volcenginepaintingcommonxlproi2i.h"

#include "appearance/controlnetargswidget.h"
#include "appearance/paintingforms.h"
#include "appearance/paintingpicturepicker.h"
#include "appearance/stylereferenceargswidget.h"

#include <QVBoxLayout>

using namespace PaintingForms;

volcenginePaintingCommonXLProI2I::volcenginePaintingCommonXLProI2I(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout;
    addPictureFormHead(layout, this, QStringLiteral("CommonXLProI2I"));
    addDoubleSpinBox(layout, this, scaleCaption(), "scaleInputObj", 7.0);
    addSpinBox(layout, this, QStringLiteral("ddim_steps:"), "ddim_stepsInputObj", 20);
    addReturnUrlBox(layout, this);
    auto *controlnet = new ControlnetArgsWidget(this);
    controlnet->setObjectName(QStringLiteral("controlnetArgsWidgetPageObj"));
    layout->addWidget(controlnet);
    auto *style = new StyleReferenceArgsWidget(this);
    style->setObjectName(QStringLiteral("styleReferenceArgsWidgetPageObj"));
    layout->addWidget(style);
    setLayout(layout);
}

void volcenginePaintingCommonXLProI2I::onOpenFileButtonClicked()
{
    PaintingPicturePicker::pickInto(imageBase64, this);
}
