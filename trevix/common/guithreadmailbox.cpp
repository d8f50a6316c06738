#include "common/guithreadmailbox.h"

#include <QCoreApplication>
#include <QThread>

GuiThreadMailbox &GuiThreadMailbox::gui()
{
    static GuiThreadMailbox *box = [] {
        auto *created = new GuiThreadMailbox;
        created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *box;
}

void GuiThreadMailbox::post(std::function<void()> step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.append(std::move(step));
    }
    QMetaObject::invokeMethod(this, [this] { runNext(); }, Qt::QueuedConnection);
}

void GuiThreadMailbox::runNext()
{
    std::function<void()> step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_steps.isEmpty())
            return;
        step = m_steps.takeFirst();
    }
    step();
}

bool GuiThreadMailbox::onOwnThread() const
{
    return QThread::currentThread() == thread();
}

bool GuiThreadMailbox::hasApplication()
{
    return QCoreApplication::instance() != nullptr;
}
