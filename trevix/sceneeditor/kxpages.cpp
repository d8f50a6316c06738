#include "sceneeditor/kxpages.h"

#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QJsonArray>

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const char kPageButtonStyle[] =
    "QPushButton { color: rgb(150, 150, 150); background-color: rgb(50, 50, 50); border: 2px solid rgb(71, 71, 71); "
    "border-radius: 10px; }"
    "QPushButton:hover { background-color: rgb(60, 60, 60); }"
    "QPushButton:checked { color: rgb(45, 45, 45); background-color: rgb(200, 200, 200); }"
    "QPushButton:focus { outline: none; }";

} // namespace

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
        // The page number in the page bar's own colours (light on the dark bar; the current
        // page dark on light), never the platform's black.
        button->setStyleSheet(QString::fromLatin1(kPageButtonStyle));
        connect(button, &QPushButton::clicked, this, [this, page] { clickPage(page); });
        m_row->addWidget(button);
        m_buttons.append(button);
    }
    gotoPage(1);
}

void KXPages::initPageWidget(const QJsonObject &, bool)
{
    m_pageNames.clear();
    if (!m_mainName.isEmpty() && !m_mainPath.isEmpty()) {
        const QJsonArray pages = KXProfileManager::instance()
                                     ->getProfilePages(m_mainName, m_mainPath)
                                     .value(QLatin1String("Pages"))
                                     .toArray();
        for (const QJsonValue &page : pages)
            m_pageNames.append(page.toString());
    }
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

void KXPages::clickPage(int page)
{
    if (page < 1 || page > m_buttons.size()) {
        return;
    }
    if (page == m_currentPage) {
        m_buttons[page - 1]->setChecked(true);
        return;
    }
    gotoPage(page);
    const QString name = pageFolderName(page);
    if (!name.isEmpty() && !m_mainName.isEmpty()) {
        KXProfileManager *store = KXProfileManager::instance();
        QJsonObject pages = store->getProfilePages(m_mainName, m_mainPath);
        pages.insert(QLatin1String("Current"), name);
        store->saveProfilePages(pages, m_mainName, m_mainPath);
    }
    // A page the list does not name still changes: the view then reports it as missing.
    emit sigPageChanged(name.isEmpty() ? QString::number(page) : name);
}

void KXPages::previousPage()
{
    if (m_buttons.isEmpty())
        return;
    clickPage(m_currentPage <= 1 ? m_buttons.size() : m_currentPage - 1);
}

void KXPages::nextPage()
{
    if (m_buttons.isEmpty())
        return;
    clickPage(m_currentPage >= m_buttons.size() ? 1 : m_currentPage + 1);
}

QString KXPages::pageFolderName(int page) const
{
    if (page == 1 && m_pageNames.isEmpty())
        return m_mainName;
    return m_pageNames.value(page - 1);
}
