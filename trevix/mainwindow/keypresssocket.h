#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QThread;

// A local socket that drives the inputs of the simulated device, for scripts and for trying
// Trevix without hardware (scripts/simulate-key.sh). One request per connection: a line with
// the key index (0-based, as the device view numbers its keys) or another input the handler
// reads (knobs, touches, plugging); the answer is one line, "ok" or "error: <why>" (the
// records of the device: that line and one line per request). The socket lives in
// a folder only the user can enter and accepts only the user's own connections.
// Connections are served on a thread of their own and the handler runs on this object's
// thread ahead of the work queued there (a posted event of high priority), so a press, as a
// device's report does, waits only for what that thread is doing, never behind its queue of
// repaints and other sockets' frames.
class KeyPressSocket : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QString(const QString &request)>; // empty: done; otherwise why not

    explicit KeyPressSocket(QObject *parent = nullptr);
    ~KeyPressSocket() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // "trevix-simulate-key" in the folder of the single-instance socket (XDG_RUNTIME_DIR, else
    // the user's cache folder: KXSingleInstance::socketPath); empty when there is none.
    static QString defaultPath();
    bool listen(const QString &path);

    // The client side: sends one request and returns the answer (or why none came).
    static QString press(const QString &path, const QString &key, int timeoutMs = 3000);

protected:
    bool event(QEvent *event) override;

private:
    void onNewConnection();

    QThread *m_thread = nullptr;
    QLocalServer *m_server = nullptr; // lives on m_thread
    Handler m_handler;
};
