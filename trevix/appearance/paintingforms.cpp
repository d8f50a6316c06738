/*
 * Creates painting forms by name and provides the helpers that fill a form with captions and input
 * fields. The field helpers go through addNamedField, which adds a caption, then the field, and
 * gives the field an object name by which it can be looked up later. The form is the Qt parent of
 * every widget made here and so deletes it, while the layout only positions it. The object names
 * are therefore a contract with the code that reads the fields.
 */
#include "appearance/paintingforms.h"

#include "appearance/volcenginepaintingcommon2l_t2i.h"
#include "appearance/volcenginepaintingcommonxlproi2i.h"
#include "appearance/volcenginepaintingseededit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace PaintingForms {

// The name must match exactly, including case. An unknown name gives a null pointer, which the
// caller has to handle; a created form belongs to parent.
QWidget *create(const QString &objectName, QWidget *parent)
{
    if (objectName == QLatin1String("commonI2IWidgetObj"))
        return new volcenginePaintingCommonXLProI2I(parent);
    if (objectName == QLatin1String("commonT2IWidgetObj"))
        return new volcenginePaintingCommon2L_T2I(parent);
    if (objectName == QLatin1String("seedEditWidgetObj"))
        return new volcenginePaintingSeedEdit(parent);
    return nullptr;
}

QLabel *addTitle(QBoxLayout *layout, QWidget *form, const QString &text)
{
    QLabel *title = addLabel(layout, form, text);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QLabel *addLabel(QBoxLayout *layout, QWidget *form, const QString &text)
{
    auto *label = new QLabel(text, form);
    layout->addWidget(label);
    return label;
}

namespace {

// A label above a new field of that type, named for the page to find.
template <typename Field>
Field *addNamedField(QBoxLayout *layout, QWidget *form, const QString &label, const QString &objectName)
{
    // The caption goes into the layout first, so it comes directly before its field.
    addLabel(layout, form, label);
    auto *field = new Field(form);
    field->setObjectName(objectName);
    layout->addWidget(field);
    return field;
}

} // namespace

QLineEdit *addLineEdit(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                       const QString &value)
{
    auto *edit = addNamedField<QLineEdit>(layout, form, label, QLatin1String(objectName));
    edit->setText(value);
    return edit;
}

QLineEdit *addPromptEdit(QBoxLayout *layout, QWidget *form)
{
    return addLineEdit(layout, form, LanguageUtilities::withColon(LanguageUtilities::text("AIPaintingPrompt", QStringLiteral("Prompt"))),
                       "promptInputObj");
}

// The box keeps Qt's default range of 0 to 99, so a starting value of 150 would become 99. A
// caller that needs more must widen the range and then set the value again.
QSpinBox *addSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName, int value)
{
    auto *box = addNamedField<QSpinBox>(layout, form, label, QLatin1String(objectName));
    box->setValue(value);
    return box;
}

QString scaleCaption()
{
    return LanguageUtilities::withColon(LanguageUtilities::text("AIPaintingScale", QStringLiteral("Scale")));
}

QSpinBox *addSeedBox(QBoxLayout *layout, QWidget *form)
{
    auto *box = addNamedField<QSpinBox>(layout, form,
                                        LanguageUtilities::withColon(LanguageUtilities::text("AIPaintingSeed", QStringLiteral("Seed"))),
                                        QStringLiteral("seedInputObj"));
    // The range must come before the value: with the default minimum of 0, setting -1 would give
    // 0.
    box->setRange(-1, 100);
    box->setValue(-1);
    return box;
}

// Qt's defaults apply here as well: 0.0 to 99.99 with two decimals, so 2.456 is stored as 2.46 and
// 120 as 99.99.
QDoubleSpinBox *addDoubleSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                                 double value)
{
    auto *box = addNamedField<QDoubleSpinBox>(layout, form, label, QLatin1String(objectName));
    box->setValue(value);
    return box;
}

// The box carries its own text and needs no caption. No pointer is returned, so its object name is
// the way to reach it; it starts unchecked.
void addReturnUrlBox(QBoxLayout *layout, QWidget *form)
{
    auto *box = new QCheckBox(LanguageUtilities::text("AIPaintingReturnUrl", QStringLiteral("Return URL")), form);
    box->setObjectName(QStringLiteral("returnUrlCheckBoxObj"));
    layout->addWidget(box);
}

} // namespace PaintingForms
