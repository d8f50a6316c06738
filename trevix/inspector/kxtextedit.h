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

    // The text as single-spaced pairs when it is nothing but hexadecimal pairs, else empty.
    static QString hexPairsOf(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    TextFormatting m_formatting = Hex;
};
