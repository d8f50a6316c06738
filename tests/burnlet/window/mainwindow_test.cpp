// The empty main window kept with the program builds its form as described.
#include <window/mainwindow.h>

#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(MainWindowTest, BuildsItsEmptyForm)
{
    MainWindow window;
    EXPECT_EQ(window.objectName(), "MainWindow");
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.windowTitle(), "MainWindow");
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->objectName(), "centralwidget");
    EXPECT_EQ(window.menuBar()->objectName(), "menubar");
    EXPECT_EQ(window.statusBar()->objectName(), "statusbar");
}
