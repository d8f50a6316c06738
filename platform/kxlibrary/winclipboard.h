#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QMimeData;
class QTimer;

// The system clipboard for the text and password actions, which paste through it. A text
// copied as sensitive is marked for clipboard managers (not to be kept in their history), and
// the clipboard's previous content comes back once the text was pasted, or after a while when
// nobody fetched it, so a password never stays on the clipboard.
class WinClipboard : public QObject
{
    Q_OBJECT
public:
    static WinClipboard *instance();

    // Call on the GUI thread; other threads are handed over to it (blocking).
    static void copy(const QString &text, bool sensitive = false);
    static void clearClipboard();
    // The paste shortcut as key values of the hotkey key table (Control+V here).
    static QList<quint16> getPasteCommand();

    // After another program fetched a sensitive text, the previous content returns after this
    // grace; when nobody fetched it, after the lifetime.
    void setRestoreDelays(int afterPasteMs, int lifetimeMs);
    // Whether a sensitive text is on the clipboard now, waiting for its restore.
    bool isHoldingSensitiveText() const;

private:
    explicit WinClipboard(QObject *parent = nullptr);
    void copyOnThisThread(const QString &text, bool sensitive);
    void onSensitiveTextFetched();
    void restorePrevious();

    QMimeData *m_saved = nullptr;        // the content before the sensitive text
    const QMimeData *m_ours = nullptr;   // the sensitive content we put there (owned by Qt)
    QTimer *m_restoreTimer = nullptr;
    int m_afterPasteMs = 1000;
    int m_lifetimeMs = 30000;
};
