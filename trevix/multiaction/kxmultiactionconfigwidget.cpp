#include "multiaction/kxmultiactionconfigwidget.h"

#include "common/languageutilities.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString kindTitle(int kind)
{
    static const char *const keys[][2] = {
        {"Multiaction", "多重操作"},       {"KnobOperationGroup", "旋钮操作组"},
        {"MultiactionActionLunBo", "轮播"}, {"MultiactionActionToggle", "切换"},
        {"MultiactionActionWheel", "滚轮"}, {"MultiactionActionTrigger", "触发"},
    };
    if (kind < 0 || kind > 5)
        kind = 0;
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(keys[kind][0]), QString::fromUtf8(keys[kind][1]));
}

} // namespace

KXMultiActionConfigWidget::KXMultiActionConfigWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiActionEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_done = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Done"), QStringLiteral("Done")), this);
    m_done->setObjectName(QStringLiteral("multiActionDone"));
    m_kindTitle = new QLabel(kindTitle(m_kind), this);
    m_kindTitle->setObjectName(QStringLiteral("multiActionKindTitle"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_kindTitle);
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

void KXMultiActionConfigWidget::setTextIndex(int kind)
{
    m_kind = kind;
    m_kindTitle->setText(kindTitle(kind));
}
