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

QLineEdit *addLineEdit(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                       const QString &value)
{
    addLabel(layout, form, label);
    auto *edit = new QLineEdit(value, form);
    edit->setObjectName(QLatin1String(objectName));
    layout->addWidget(edit);
    return edit;
}

QSpinBox *addSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName, int value)
{
    addLabel(layout, form, label);
    auto *box = new QSpinBox(form);
    box->setObjectName(QLatin1String(objectName));
    box->setValue(value);
    layout->addWidget(box);
    return box;
}

QSpinBox *addSeedBox(QBoxLayout *layout, QWidget *form)
{
    addLabel(layout, form, QStringLiteral("Seed:"));
    auto *box = new QSpinBox(form);
    box->setObjectName(QStringLiteral("seedInputObj"));
    box->setRange(-1, 100);
    box->setValue(-1);
    layout->addWidget(box);
    return box;
}

QDoubleSpinBox *addDoubleSpinBox(QBoxLayout *layout, QWidget *form, const QString &label, const char *objectName,
                                 double value)
{
    addLabel(layout, form, label);
    auto *box = new QDoubleSpinBox(form);
    box->setObjectName(QLatin1String(objectName));
    box->setValue(value);
    layout->addWidget(box);
    return box;
}

void addReturnUrlBox(QBoxLayout *layout, QWidget *form)
{
    auto *box = new QCheckBox(QStringLiteral("Return URL"), form);
    box->setObjectName(QStringLiteral("returnUrlCheckBoxObj"));
    layout->addWidget(box);
}

} // namespace PaintingForms
