// The log window: lines only while shown, each stamped, kept to 1000, shown as typed.
#include "devicebar/kxdebugger.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

// The stamp lives only in the document: lines() gives the bare text and textArea() the stamped
// one, so both are read.
TEST(Debugger, CollectsOnlyWhileShownAndKeepsWhatItShowed)
{
    KXDebugger window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Debugger"));
    EXPECT_EQ(window.minimumSize(), QSize(800, 400));
    window.onPrintLog(QStringLiteral("before the first show"));
    window.show();
    window.onPrintLog(QStringLiteral("first"));
    // One call with a line break makes two entries, "two" and "lines".
    window.onPrintLog(QStringLiteral("two\nlines"));
    // Closing stops the collecting but clears nothing: "first" still leads the list after the
    // second show.
    window.close();
    window.onPrintLog(QStringLiteral("while closed"));
    window.show();
    window.onPrintLog(QStringLiteral("after"));
    EXPECT_EQ(window.lines(), (QStringList{"first", "two", "lines", "after"}));
    const QString firstLine = window.textArea()->document()->firstBlock().text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} first$"))
                    .match(firstLine)
                    .hasMatch())
        << firstLine.toStdString();
}

TEST(Debugger, TheThousandAndFirstLinePushesTheFirstOutAndMarkupStaysText)
{
    KXDebugger window;
    window.show();
    for (int i = 1; i <= 1001; ++i)
        window.onPrintLog(QStringLiteral("line %1").arg(i));
    const QStringList lines = window.lines();
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.first(), QStringLiteral("line 2"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 1001"));

    window.onPrintLog(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(window.lines().last(), QStringLiteral("<b>x</b>"));
    // Text taken as markup would end in a plain "x" here.
    EXPECT_TRUE(window.textArea()->toPlainText().endsWith(QStringLiteral("<b>x</b>")));
}
