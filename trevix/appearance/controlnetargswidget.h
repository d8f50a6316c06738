#pragma once

#include <QWidget>

class QCheckBox;

// The optional ControlNet section of the image-to-image form: a switch and, below it, the
// three arguments sent with a generation. The AI image page reads them by object name
// ("controlnetArgsCheckboxObj", "typeLabelInputObj", "strengthLabelInputObj",
// "binary_data_indexInputObj"); the widget itself emits and checks nothing.
class ControlnetArgsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ControlnetArgsWidget(QWidget *parent = nullptr);

public slots:
    void onCheckboxStateChanged(int state);

private:
    QList<QWidget *> m_arguments;
};
