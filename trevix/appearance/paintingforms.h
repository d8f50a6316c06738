#pragma once

#include "common/languageutilities.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The parameter forms of the AI image page's three painting models, made by the object name
// the page gives each ("commonI2IWidgetObj", "commonT2IWidgetObj", "seedEditWidgetObj"), and
// the rows they are built of: a label above its field, the field named for the page to find.
namespace PaintingForms {

// The form of that object name (null for an unknown name).
QWidget *create(const QString &objectName, QWidget *parent);

QLabel *addTitle(QBoxLayout *layout, QWidget *form, const QString &text);
QLabel *addLabel(QBoxLayout *layout, QWidget *form, const QString &text);
QLineEdit *addLineEdit(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                       const QString &value = QString());
// An integer box keeps the toolkit's range (0 to 99) unless one is given.
QSpinBox *addSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName, int value);
QSpinBox *addSeedBox(QBoxLayout *layout, QWidget *form);
// The caption of the service's guidance scale, which each form asks for.
QString scaleCaption();
// A decimal box keeps the toolkit's range and steps (0.00 to 99.99, two decimals, step 1.0).
QDoubleSpinBox *addDoubleSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                                 double value);
void addReturnUrlBox(QBoxLayout *layout, QWidget *form);
QLineEdit *addPromptEdit(QBoxLayout *layout, QWidget *form);

// The head of the two forms that start from a picture: the title, "Open file" (the form's
// onOpenFileButtonClicked), the prompt and the seed.
template <typename Form>
void addPictureFormHead(QBoxLayout *layout, Form *form, const QString &title)
{
    addTitle(layout, form, title);
    auto *open = new QPushButton(LanguageUtilities::text("AIPaintingOpenFile", QStringLiteral("Open file")), form);
    QObject::connect(open, &QPushButton::clicked, form, &Form::onOpenFileButtonClicked);
    layout->addWidget(open);
    addPromptEdit(layout, form);
    addSeedBox(layout, form);
}

} // namespace PaintingForms
