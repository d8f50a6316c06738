#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <string>

// The row captions of a form, found in the window by their texts: each whole in its label,
// all of one width (the shared column) and at least minimumWidth, inside the window.
inline void expectCaptionsInOneFittingColumn(const QWidget &window, const QStringList &captions, int minimumWidth,
                                             const std::string &where)
{
    QList<int> widths;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!captions.contains(label->text()))
            continue;
        widths << label->width();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << where << " " << label->text().toStdString();
        EXPECT_TRUE(window.rect().contains(label->geometry())) << where;
    }
    ASSERT_EQ(widths.size(), captions.size()) << where;
    EXPECT_EQ(widths.count(widths.first()), widths.size()) << where;
    EXPECT_GE(widths.first(), minimumWidth) << where;
}
