#pragma once

#include <QColor>
#include <QString>

#include <functional>

class FontFamilySelectButton;
class KXSpinBox;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The controls both title style editors share (the global editor's panel and the per-key
// popup): hide-title box, position group, family picker, size box, style group and colour
// button, with their sizes, texts, icons and looks. The editor owning them connects the
// controls to its own slots.
struct TitleStyleControls
{
    // Alignment flags of the three positions (horizontally centred, then top, middle, bottom).
    static constexpr int kTop = 36;
    static constexpr int kMiddle = 132;
    static constexpr int kBottom = 68;

    // Builds the three rows into the layout; row one ends with extraFirstRow when given.
    void build(QWidget *parent, QVBoxLayout *rows, int initialSize, QWidget *extraFirstRow = nullptr);

    // Looks: one position button selected, the others normal.
    void selectPosition(int alignment) const;
    void setSelected(QPushButton *button, bool selected) const;
    void setColour(const QColor &colour) const;

    static QString selectedButtonSheet();
    static QString normalButtonSheet();
    static QString alignmentWord(int alignment);
    static int alignmentFlags(const QString &word); // "middle" 132, "top" 36, else 68
    static QString styleWord(bool bold, bool italic);

    // The standard colour dialog (no parent, the current colour first, "SelectColor" as
    // title); an invalid colour when cancelled. Tests answer it without a dialog.
    using ColourPicker = std::function<QColor(const QColor &initial, const QString &title)>;
    static QColor pickColour(const QColor &initial);
    static void setColourPicker(ColourPicker picker);

    QCheckBox *noTitle = nullptr;
    QPushButton *bottom = nullptr;
    QPushButton *centre = nullptr;
    QPushButton *top = nullptr;
    FontFamilySelectButton *family = nullptr;
    KXSpinBox *size = nullptr;
    QLabel *pointLabel = nullptr;
    QPushButton *bold = nullptr;
    QPushButton *italic = nullptr;
    QPushButton *underline = nullptr;
    QPushButton *colour = nullptr;
};
