// The action ring's point picked on screen under a window manager: the overlay the Device
// page's "Get Coordinates" opens covers the whole screen, so a real double-click anywhere
// (not only on its text) picks that point and closes it. The window manager (openbox) runs on
// the test's own X server for the length of the test.
#include "settings/coordinatesinfowidget.h"
#include "settings/getscreencoordinateswidget.h"
#include "underwindowmanager.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The windows' part, in the copy of the program.
void pickAPointFarFromTheText()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/packages.txt)";

    CoordinatesInfoWidget form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.pickButton()->click();
    GetScreenCoordinatesWidget *picker = form.picker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor([picker, screen] { return picker->windowHandle()->frameGeometry() == screen; }, 10000))
        << "the overlay covers " << picker->windowHandle()->frameGeometry().width() << "x"
        << picker->windowHandle()->frameGeometry().height() << " of the screen";
    QTest::qWait(300);

    // Bottom left, far below the overlay's text at the top.
    const QPoint at(screen.left() + 300, screen.bottom() - 180);
    QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&form, at] { return form.point() == at; }, 10000))
        << "the form shows " << form.xEdit()->text().toStdString() << ", " << form.yEdit()->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([picker] { return !picker->isVisible(); }, 10000)) << "the overlay closes after the pick";
}

} // namespace

TEST(RingPointPickerUnderAWindowManager, ADoubleClickAnywhereOnTheScreenPicksThatPoint)
{
    QString skip;
    if (!UnderWindowManager::runInCopy(
            QStringLiteral("RingPointPickerUnderAWindowManager.ADoubleClickAnywhereOnTheScreenPicksThatPoint"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    pickAPointFarFromTheText();
}
