#include "kxlibrary/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

QString displayText(const QString &text, int maxChars)
{
    const bool cut = text.size() > maxChars;
    const QString kept = cut ? text.left(qMax(0, maxChars - 1)) : text;
    QString shown;
    shown.reserve(kept.size() + kept.size() / kRunChars + 2);
    int run = 0;
    for (const QChar c : kept) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kRunChars) {
            shown += QChar(0x200B);
            run = 1;
        }
        shown += c;
    }
    if (cut)
        shown += QChar(0x2026);
    return shown;
}

void limitToScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size();
    window->setMaximumSize(room);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
}

} // namespace ScreenFit
