#pragma once

#include <QDateTime>
#include <QRect>
#include <QWidget>

#include <functional>

class QCheckBox;
class QTextEdit;

// The log window: every entry of the run's log, without time stamps, never cleared. Each
// entry also goes with its time stamp into "UPDLog.txt".
class TextWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TextWindow(QWidget *parent = nullptr);

    void setLogCheckBox(QCheckBox *box) { logCheckBox = box; }
    QTextEdit *textArea() const { return text; }

    // Shows the entry and appends its line to the log file.
    void AppendLog(const QString &entry);
    // Shows an entry without writing a file; the controller writes its own file line.
    void showEntry(const QString &entry);

    // One line and a line feed in UTF-8, the folder made first; false after a warning.
    static bool appendToFile(const QString &filePath, const QString &line);
    // "[yyyy-MM-dd HH:mm:ss] text", the text verbatim.
    static QString fileLine(const QDateTime &when, const QString &entry);

    // Where the log window goes beside the main window's frame, as an outer frame: below it
    // at the preferred size when there is room, else above, right or left of it; when no side
    // holds the preferred size, on the side with the most room, made smaller down to the
    // minimum. It covers none of the main window and stays inside available; only when no side
    // holds even the minimum does it go below, moved inside.
    static QRect placementBeside(const QRect &mainFrame, const QSize &preferred, const QSize &minimum,
                                 const QRect &available);

    // The clock of the time stamps, so tests can fix it.
    void setClock(std::function<QDateTime()> now) { clock = std::move(now); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QTextEdit *text = nullptr;
    QCheckBox *logCheckBox = nullptr;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};
