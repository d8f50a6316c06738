// SplashScreen: the picture Trevix shows while its main window is being built. Trevix
// starts it with six arguments (image, "1"/"0" to draw the texts, software name, version
// line, centre text, reserved) and closes it once the window is up.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <csignal>
#include <sys/prctl.h>

namespace {

class SplashWindow : public QWidget
{
public:
    SplashWindow(const QPixmap &image, bool drawTexts, QString name, QString version, QString centre)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
          m_image(image), m_drawTexts(drawTexts), m_name(std::move(name)), m_version(std::move(version)),
          m_centre(std::move(centre))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(m_image.isNull() ? QSize(480, 300) : m_image.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_image.isNull())
            painter.fillRect(rect(), QColor(0x23, 0x23, 0x23));
        else
            painter.drawPixmap(0, 0, m_image);
        if (!m_drawTexts)
            return;
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignLeft | Qt::AlignTop, m_name);
        font.setPixelSize(12);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignLeft | Qt::AlignBottom, m_version);
        font.setPixelSize(16);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, m_centre);
    }

private:
    QPixmap m_image;
    bool m_drawTexts;
    QString m_name, m_version, m_centre;
};

} // namespace

int main(int argc, char *argv[])
{
    // The splash never outlives the program that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto arg = [&args](int i) { return i < args.size() ? args.at(i) : QString(); };
    SplashWindow splash(QPixmap(arg(1)), arg(2) == QLatin1String("1"), arg(3), arg(4), arg(5));
    if (QScreen *screen = app.primaryScreen())
        splash.move(screen->geometry().center() - splash.rect().center());
    splash.show();
    return app.exec();
}
