#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

// Applies the titles and images plug-ins send to keys in turns of the event loop of at most
// a couple of milliseconds, behind everything else that waits there: a key press reaches its
// plug-in after at most one such turn, however many plug-ins send looks. A change still waiting when a newer
// one of the same kind for the same context comes is replaced by it in its place (the last
// one wins, none is lost at the end). Every other plug-in command flushes the waiting
// changes first, so commands still take effect in the order they came.
class PluginLookPacer : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Title,
        Image,     // a data URI or the empty image: only the newest one counts
        NamedImage // a file name: checked and applied each, never replaced
    };

    explicit PluginLookPacer(QObject *parent = nullptr);

    // state: the state the change sets, -1 none; a change that sets one is replaced only by
    // one that sets one too.
    void post(Kind kind, const QString &context, int state, std::function<void()> apply);
    // Applies every waiting change now, in order.
    void flush();
    int waiting() const { return int(m_changes.size()); }
    // How long one turn may apply changes (0: one change a turn).
    void setTurnBudgetMs(int ms) { m_turnBudgetMs = ms; }
    static constexpr int kTurnBudgetMs = 2;

protected:
    bool event(QEvent *event) override;

private:
    struct Change
    {
        Kind kind;
        QString context;
        int state;
        std::function<void()> apply;
    };

    void schedule();

    std::deque<Change> m_changes;
    bool m_scheduled = false;
    int m_turnBudgetMs = kTurnBudgetMs;
};
