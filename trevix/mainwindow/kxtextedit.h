#pragma once

#include <QTextEdit>

// A text field that takes hexadecimal bytes only and groups them in pairs ("01 0a 0F").
class KXTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    enum TextFormatting { Plain = 0, Rich = 1, Hex = 2 };

    explicit KXTextEdit(QWidget *parent = nullptr);
    void setTextFormatting(TextFormatting formatting) { m_formatting = formatting; }
    TextFormatting textFormatting() const { return m_formatting; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TextFormatting m_formatting = Hex;
};
