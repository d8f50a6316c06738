#include "inputwidgets/kxpagegotoactionselectbutton.h"

#include "inputwidgets/inspectedkeysource.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonArray>
#include <QPointer>

KXPageGotoActionSelectButton::KXPageGotoActionSelectButton(const InspectedKeySource *inspector, QWidget *parent)
    : KXBaseSelectButton(parent)
    , m_inspector(inspector)
{
}

void KXPageGotoActionSelectButton::refreshItems()
{
    KXActionCanvasLabel *key = inspectedKey(m_inspector);
    if (!key)
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QJsonObject pages = store->getProfilePages(KXProfileManager::getCurrentMainKXProfileName(),
                                                     KXProfileManager::getCurrentMainKXProfilePath());
    const int pageCount = qMax(1, int(pages.value(QStringLiteral("Pages")).toArray().size()));
    const QJsonValue stored = key->getSettings(-1).value(QStringLiteral("PageIndex"));
    const int page = stored.toInt(1);
    if (count() != pageCount) {
        clearItems();
        for (int number = 1; number <= pageCount; ++number)
            addItem(QString::number(number), QString());
        setDefaultItem(page >= 1 && page <= pageCount ? page - 1 : 0);
    }
    // A target page that is gone (deleted since, or never there) shows as the first page:
    // the first page is then stored, so a press goes where the picker says. Stored once the
    // paint or fill that found it is over, and only while the same action is still shown.
    if (stored.isUndefined() || (page >= 1 && page <= pageCount) || m_repairPending)
        return;
    m_repairPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, shown = QPointer<KXActionCanvasLabel>(key), stored] {
            m_repairPending = false;
            KXActionCanvasLabel *now = inspectedKey(m_inspector);
            if (shown && now == shown && now->getSettings(-1).value(QStringLiteral("PageIndex")) == stored) {
                setDefaultItem(0);
                emit sigIndexChanged(0);
            }
        },
        Qt::QueuedConnection);
}

void KXPageGotoActionSelectButton::paintEvent(QPaintEvent *event)
{
    refreshItems();
    KXBaseSelectButton::paintEvent(event);
}
