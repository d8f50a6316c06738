#pragma once

#include <QWidget>

class QPlainTextEdit;

// The log window: lines of the plug-in server, the settings window, the store and the
// device connection, shown on request. Its tools (filters, export) come with the device bar.
class KXDebugger : public QWidget
{
    Q_OBJECT

public:
    explicit KXDebugger(QWidget *parent = nullptr);
    QStringList lines() const { return m_lines; }

public slots:
    void onPrintLog(const QString &text);

private:
    QPlainTextEdit *m_view = nullptr;
    QStringList m_lines;
};
