#include "kxlibrary/boxowner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The window the box hidden last spoke for, until the event loop's next turn: a box opened
// right after another one was answered (a failure told after a question) speaks for the same
// window, before the window manager has moved the focus anywhere.
QPointer<QWidget> &justAnsweredFor()
{
    static QPointer<QWidget> owner;
    return owner;
}

bool isShown(const QWidget *window)
{
    return window && window->isVisible() && !window->isMinimized();
}

class OwnerKeeper : public QObject
{
public:
    OwnerKeeper(QWidget *box, QWidget *owner) : QObject(box), m_box(box), m_owner(owner) {}
    QWidget *owner() const { return m_owner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show && m_owner && m_box->windowHandle() && m_owner->windowHandle())
            m_box->windowHandle()->setTransientParent(m_owner->windowHandle());
        else if (event->type() == QEvent::Hide && !event->spontaneous() && m_owner)
            bringBack(m_owner);
        return QObject::eventFilter(watched, event);
    }

private:
    static void bringBack(QWidget *owner)
    {
        justAnsweredFor() = owner;
        // After what the answer sets off on this turn; a box opened meanwhile brings the
        // window back itself when it goes.
        QTimer::singleShot(0, owner, [owner] {
            if (justAnsweredFor() == owner)
                justAnsweredFor() = nullptr;
            QWidget *modal = QApplication::activeModalWidget();
            if ((modal && modal != owner) || !isShown(owner))
                return;
            owner->raise();
            owner->activateWindow();
        });
    }

    QWidget *m_box;
    QPointer<QWidget> m_owner;
};

OwnerKeeper *keeperOf(const QWidget *box)
{
    if (!box)
        return nullptr;
    for (QObject *child : box->children()) {
        if (auto *keeper = dynamic_cast<OwnerKeeper *>(child))
            return keeper;
    }
    return nullptr;
}

} // namespace

QWidget *BoxOwner::ownerOf(const QWidget *box)
{
    const OwnerKeeper *keeper = keeperOf(box);
    return keeper ? keeper->owner() : nullptr;
}

QWidget *BoxOwner::windowFor(QWidget *fallback)
{
    QWidget *window = QApplication::activeWindow();
    // A box that is going speaks for its own window still.
    while (window && !isShown(window) && ownerOf(window))
        window = ownerOf(window);
    if (isShown(window))
        return window;
    if (isShown(justAnsweredFor()))
        return justAnsweredFor();
    QWidget *own = fallback ? fallback->window() : nullptr;
    return isShown(own) ? own : nullptr;
}

void BoxOwner::standAbove(QWidget *box, QWidget *owner)
{
    if (!box || !owner || box == owner || !box->isWindow())
        return;
    owner = owner->window();
    if (owner == box)
        return;
    delete keeperOf(box);
    box->installEventFilter(new OwnerKeeper(box, owner));
}
