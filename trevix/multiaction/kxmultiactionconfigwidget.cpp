#include "multiaction/kxmultiactionconfigwidget.h"

#include "common/languageutilities.h"

#include <QPushButton>
#include <QVBoxLayout>

KXMultiActionConfigWidget::KXMultiActionConfigWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiActionEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_done = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Done"), QStringLiteral("Done")), this);
    m_done->setObjectName(QStringLiteral("multiActionDone"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_done, 0, Qt::AlignRight);
    connect(m_done, &QPushButton::clicked, this, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);
}

void KXMultiActionConfigWidget::setMultiActionPointer(QObject *key)
{
    if (m_key != key)
        m_titles.clear();
    m_key = key;
}

void KXMultiActionConfigWidget::setMultiActionTitle(const QString &title, int index)
{
    if (index < 0)
        return;
    while (m_titles.size() <= index)
        m_titles.append(QString());
    m_titles[index] = title;
}
