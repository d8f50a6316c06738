#pragma once

#include <QMainWindow>

class QMenuBar;
class QStatusBar;

// The form of the plain main window: a central widget, a menu bar and a status bar.
class Ui_MainWindow
{
public:
    QWidget *centralwidget = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setupUi(QMainWindow *window);
};

// A plain main window registered with the type system; start-up does not create it, the
// tool's window is the controller inside its frame.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

private:
    Ui_MainWindow ui;
};
