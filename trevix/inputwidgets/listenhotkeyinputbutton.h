#pragma once

#include <QPushButton>

// The capture field of a hotkey pane. The inspector records the keys through the global hook
// and decides what the field shows; the field only shows it (elided, the whole text in the
// tooltip), swallows typed keys and reports losing the focus.
class ListenHotKeyInputButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ListenHotKeyInputButton(QWidget *parent = nullptr);

    void setDisplayText(const QString &text);

signals:
    void listenHotKeyFocusOut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
