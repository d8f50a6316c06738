#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

// The window's form: a central widget, a menu bar and a status bar.
class Ui_MainWindow
{
public:
    QWidget *centralwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setupUi(QMainWindow *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName("MainWindow");
        window->resize(800, 600);
        centralwidget = new QWidget(window);
        centralwidget->setObjectName("centralwidget");
        window->setCentralWidget(centralwidget);
        menubar = new QMenuBar(window);
        menubar->setObjectName("menubar");
        menubar->setGeometry(QRect(0, 0, 800, 21));
        window->setMenuBar(menubar);
        statusbar = new QStatusBar(window);
        statusbar->setObjectName("statusbar");
        window->setStatusBar(statusbar);
        retranslateUi(window);
    }

    void retranslateUi(QMainWindow *window)
    {
        window->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow", nullptr));
    }
};
