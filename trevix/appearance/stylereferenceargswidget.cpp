#include "appearance/stylereferenceargswidget.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

StyleReferenceArgsWidget::StyleReferenceArgsWidget(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(LanguageUtilities::text("StyleReferenceArgsTitle", QStringLiteral("styleReference参数")));
    auto *layout = new QVBoxLayout(this);
    auto *check = new QCheckBox(QStringLiteral("StyleReferenceArgs"), this);
    check->setObjectName(QStringLiteral("styleReferenceArgsCheckboxObj"));
    auto *idWeight = new QDoubleSpinBox(this);
    idWeight->setObjectName(QStringLiteral("id_weightInputObj"));
    idWeight->setValue(0.2);
    auto *styleWeight = new QDoubleSpinBox(this);
    styleWeight->setObjectName(QStringLiteral("style_weightInputObj"));
    styleWeight->setValue(0.0);
    auto *index = new QSpinBox(this);
    index->setObjectName(QStringLiteral("binary_data_indexSRInputObj"));
    index->setValue(0);
    layout->addWidget(check);
    m_arguments = {new QLabel(QStringLiteral("id_weight:"), this), idWeight,
                   new QLabel(QStringLiteral("style_weight:"), this), styleWeight,
                   new QLabel(QStringLiteral("binary_data_indexSR:"), this), index};
    for (QWidget *widget : m_arguments) {
        layout->addWidget(widget);
        widget->hide();
    }
    connect(check, &QCheckBox::stateChanged, this, &StyleReferenceArgsWidget::onCheckboxStateChanged);
}

void StyleReferenceArgsWidget::onCheckboxStateChanged(int state)
{
    for (QWidget *widget : m_arguments)
        widget->setVisible(state == Qt::Checked);
}
