// The yardstick of the start benchmark: a bare Qt Widgets window of the main window's size,
// started the same way as Trevix, so that the figures compare the program's own start with
// what Qt itself costs on this machine.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
