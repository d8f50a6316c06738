#pragma once

#include <QTabBar>
#include <QTabWidget>

// A tab bar whose tabs measure 112 × 32, or as wide as their text needs.
class CustomTabBar : public QTabBar
{
    Q_OBJECT
public:
    using QTabBar::QTabBar;

    static constexpr int kTextPadding = 16;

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
