/*
 * Puts text on the system clipboard and, for sensitive text, brings the former content back
 * afterwards. copy and clearClipboard hand their work to one shared object on its own thread. A
 * sensitive copy saves the current content, installs a SensitiveMimeData and starts the timer with
 * the long lifetime; a read of the text cuts the timer to the short grace, and its timeout runs
 * restorePrevious. While m_ours is set such a text is pending, and m_saved holds what is to come
 * back.
 */
#include "kxlibrary/winclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

const QString kPasswordHint = QStringLiteral("x-kde-passwordManagerHint");

// Notices when the sensitive text is read, which is when a program pastes it.
class SensitiveMimeData : public QMimeData
{
public:
    explicit SensitiveMimeData(std::function<void()> onFetched) : m_onFetched(std::move(onFetched)) {}

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        // Reading only the hint is not a paste and does not count. The callback is queued because
        // this read happens while the data is being handed out; the timer is touched only once the
        // event loop runs again.
        if (mimeType != kPasswordHint && m_onFetched)
            QMetaObject::invokeMethod(qApp, m_onFetched, Qt::QueuedConnection);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::function<void()> m_onFetched;
};

// Copies the bytes of each format, because the clipboard's own object does not outlive the next
// change of content. A null source gives an empty object, which restorePrevious treats as nothing
// to restore. The caller owns the result.
QMimeData *copyOf(const QMimeData *source)
{
    auto *copy = new QMimeData;
    if (!source)
        return copy;
    for (const QString &format : source->formats())
        copy->setData(format, source->data(format));
    return copy;
}

} // namespace

WinClipboard *WinClipboard::instance()
{
    static QPointer<WinClipboard> clipboard;
    if (!clipboard && qApp) {
        clipboard = new WinClipboard(qApp);
        if (clipboard->thread() != qApp->thread())
            clipboard->moveToThread(qApp->thread());
    }
    return clipboard;
}

WinClipboard::WinClipboard(QObject *parent)
    : QObject(parent)
{
    m_restoreTimer = new QTimer(this);
    m_restoreTimer->setSingleShot(true);
    connect(m_restoreTimer, &QTimer::timeout, this, &WinClipboard::restorePrevious);
}

void WinClipboard::setRestoreDelays(int afterPasteMs, int lifetimeMs)
{
    // Negative delays become 0. A timer already running keeps its interval until it is next
    // started.
    m_afterPasteMs = qMax(0, afterPasteMs);
    m_lifetimeMs = qMax(0, lifetimeMs);
}

bool WinClipboard::isHoldingSensitiveText() const
{
    return m_ours != nullptr;
}

void WinClipboard::copy(const QString &text, bool sensitive)
{
    WinClipboard *clipboard = instance();
    if (!clipboard) {
        qWarning("Clipboard: no application object");
        return;
    }
    // A blocking queued call to the current thread would deadlock, hence the direct call. Other
    // threads wait until the text is set, so a paste they send after copy returns comes after it.
    if (QThread::currentThread() == clipboard->thread())
        clipboard->copyOnThisThread(text, sensitive);
    else
        QMetaObject::invokeMethod(clipboard, [=] { clipboard->copyOnThisThread(text, sensitive); },
                                  Qt::BlockingQueuedConnection);
}

void WinClipboard::copyOnThisThread(const QString &text, bool sensitive)
{
    QClipboard *system = QGuiApplication::clipboard();
    if (!sensitive) {
        // A plain copy replaces a pending sensitive text for good; nothing is restored then.
        m_restoreTimer->stop();
        delete m_saved;
        m_saved = nullptr;
        m_ours = nullptr;
        system->setText(text);
        return;
    }
    // Only the first of several sensitive copies saves the content. With "note" on the clipboard
    // and then passwords A and B, m_saved stays "note"; saving again would bring A back after B.
    if (!m_ours) {
        delete m_saved;
        m_saved = copyOf(system->mimeData());
    }
    QPointer<WinClipboard> self(this);
    auto *data = new SensitiveMimeData([self] { if (self) self->onSensitiveTextFetched(); });
    data->setText(text);
    data->setData(kPasswordHint, QByteArrayLiteral("secret"));
    // The clipboard takes ownership of data below, so m_ours serves only for comparison and is not
    // deleted by this class.
    m_ours = data;
    system->setMimeData(data);
    m_restoreTimer->start(m_lifetimeMs);
}

void WinClipboard::onSensitiveTextFetched()
{
    if (!m_ours)
        return;
    // The wait is only ever shortened. With the default delays, a read with 25000 ms left restarts
    // the timer at 1000; another read with 600 ms left changes nothing, so repeated reads cannot
    // postpone the restore.
    if (!m_restoreTimer->isActive() || m_restoreTimer->remainingTime() > m_afterPasteMs)
        m_restoreTimer->start(m_afterPasteMs);
}

void WinClipboard::restorePrevious()
{
    QClipboard *system = QGuiApplication::clipboard();
    // Only while our text is still there: a copy by the user since then wins.
    if (m_ours && system->ownsClipboard() && system->mimeData() == m_ours) {
        if (m_saved && !m_saved->formats().isEmpty()) {
            system->setMimeData(m_saved);
            m_saved = nullptr;   // the clipboard owns it now
        } else {
            system->clear();
        }
    }
    // m_saved is still set here when other content has replaced ours or when the saved content was
    // empty. After a hand-over it is null, and deleting null does nothing.
    delete m_saved;
    m_saved = nullptr;
    m_ours = nullptr;
}

void WinClipboard::clearClipboard()
{
    WinClipboard *clipboard = instance();
    if (!clipboard)
        return;
    auto clear = [clipboard] {
        // Stopping the timer and dropping the saved content keeps a pending restore from refilling
        // the clipboard that is being emptied.
        clipboard->m_restoreTimer->stop();
        delete clipboard->m_saved;
        clipboard->m_saved = nullptr;
        clipboard->m_ours = nullptr;
        QGuiApplication::clipboard()->clear();
    };
    if (QThread::currentThread() == clipboard->thread())
        clear();
    else
        QMetaObject::invokeMethod(clipboard, clear, Qt::BlockingQueuedConnection);
}

QList<quint16> WinClipboard::getPasteCommand()
{
    return {59, 9};   // Control, V
}
