#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPushButton>

class QButtonGroup;

// One card layout to choose: a checkable button showing the layout's picture (or, without
// the picture, the layout's cards drawn as rounded boxes).
class JorskCardLayoutChoiceButton : public QPushButton
{
    Q_OBJECT

public:
    JorskCardLayoutChoiceButton(int layout, const QString &picture, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_layout;
    QPixmap m_picture;
};

// The card layout of a new scene of the card-screen pad: five choices, layout 2 preselected.
class JorskSceneLayoutDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDefaultLayout = 2;

    explicit JorskSceneLayoutDialog(QWidget *parent = nullptr);
    int selectedLayout() const;
    QButtonGroup *buttonGroup() const { return m_buttons; }

private:
    QButtonGroup *m_buttons = nullptr;
};
