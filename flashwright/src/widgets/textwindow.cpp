#include "textwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include <optional>

#include "os/screenfit.h"

namespace {

constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 60;

} // namespace

TextWindow::TextWindow(QWidget *parent)
    : QWidget(parent)
{
    // 800 x 170, and smaller where the screen leaves less room beside the main window.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(800, 170);
    resize(800, 170);
    setWindowTitle(QStringLiteral("Log"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    text = new QTextEdit(this);
    text->setReadOnly(true);
    layout->addWidget(text);
}

void TextWindow::showEntry(const QString &entry)
{
    // Entries carry device and server texts: shown as plain text, never as markup.
    text->moveCursor(QTextCursor::End);
    if (!text->document()->isEmpty())
        text->insertPlainText(QStringLiteral("\n"));
    text->insertPlainText(entry);
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
}

void TextWindow::AppendLog(const QString &entry)
{
    showEntry(entry);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    appendToFile(QDir(folder).filePath(QStringLiteral("UPDLog.txt")), fileLine(clock(), entry));
}

QString TextWindow::fileLine(const QDateTime &when, const QString &entry)
{
    return QLatin1Char('[') + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("] ") + entry;
}

bool TextWindow::appendToFile(const QString &filePath, const QString &line)
{
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        qWarning() << "Cannot create the log folder:" << info.absolutePath();
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        qWarning() << "Cannot open the file for writing:" << filePath << file.errorString() << "cwd:" << QDir::currentPath();
        return false;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << line << "\n";
    return true;
}

QRect TextWindow::placementBeside(const QRect &mainFrame, const QSize &preferred, const QSize &minimum,
                                  const QRect &available)
{
    enum class Side { Below, Above, Right, Left };
    // The free part of the screen on one side of the main window.
    const auto room = [&](Side side) {
        switch (side) {
        case Side::Below:
            return QRect(QPoint(available.left(), mainFrame.bottom() + 1), available.bottomRight());
        case Side::Above:
            return QRect(available.topLeft(), QPoint(available.right(), mainFrame.top() - 1));
        case Side::Right:
            return QRect(QPoint(mainFrame.right() + 1, available.top()), available.bottomRight());
        case Side::Left:
            return QRect(available.topLeft(), QPoint(mainFrame.left() - 1, available.bottom()));
        }
        return QRect();
    };
    // Against the main window's edge, lined up with its left or top edge as far as the room allows.
    const auto placed = [&](Side side, const QSize &size) {
        QPoint corner;
        switch (side) {
        case Side::Below:
            corner = QPoint(mainFrame.left(), mainFrame.bottom() + 1);
            break;
        case Side::Above:
            corner = QPoint(mainFrame.left(), mainFrame.top() - size.height());
            break;
        case Side::Right:
            corner = QPoint(mainFrame.right() + 1, mainFrame.top());
            break;
        case Side::Left:
            corner = QPoint(mainFrame.left() - size.width(), mainFrame.top());
            break;
        }
        return QRect(ScreenFit::insidePosition(QRect(corner, size), room(side)), size);
    };

    std::optional<Side> best;
    QSize bestSize;
    for (Side side : {Side::Below, Side::Above, Side::Right, Side::Left}) {
        const QRect free = room(side).intersected(available);
        if (free.isEmpty())
            continue;
        const QSize size = preferred.boundedTo(free.size());
        if (size == preferred)
            return placed(side, size);
        const bool usable = size.width() >= minimum.width() && size.height() >= minimum.height();
        if (usable && (!best || qint64(size.width()) * size.height() > qint64(bestSize.width()) * bestSize.height())) {
            best = side;
            bestSize = size;
        }
    }
    if (best)
        return placed(*best, bestSize);
    const QRect below(QPoint(mainFrame.left(), mainFrame.bottom() + 1), preferred);
    return QRect(ScreenFit::insidePosition(below, available), preferred);
}

void TextWindow::closeEvent(QCloseEvent *event)
{
    qDebug() << "Window closed";
    if (logCheckBox)
        logCheckBox->setChecked(false);
    event->ignore();
    hide();
}
