/*
 * Records the requested page, then shows the store window and brings it forward.
 */
#include "store/kxstore.h"

KXStore::KXStore(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Store"));
    resize(1100, 760);
}

void KXStore::showPage(const QString &page)
{
    m_page = page;
    show();
    raise();
    activateWindow();
}
