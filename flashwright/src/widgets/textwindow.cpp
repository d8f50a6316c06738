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

TextWindow::TextWindow(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(800, 170);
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

void TextWindow::closeEvent(QCloseEvent *event)
{
    qDebug() << "Window closed";
    if (logCheckBox)
        logCheckBox->setChecked(false);
    event->ignore();
    hide();
}
