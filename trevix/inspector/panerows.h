#pragma once

#include <QColor>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The shape the built-in panes share: a column without margins, rows without margins, and
// a right-aligned caption of 80 x 24 at the start of each row.
namespace PaneRows {

inline QVBoxLayout *column(QWidget *pane)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

inline QHBoxLayout *row(QVBoxLayout *column)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(layout);
    return layout;
}

inline QLabel *caption(QWidget *parent, const QString &text, int width = 80)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(width, 24);
    return label;
}

// An invisible caption that keeps its room, so that a row lines up with the others.
inline QLabel *indent(QWidget *parent, int width = 80)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(width, 24);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

// The look of the panes' combo boxes (their box model too, so that a box sized to its
// contents draws them in full).
inline QString comboBoxStyleSheet()
{
    QFile sheet(QStringLiteral(":/qss/QComboBox.qss"));
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

// A colour button painted in its colour (first: as built, without a border).
inline void paintColorButton(QPushButton *button, const QColor &colour, bool first)
{
    const QString fill = QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    if (first)
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; }").arg(fill));
    else
        button->setStyleSheet(QStringLiteral("background-color: %1;").arg(fill));
}

} // namespace PaneRows
