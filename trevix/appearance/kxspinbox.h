#pragma once

#include <QMetaObject>
#include <QSpinBox>

class QValidator;

// A spin box without a context menu whose text can be kept from being selected.
class KXSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit KXSpinBox(QWidget *parent = nullptr);

    void enableDeselect(bool enable);
    void setValidator(const QValidator *validator);
    const QValidator *validator() const;
    QLineEdit *textField() const { return m_lineEdit; }

private:
    QLineEdit *m_lineEdit = nullptr;
    QMetaObject::Connection m_deselect;
};
