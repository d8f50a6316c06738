#include "devicebar/kxdebugger.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kMaxLines = 5000;
}

KXDebugger::KXDebugger(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Log"));
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setMaximumBlockCount(kMaxLines);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(800, 500);
}

void KXDebugger::onPrintLog(const QString &text)
{
    m_lines.append(text);
    if (m_lines.size() > kMaxLines)
        m_lines.removeFirst();
    m_view->appendPlainText(text);
}
