// The application font and the icons of installed applications drawn with it.
#include "common/utilities.h"
#include "logcapture.h"
#include "mainwindow/applicationlook.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The icon of an application whose letter takes its size from a span of the text, as some
// applications' icons do.
const char kLetteredIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">
<text x="4" y="42" fill="#000000" font-family="Sans"><tspan font-size="40">W</tspan></text></svg>
)";

int opaquePixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

} // namespace

// The program's font is 12 pixels high, and an installed application's icon drawn with it
// keeps its text, without a word in the log.
TEST(ApplicationFont, AnApplicationsIconKeepsItsTextUnderTheApplicationFont)
{
    const QFont previous = QApplication::font();
    const auto restore = qScopeGuard([&previous] { QApplication::setFont(previous); });
    QApplication::setFont(ApplicationLook::applicationFont(previous.family()));
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 12);

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString icon = TestEnvironment::writeFile(data + QStringLiteral("/lettered/lettered.svg"), kLetteredIcon);
    TestEnvironment::writeFile(data + QStringLiteral("/applications/lettered.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Lettered\nExec=true\nIcon=" + icon.toUtf8() + "\n");
    LogCapture log;
    Utilities::getApps();
    const qsizetype index = Utilities::nameList.indexOf(QStringLiteral("Lettered"));
    ASSERT_GE(index, 0) << Utilities::nameList.join(QStringLiteral(", ")).toStdString();
    const QImage picture = Utilities::imageList.value(index);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(opaquePixels(picture), picture.width() * picture.height() / 20) << "the letter is drawn";
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("QFont::")).isEmpty())
        << LogCapture::linesWith(QStringLiteral("QFont::")).join('\n').toStdString();
}
