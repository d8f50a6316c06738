// The on-screen virtual device from the settings window: kept there, it joins the scene bar's
// device picker, and its hot key, pressed on the X server's keyboard (XTest through xdotool,
// heard through the global input hook), shows and hides its floating window; the hot key is
// changed in the same row.
#include "mainwindowfixture.h"

#include "common/utilities.h"
#include "common/virtualtrevixconfig.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/virtualdevicewidget.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "settings/kxsetting.h"
#include "settings/virtualdevicerow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QScreen>
#include <QTest>

namespace {

class VirtualDeviceHotKeyTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the private X server of scripts/test.sh";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is needed to press keys on the X server";
        makeWindow();
        ASSERT_NE(window->settingWindow(), nullptr);
        // Takes the typed keys, so that they reach no other window.
        sink.setGeometry(900, 600, 200, 30);
        sink.show();
        sink.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sink));
    }

    static bool press(const QString &keys)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        return process.waitForFinished(20000) && process.exitCode() == 0;
    }

    static VirtualDeviceWidget *floatingWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *floating = qobject_cast<VirtualDeviceWidget *>(widget))
                return floating;
        return nullptr;
    }

    static bool shown()
    {
        VirtualDeviceWidget *floating = floatingWindow();
        return floating && floating->isVisible();
    }

    static bool until(const std::function<bool()> &condition)
    {
        return TestEnvironment::processEventsUntil(condition, kWaitMs);
    }

    QLineEdit sink;
};

} // namespace

TEST_F(VirtualDeviceHotKeyTest, KeptInTheSettingsItJoinsThePickerAndItsHotKeyShowsAndHidesIt)
{
    KXSetting *settings = window->settingWindow();
    auto *row = settings->findChild<VirtualDeviceRow *>();
    ASSERT_NE(row, nullptr);
    auto *kept = row->findChild<QCheckBox *>();
    auto *hotKey = row->findChild<QKeySequenceEdit *>();
    ASSERT_TRUE(kept && hotKey);
    KXBaseSelectButton *picker = window->sceneBar() ? window->sceneBar()->devicePicker() : nullptr;
    ASSERT_NE(picker, nullptr);
    const int before = int(picker->getItems().count(QStringLiteral("VirtualTrevix")));
    EXPECT_FALSE(kept->isChecked());
    EXPECT_EQ(hotKey->keySequence(), QKeySequence(QStringLiteral("Ctrl+R")));

    kept->click();
    EXPECT_TRUE(Utilities::getVirtualTrevixConfig().added);
    EXPECT_EQ(picker->getItems().count(QStringLiteral("VirtualTrevix")), before + 1);

    // Ctrl+R shows the floating window, again hides it; R alone and Ctrl+Shift+R are no hot
    // key: the third toggle comes from the last Ctrl+R, the keys being heard in their order.
    QSignalSpy toggles(settings, &KXSetting::sigHotKeyToVirtualTrevix);
    ASSERT_TRUE(press(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(until(shown)) << "Ctrl+R shows the on-screen device";
    ASSERT_TRUE(press(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(until([] { return !shown(); })) << "Ctrl+R again hides it";
    ASSERT_TRUE(press(QStringLiteral("r")));
    ASSERT_TRUE(press(QStringLiteral("ctrl+shift+r")));
    ASSERT_TRUE(press(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(until([&] { return toggles.count() >= 3; }));
    EXPECT_EQ(toggles.count(), 3);
    EXPECT_TRUE(until(shown));

    // A new hot key typed into the row replaces the old one.
    hotKey->setFocus();
    QTest::keyClick(hotKey, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(until([] { return Utilities::getVirtualTrevixConfig().hotKey == QLatin1String("Ctrl+T"); }));
    sink.activateWindow();
    ASSERT_TRUE(press(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(press(QStringLiteral("ctrl+t")));
    ASSERT_TRUE(until([&] { return toggles.count() >= 4; }));
    EXPECT_EQ(toggles.count(), 4);
    EXPECT_TRUE(until([] { return !shown(); })) << "Ctrl+T hides it now";
}

// On an X server without a compositor (as here) a transparent cell is black: with no key in
// use and unused keys hidden, the window must show the cells' faces as with hiding off, not
// a black square.
TEST_F(VirtualDeviceHotKeyTest, WithoutACompositorUnusedKeysShowTheirFaces)
{
    auto *row = window->settingWindow()->findChild<VirtualDeviceRow *>();
    ASSERT_NE(row, nullptr);
    auto *kept = row->findChild<QCheckBox *>();
    ASSERT_NE(kept, nullptr);
    kept->click();
    ASSERT_TRUE(press(QStringLiteral("ctrl+r")));
    ASSERT_TRUE(until(shown));
    VirtualDeviceWidget *floating = floatingWindow();
    ASSERT_TRUE(floating->hidesEmptyKeys());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    const auto screenOf = [floating] {
        QTest::qWait(300);
        QApplication::processEvents();
        const QRect area(floating->mapToGlobal(QPoint(0, 0)), floating->size());
        return floating->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    };
    const QImage hidden = screenOf();
    const QPoint centre(hidden.width() / 2, hidden.height() / 2);
    EXPECT_NE(hidden.pixelColor(centre), QColor(Qt::black)) << "the window is a black square";

    floating->setNullLabelisHide(false);
    const QImage shownFaces = screenOf();
    ASSERT_EQ(hidden.size(), shownFaces.size());
    EXPECT_EQ(hidden.convertToFormat(QImage::Format_RGB32), shownFaces.convertToFormat(QImage::Format_RGB32))
        << "the cells look as with hiding off";
}
