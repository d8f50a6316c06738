#pragma once

#include <QMainWindow>

class Ui_MainWindow;

// An empty main window kept with the program; the console flasher never creates it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    Ui_MainWindow *ui;
};
