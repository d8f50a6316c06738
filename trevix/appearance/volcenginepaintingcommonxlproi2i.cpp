#include "appearance/volcenginepaintingcommonxlproi2i.h"

#include "appearance/controlnetargswidget.h"
#include "appearance/paintingforms.h"
#include "appearance/paintingpicturepicker.h"
#include "appearance/stylereferenceargswidget.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace PaintingForms;

volcenginePaintingCommonXLProI2I::volcenginePaintingCommonXLProI2I(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout;
    addTitle(layout, this, QStringLiteral("CommonXLProI2I"));
    auto *open = new QPushButton(QStringLiteral("Open file"), this);
    connect(open, &QPushButton::clicked, this, &volcenginePaintingCommonXLProI2I::onOpenFileButtonClicked);
    layout->addWidget(open);
    addLineEdit(layout, this, QStringLiteral("Prompt:"), "promptInputObj");
    addSeedBox(layout, this);
    addDoubleSpinBox(layout, this, QStringLiteral("Scale:"), "scaleInputObj", 7.0);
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
    // A cancelled or failed pick leaves no picture, not the previous one.
    imageBase64.clear();
    imageBase64 = PaintingPicturePicker::pickBase64(this);
}
