#include "actionlist/kxsearchbox.h"

#include "common/languageutilities.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

KXSearchBox::KXSearchBox(QWidget *parent) : QLineEdit(parent)
{
    m_glyph = new QAction(QIcon(QStringLiteral(":/images/search_icon_646464.png")), QString(), this);
    m_glyph->setEnabled(false);
    addAction(m_glyph, QLineEdit::LeadingPosition);

    // Its icon is read when it first shows (with the first text).
    m_clearButton = new QPushButton(this);
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->installEventFilter(this);
    m_clearButton->hide();
    connect(m_clearButton, &QPushButton::clicked, this, &QLineEdit::clear);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_clearButton);

    setPlaceholderText(LanguageUtilities::instance()->getTranslation(QStringLiteral("Search"), QStringLiteral("搜索")));
    connect(this, &QLineEdit::textChanged, this, &KXSearchBox::onSearchContentChanged);
}

void KXSearchBox::onSearchContentChanged(const QString &text)
{
    if (!text.isEmpty() && m_clearButton->isHidden()) {
        if (m_clearButton->icon().isNull())
            m_clearButton->setIcon(QIcon(QStringLiteral(":/images/cancel_icon_e6e6e6.png")));
        m_clearButton->show();
        // The text stops short of the button.
        setTextMargins(0, 0, m_clearButton->width(), 0);
    } else if (text.isEmpty() && !m_clearButton->isHidden()) {
        m_clearButton->hide();
    }
    if (text.isEmpty())
        emit sigCancelSearch();
    else
        emit sigSearchContentChanged(text);
}

bool KXSearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clearButton) {
        if (event->type() == QEvent::Enter)
            m_clearButton->setIcon(QIcon(QStringLiteral(":/images/cancel_icon_ffffff.png")));
        else if (event->type() == QEvent::Leave)
            m_clearButton->setIcon(QIcon(QStringLiteral(":/images/cancel_icon_e6e6e6.png")));
    }
    return QLineEdit::eventFilter(watched, event);
}
