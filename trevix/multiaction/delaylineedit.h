#pragma once

#include <QLineEdit>

// The wait after a routine step, in whole milliseconds, with "ms" painted at its right end.
class DelayLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DelayLineEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
