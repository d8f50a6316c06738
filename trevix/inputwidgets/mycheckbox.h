#pragma once

#include <QCheckBox>

// A row box of the modifier combo: any mouse button released over it toggles it, so a click
// inside the combo's popup toggles the box rather than closing the popup.
class MyCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit MyCheckBox(QWidget *parent = nullptr);
    MyCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
