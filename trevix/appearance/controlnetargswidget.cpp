/*
 * Keeps the labels and inputs in one list, so that a single switch can show or hide them together.
 * The constructor fills the list and hides each entry, which matches the box's unchecked start.
 * After that, onCheckboxStateChanged alone changes their visibility.
 */
#include "appearance/controlnetargswidget.h"
#include "common/languageutilities.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

ControlnetArgsWidget::ControlnetArgsWidget(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(LanguageUtilities::text("ControlnetArgsTitle", QStringLiteral("Controlnet参数")));
    auto *layout = new QVBoxLayout(this);
    auto *check = new QCheckBox(QStringLiteral("ControlnetArgs"), this);
    check->setObjectName(QStringLiteral("controlnetArgsCheckboxObj"));
    auto *type = new QLineEdit(QStringLiteral("depth"), this);
    type->setObjectName(QStringLiteral("typeLabelInputObj"));
    auto *strength = new QDoubleSpinBox(this);
    strength->setObjectName(QStringLiteral("strengthLabelInputObj"));
    strength->setValue(0.4);
    auto *index = new QSpinBox(this);
    index->setObjectName(QStringLiteral("binary_data_indexInputObj"));
    index->setValue(0);
    layout->addWidget(check);
    m_arguments = {new QLabel(QStringLiteral("type:"), this), type, new QLabel(QStringLiteral("strength:"), this), strength,
                   new QLabel(QStringLiteral("binary_data_index:"), this), index};
    // Qt keeps a child that was hidden explicitly hidden when its parent is shown, so opening the
    // form does not reveal these rows.
    for (QWidget *widget : m_arguments) {
        layout->addWidget(widget);
        widget->hide();
    }
    connect(check, &QCheckBox::stateChanged, this, &ControlnetArgsWidget::onCheckboxStateChanged);
}

void ControlnetArgsWidget::onCheckboxStateChanged(int state)
{
    // A state other than Checked hides the rows; the inputs keep their values meanwhile.
    for (QWidget *widget : m_arguments)
        widget->setVisible(state == Qt::Checked);
}
