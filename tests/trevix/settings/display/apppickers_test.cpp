// The scene page's application pickers under Xvfb: they offer the programs that show windows
// on the desktop, and never the program itself, whose windows are on it too.
#include "../settingsfixture.h"

#include "kxlibrary/utilitiesmac.h"
#include "sceneeditor/kxprofileconfigurator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

TEST_F(SettingsWindowTest, TheApplicationPickersLeaveTheProgramItselfOut)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // The desktop lists this program by its executable, as it lists any other.
    bool listed = false;
    for (const QString &path : UtilitiesMac::getAllRunningUIProcessInfo())
        listed = listed || QFileInfo(path).canonicalFilePath() == own;
    ASSERT_TRUE(listed) << "the window is on the desktop";

    window->tabButtons()[3]->click();
    QApplication::processEvents();
    KXProfileConfigurator *configurator = window->profileConfigurator();
    ASSERT_NE(configurator, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const QStringList entries = configurator->picker(slot)->menuItems();
        ASSERT_GE(entries.size(), 2) << "None and Other...";
        for (const QString &entry : entries)
            EXPECT_NE(QFileInfo(entry).canonicalFilePath(), own) << entry.toStdString();
    }
}
