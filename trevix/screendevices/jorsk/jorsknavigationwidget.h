#pragma once

#include <QPushButton>
#include <QWidget>

// The pill behind the three middle-view buttons of the Jorsk top bar.
class JorskNavigationWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The round scene-overview button of the Jorsk top bar.
class JorskSceneButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
