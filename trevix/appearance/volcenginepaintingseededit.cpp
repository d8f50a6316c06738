#include "appearance/volcenginepaintingseededit.h"

#include "appearance/paintingforms.h"
#include "appearance/paintingpicturepicker.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace PaintingForms;

volcenginePaintingSeedEdit::volcenginePaintingSeedEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout;
    addTitle(layout, this, QStringLiteral("SeedEdit"));
    auto *open = new QPushButton(QStringLiteral("Open file"), this);
    connect(open, &QPushButton::clicked, this, &volcenginePaintingSeedEdit::onOpenFileButtonClicked);
    layout->addWidget(open);
    addLineEdit(layout, this, QStringLiteral("Prompt:"), "promptInputObj");
    addSeedBox(layout, this);
    addDoubleSpinBox(layout, this, QStringLiteral("Scale:"), "scaleInputObj", 0.5);
    addReturnUrlBox(layout, this);
    setLayout(layout);
}

void volcenginePaintingSeedEdit::onOpenFileButtonClicked()
{
    // A cancelled or failed pick leaves no picture, not the previous one.
    imageBase64.clear();
    imageBase64 = PaintingPicturePicker::pickBase64(this);
}
