#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab bar whose tabs all measure 112 × 32.
class CustomTabBar : public QTabBar
{
    Q_OBJECT
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
};

// A tab widget that takes its tab bar from its maker.
class CustomTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
    using QTabWidget::setTabBar;
};
