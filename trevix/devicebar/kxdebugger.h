#pragma once

#include <QMainWindow>
#include <QStringList>

class QTextEdit;

// The log window: diagnostic lines of the plug-in server, the settings window, the store, the
// account, the canvas, the inspector and the device events, each with a time stamp. It collects
// lines only while it is shown; what it shows stays across hiding. It is apart from the log file.
class KXDebugger : public QMainWindow
{
    Q_OBJECT

public:
    explicit KXDebugger(QWidget *parent = nullptr);

    QTextEdit *textArea() const { return m_text; }
    // The messages shown, without their time stamps (a message with line breaks spans lines).
    QStringList lines() const;

public slots:
    void onPrintLog(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTextEdit *m_text = nullptr;
    bool m_hidden = true;
};
