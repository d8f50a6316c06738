#include "sceneeditor/kxpages.h"

#include <QHBoxLayout>
#include <QPushButton>

KXPages::KXPages(QWidget *parent) : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
}

void KXPages::clearPageLayout()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_currentPage = 0;
}

void KXPages::createButtonAndMenus(int count, bool)
{
    clearPageLayout();
    for (int page = 1; page <= qMax(1, count); ++page) {
        auto *button = new QPushButton(QString::number(page), this);
        button->setCheckable(true);
        button->setFixedSize(28, 28);
        connect(button, &QPushButton::clicked, this, [this, page] {
            if (gotoPage(page))
                emit sigPageChanged(QString::number(page));
        });
        m_row->addWidget(button);
        m_buttons.append(button);
    }
    gotoPage(1);
}

void KXPages::initPageWidget(const QJsonObject &, bool)
{
    if (m_currentPage == 0 && !m_buttons.isEmpty())
        gotoPage(1);
}

bool KXPages::gotoPage(int page)
{
    if (page < 1 || page > m_buttons.size())
        return false;
    m_currentPage = page;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i + 1 == page);
    return true;
}
