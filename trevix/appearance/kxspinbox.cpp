/*
 * Wraps a spin box so that its inner line edit, fetched once, takes the validator and can drop a
 * selection as soon as it is made.
 */
#include "appearance/kxspinbox.h"

#include <QLineEdit>

KXSpinBox::KXSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_lineEdit = lineEdit();
}

void KXSpinBox::enableDeselect(bool enable)
{
    // Dropping the old connection first keeps repeated calls from stacking up.
    disconnect(m_deselect);
    if (enable)
        m_deselect = connect(m_lineEdit, &QLineEdit::selectionChanged, m_lineEdit, &QLineEdit::deselect);
}

void KXSpinBox::setValidator(const QValidator *validator) { m_lineEdit->setValidator(validator); }

const QValidator *KXSpinBox::validator() const { return m_lineEdit->validator(); }
