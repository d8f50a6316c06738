#pragma once

#include <QWidget>

// Stands for the Tolvane card strip as the managing widget of its cards: the card pane knows
// the strip by its class name.
class TolvaneShowWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
