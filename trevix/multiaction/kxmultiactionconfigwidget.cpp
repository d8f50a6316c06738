#include "multiaction/kxmultiactionconfigwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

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
    setObjectName(QStringLiteral("KXMultiActionConfigWidget"));
    m_return = new QPushButton(QStringLiteral("<"), this);
    m_return->setObjectName(QStringLiteral("multiActionReturnButton"));
    m_return->setFixedSize(32, 32);
    m_title = new QLabel(kindTitle(m_kind), this);
    m_title->setObjectName(QStringLiteral("multiActionTitleLabel"));
    auto *header = new QHBoxLayout;
    header->addWidget(m_return);
    header->addWidget(m_title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addStretch(1);
    connect(m_return, &QPushButton::clicked, this, &KXMultiActionConfigWidget::sigShowActionCanvasWidget);
}

void KXMultiActionConfigWidget::setTextIndex(int kind)
{
    m_kind = kind;
    m_title->setText(kindTitle(kind));
}

void KXMultiActionConfigWidget::setMultiActionPointer(KXActionCanvasLabel *key) { m_key = key; }

KXActionCanvasLabel *KXMultiActionConfigWidget::multiActionPointer() const
{
    return qobject_cast<KXActionCanvasLabel *>(m_key.data());
}
