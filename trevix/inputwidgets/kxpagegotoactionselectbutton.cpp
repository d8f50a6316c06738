#include "inputwidgets/kxpagegotoactionselectbutton.h"

#include "inputwidgets/inspectedkeysource.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonArray>

KXPageGotoActionSelectButton::KXPageGotoActionSelectButton(const InspectedKeySource *inspector, QWidget *parent)
    : KXBaseSelectButton(parent)
    , m_inspector(inspector)
{
}

void KXPageGotoActionSelectButton::refreshItems()
{
    const KXActionCanvasLabel *key = inspectedKey(m_inspector);
    if (!key)
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QJsonObject pages = store->getProfilePages(KXProfileManager::getCurrentMainKXProfileName(),
                                                     KXProfileManager::getCurrentMainKXProfilePath());
    const int pageCount = qMax(1, int(pages.value(QStringLiteral("Pages")).toArray().size()));
    int page = key->getSettings(-1).value(QStringLiteral("PageIndex")).toInt(0);
    if (page < 2)
        page = 1;
    if (count() == pageCount)
        return;
    clearItems();
    for (int number = 1; number <= pageCount; ++number)
        addItem(QString::number(number), QString());
    setDefaultItem(page <= pageCount ? page - 1 : 0);
}

void KXPageGotoActionSelectButton::paintEvent(QPaintEvent *event)
{
    refreshItems();
    KXBaseSelectButton::paintEvent(event);
}
