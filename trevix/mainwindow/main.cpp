// Entry point of Trevix. The main window arrives with its own component; until then the
// program opens a plain window so the build can be started and checked.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Trevix"));
    auto *label = new QLabel(QStringLiteral("Trevix"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1000, 680);
    window.show();
    return app.exec();
}
