// trevix-screenshot: the screen-region tool of the key icon editor. It shows a still grab of
// the primary screen over the whole screen; the user drags a region, which is written as a
// PNG to the file named by -output. Esc (or a right click) cancels.
//
// Arguments: -language, -softwareUUID, -targetQSize "w,h", -isRoundRect, -isKXScale,
// -isEllipse ("true"/"false"), -output <file>. With -isKXScale the region keeps the
// proportions of the target size; -isRoundRect rounds its corners and -isEllipse cuts the
// inscribed ellipse (both leave the outside transparent).
// Exit codes: 0 the picture was written, 2 cancelled, 1 anything else (bad arguments, no
// screen, the file could not be written).
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kCancelled = 2;
constexpr int kFailed = 1;

struct Options
{
    QSize target;
    bool roundRect = false;
    bool keepScale = false;
    bool ellipse = false;
    QString output;
};

bool parse(const QStringList &arguments, Options &options)
{
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        const QString &value = arguments.at(i + 1);
        if (name == QLatin1String("-targetQSize")) {
            const QStringList sides = value.split(QLatin1Char(','));
            if (sides.size() == 2)
                options.target = QSize(sides.at(0).toInt(), sides.at(1).toInt());
        } else if (name == QLatin1String("-isRoundRect")) {
            options.roundRect = value == QLatin1String("true");
        } else if (name == QLatin1String("-isKXScale")) {
            options.keepScale = value == QLatin1String("true");
        } else if (name == QLatin1String("-isEllipse")) {
            options.ellipse = value == QLatin1String("true");
        } else if (name == QLatin1String("-output")) {
            options.output = value;
        }
    }
    return !options.output.isEmpty();
}

// Writes the bytes to a new file only this user can read; an existing file or link at the
// path is refused rather than followed.
bool writePrivately(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return false;
        }
        written += n;
    }
    return ::close(fd) == 0;
}

class RegionWindow : public QWidget
{
public:
    RegionWindow(const QPixmap &grab, const QRect &geometry, Options options)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_grab(grab),
          m_options(std::move(options))
    {
        setObjectName(QStringLiteral("ScreenCaptureRegion"));
        setGeometry(geometry);
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

    int result() const { return m_result; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_grab);
        QPainterPath dim;
        dim.addRect(rect());
        if (!m_selection.isEmpty()) {
            QPainterPath hole;
            shapePath(hole, m_selection);
            dim = dim.subtracted(hole);
        }
        painter.fillPath(dim, QColor(0, 0, 0, 110));
        if (!m_selection.isEmpty()) {
            painter.setPen(QPen(QColor(0, 174, 255), 1));
            painter.drawRect(m_selection);
            painter.drawText(m_selection.topLeft() + QPoint(2, -4),
                             QStringLiteral("%1 x %2").arg(m_selection.width()).arg(m_selection.height()));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton) {
            finish(kCancelled);
            return;
        }
        m_anchor = event->position().toPoint();
        m_selection = QRect();
        m_dragging = true;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            return;
        m_selection = selectionTo(event->position().toPoint());
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_selection = selectionTo(event->position().toPoint());
        if (m_selection.width() < 2 || m_selection.height() < 2) {
            m_selection = QRect();
            update();
            return;
        }
        finish(save() ? 0 : kFailed);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            finish(kCancelled);
    }

private:
    QRect selectionTo(QPoint end) const
    {
        // From the press to the release point, that point itself not included.
        QRect area(QPoint(qMin(m_anchor.x(), end.x()), qMin(m_anchor.y(), end.y())),
                   QSize(qAbs(end.x() - m_anchor.x()), qAbs(end.y() - m_anchor.y())));
        if (m_options.keepScale && m_options.target.width() > 0 && m_options.target.height() > 0) {
            // The region keeps the key's proportions: its height follows its width.
            const int height = qMax(1, area.width() * m_options.target.height() / m_options.target.width());
            area.setHeight(height);
            if (end.y() < m_anchor.y())
                area.moveBottom(m_anchor.y());
        }
        return area.intersected(rect());
    }

    void shapePath(QPainterPath &path, const QRectF &area) const
    {
        if (m_options.ellipse)
            path.addEllipse(area);
        else if (m_options.roundRect)
            path.addRoundedRect(area, area.width() / 8.0, area.height() / 8.0);
        else
            path.addRect(area);
    }

    bool save() const
    {
        const qreal ratio = m_grab.width() / qreal(qMax(1, width()));
        const QRect source(qRound(m_selection.x() * ratio), qRound(m_selection.y() * ratio),
                           qRound(m_selection.width() * ratio), qRound(m_selection.height() * ratio));
        QImage cut = m_grab.copy(source).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_options.ellipse || m_options.roundRect) {
            QImage masked(cut.size(), QImage::Format_ARGB32_Premultiplied);
            masked.fill(Qt::transparent);
            QPainter painter(&masked);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            shapePath(clip, QRectF(QPointF(0, 0), QSizeF(cut.size())));
            painter.setClipPath(clip);
            painter.drawImage(0, 0, cut);
            painter.end();
            cut = masked;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return cut.save(&buffer, "PNG") && writePrivately(m_options.output, bytes);
    }

    void finish(int code)
    {
        m_result = code;
        QCoreApplication::exit(code);
    }

    QPixmap m_grab;
    Options m_options;
    QPoint m_anchor;
    QRect m_selection;
    bool m_dragging = false;
    int m_result = kCancelled;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options))
        return kFailed;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kFailed;
    const QPixmap grab = screen->grabWindow(0);
    if (grab.isNull())
        return kFailed;
    RegionWindow window(grab, screen->geometry(), options);
    window.show();
    window.raise();
    window.activateWindow();
    window.setFocus();
    return app.exec();
}
