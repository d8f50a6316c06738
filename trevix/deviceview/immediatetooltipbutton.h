#pragma once

#include <QPointer>
#include <QPushButton>

#include <QLabel>

// A page arrow that shows its tip at once on hover, in a label of the top-level window:
// "TogglePage" or "ToggleScene", depending on the Tazmer toggle setting and the side.
class ImmediateToolTipButton : public QPushButton
{
    Q_OBJECT

public:
    // left: the arrow on the left side; its tip sits to its left.
    explicit ImmediateToolTipButton(bool left, QWidget *parent = nullptr);
    ~ImmediateToolTipButton() override;

    QLabel *tipLabel() const { return m_tipLabel; }
    QString tipText() const;
    // Where the tip goes, in the top-level window's coordinates (see enterEvent).
    QPoint tipPosition() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateTip();

    QPointer<QLabel> m_tipLabel;
    bool m_left;
};
