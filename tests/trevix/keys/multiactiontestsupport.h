#pragma once

#include "executiontestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"

#include "common/guithreadmailbox.h"
#include "actions/multiactioncancellation.h"

#include <QCoreApplication>

#include <atomic>

namespace KeyTest {

// The recording executor of run tests: the waits of a run are written into the same log as
// the desktop effects of its items (both reach the GUI thread in the order the worker made
// them) and return at once. A wait of the held length blocks until the run is cancelled, so
// a test can stop a run in the middle of that wait.
class RecordingWaiter : public MultiActionWaiter
{
public:
    explicit RecordingWaiter(QStringList *log) : m_log(log) { MultiActionWaiter::setInstance(this); }
    ~RecordingWaiter() override { MultiActionWaiter::setInstance(nullptr); }

    void wait(MultiActionCancellation &token, qint64 ms) override
    {
        QStringList *log = m_log;
        m_mailbox.post([log, ms] { log->append(QStringLiteral("wait %1").arg(ms)); });
        if (ms == heldMs.load()) {
            ++held;
            token.waitFor(-1);
        }
    }

    std::atomic<qint64> heldMs{-1};
    std::atomic<int> held{0};

private:
    QStringList *m_log;
    GuiThreadMailbox m_mailbox;
};

// A multi-action key on an open simulated device; items are text items whose effect in the
// log is "type <text>".
class MultiActionFixture : public ExecutionFixture
{
protected:
    void SetUp() override
    {
        ExecutionFixture::SetUp();
        waiter = std::make_unique<RecordingWaiter>(&desktop.calls);
    }

    void TearDown() override
    {
        if (key)
            key->shutdownMultiActions();
        waiter.reset();
        KeyActionRunner::setRandomItemChooser(nullptr);
        ExecutionFixture::TearDown();
    }

    static QJsonObject item(const QString &text, const QJsonValue &delay1 = QJsonValue::Undefined,
                            const QJsonObject &settings = QJsonObject())
    {
        QJsonObject itemSettings = settings;
        itemSettings.insert(QStringLiteral("pastedText"), text);
        QJsonObject object{{"UUID", "com.quenby.trevix.system.text"}, {"Settings", itemSettings}};
        if (!delay1.isUndefined())
            object.insert(QStringLiteral("MultiActionDelays"), QJsonObject{{"Delay1", delay1}});
        return object;
    }

    static QJsonObject delayItem(const QJsonValue &delay)
    {
        QJsonObject settings;
        if (!delay.isUndefined())
            settings.insert(QStringLiteral("delay"), delay);
        return QJsonObject{{"UUID", "com.quenby.trevix.multiactions.delay"}, {"Settings", settings}};
    }

    void useMultiAction(const char *kind, const QJsonArray &items, const QJsonObject &settings = QJsonObject())
    {
        key->setActionData(multiActionRecord(kind, items, settings));
        desktop.calls.clear();
    }

    // Waits (events running) until every run of the key has finished and been reaped, then
    // lets the effects they posted run.
    void finishRuns()
    {
        QDeadlineTimer deadline(kWaitMs);
        while (key->model().runner().runCount() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(key->model().runner().runCount(), 0);
        QCoreApplication::processEvents();
    }

    // Waits until a run blocks in the held wait.
    void waitUntilHeld(int count = 1)
    {
        QDeadlineTimer deadline(kWaitMs);
        while (waiter->held.load() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(waiter->held.load(), count);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<RecordingWaiter> waiter;
};

} // namespace KeyTest
