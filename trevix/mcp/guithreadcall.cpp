#include "mcp/guithreadcall.h"

#include "actions/guithreadmailbox.h"

#include <atomic>

namespace {

std::atomic<long long> s_timeoutMs{5000};

GuiThreadMailbox *mailbox()
{
    // Made on the first caller's thread and handed to the GUI thread, which runs its steps.
    static GuiThreadMailbox *box = [] {
        auto *created = new GuiThreadMailbox;
        created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return box;
}

} // namespace

namespace GuiThreadCall {

void prepare()
{
    mailbox();
}

std::chrono::milliseconds timeout()
{
    return std::chrono::milliseconds(s_timeoutMs.load());
}

void setTimeout(std::chrono::milliseconds value)
{
    s_timeoutMs = value.count();
}

void post(std::function<void()> step)
{
    mailbox()->post(std::move(step));
}

} // namespace GuiThreadCall
