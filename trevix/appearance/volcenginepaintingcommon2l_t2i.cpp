#include "appearance/volcenginepaintingcommon2l_t2i.h"

#include "appearance/paintingforms.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace PaintingForms;

volcenginePaintingCommon2L_T2I::volcenginePaintingCommon2L_T2I(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout;
    addTitle(layout, this, QStringLiteral("Common2L_T2I"));
    addPromptEdit(layout, this);
    addLineEdit(layout, this, QStringLiteral("req_schedule_conf:"), "req_schedule_conf_InputObj",
                QStringLiteral("general_v20_9B_rephraser"));
    addSeedBox(layout, this);
    addDoubleSpinBox(layout, this, scaleCaption(), "scaleInputObj", 3.5);
    addSpinBox(layout, this, QStringLiteral("ddim_steps:"), "ddim_stepsInputObj", 16);
    addReturnUrlBox(layout, this);
    auto *superResolution = new QCheckBox(LanguageUtilities::text("AIPaintingSuperResolution", QStringLiteral("Super Resolution")), this);
    superResolution->setObjectName(QStringLiteral("useSrCheckBoxObj"));
    layout->addWidget(superResolution);
    setLayout(layout);
}
