#pragma once

#include <QWidget>

// The optional style-reference section of the image-to-image form, the twin of
// ControlnetArgsWidget below which it sits: a switch and, shown only while it is checked,
// the three arguments the AI image page sends ("styleReferenceArgsCheckboxObj",
// "id_weightInputObj", "style_weightInputObj", "binary_data_indexSRInputObj"). Hidden
// arguments keep their values.
class StyleReferenceArgsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StyleReferenceArgsWidget(QWidget *parent = nullptr);

public slots:
    void onCheckboxStateChanged(int state);

private:
    QList<QWidget *> m_arguments;
};
