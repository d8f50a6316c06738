// The style sheets the settings window and the inspector give every combo box, scroll area
// and slider are carried by the program and parse.
#include <QComboBox>
#include <QFile>
#include <QScrollArea>
#include <QSlider>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Global because Qt takes the message handler as a plain function pointer, which cannot carry a
// capture.
QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

TEST(SharedStyleSheets, AreCarriedAndParse)
{
    struct Case
    {
        const char *resource;
        const char *selector;
        // Builds the kind of widget the sheet is meant for; the caller owns it.
        std::function<QWidget *()> make;
    };
    const Case cases[] = {
        {":/qss/QComboBox.qss", "QComboBox", [] { return new QComboBox; }},
        {":/qss/QScrollArea.qss", "QScrollArea", [] { return new QScrollArea; }},
        {":/qss/QSlider.qss", "QSlider::handle:horizontal", [] { return new QSlider(Qt::Horizontal); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource);
        QFile file(QString::fromLatin1(c.resource));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(file.readAll());
        // Shows that the resource holds the expected sheet and is not empty, since an empty sheet
        // would parse without a warning.
        EXPECT_TRUE(sheet.contains(QLatin1String(c.selector)));

        // Emptied for each sheet, so a warning counts against the one that caused it.
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        std::unique_ptr<QWidget> widget(c.make());
        widget->setStyleSheet(sheet);
        // Qt reports a sheet it cannot parse as a warning. Polishing applies the sheet at once,
        // while the handler is still installed.
        widget->ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.filter(QStringLiteral("parse")).isEmpty()) << g_warnings.join('\n').toStdString();
    }
}
