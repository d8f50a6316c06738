/*
 * Shows two spin boxes for a sub-action's delays and reports them as a pair. A user's change in
 * either box runs onDelaysChanged, which sends both current values; setMultiActionDelays sets both
 * from code and sends at most one report. The flag m_setting keeps the boxes' own signals quiet
 * during that.
 */
#include "multiaction/kxmultiactiondelaysconfigwidget.h"

#include "appearance/kxspinbox.h"
#include "common/languageutilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

// Limits in milliseconds, shared by the boxes and by setMultiActionDelays so that both hold values
// to the same range.
constexpr int kMinimum = 1;
constexpr int kMaximum = 5000;

QLabel *delayIcon(const char *picture, const char *tipKey, const char *tipFallback, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setFixedSize(50, 24);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QString::fromLatin1(picture)));
    icon->setToolTip(LanguageUtilities::instance()->getTranslation(QString::fromLatin1(tipKey), QString::fromUtf8(tipFallback)));
    return icon;
}

KXSpinBox *delaySpinBox(int value, QWidget *parent)
{
    auto *box = new KXSpinBox(parent);
    // Without keyboard tracking a typed 250 is reported once, when editing ends, and not as 2, 25
    // and 250.
    box->setKeyboardTracking(false);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setFixedHeight(24);
    box->setObjectName(QStringLiteral("clickDelaySpinBox"));
    // The range must precede the value: a QSpinBox goes from 0 to 99 by default and would cut the
    // second box's 100 to 99.
    box->setRange(kMinimum, kMaximum);
    box->setSingleStep(1);
    box->setValue(value);
    box->setPrefix(QString());
    box->setSuffix(QStringLiteral(" ") + LanguageUtilities::text("MillisecondsUnit", QStringLiteral("ms")));
    box->setStyleSheet(QStringLiteral(
        "QSpinBox { color: white; background-color: rgb(85, 85, 85); border-radius: 3px; }"
        "QSpinBox::up-button { image: url(:/images/arrow_up_icon.png); background-color: rgb(85, 85, 85); border-width: 2px; }"
        "QSpinBox::down-button { image: url(:/images/arrow_down_icon.png); background-color: rgb(85, 85, 85); border-width: 2px; }"
        "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: rgb(100, 100, 100); }"
        "QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background-color: rgb(90, 90, 90); }"));
    return box;
}

} // namespace

KXMultiActionDelaysConfigWidget::KXMultiActionDelaysConfigWidget(QWidget *parent) : QWidget(parent)
{
    QLabel *pressIcon = delayIcon(":/images/keydownup.png", "MultiactionClickDelayToolTips", "按键按下到按键释放的延迟", this);
    // Each box gets its starting value before it is connected, so construction reports no change.
    m_first = delaySpinBox(1, this);
    connect(m_first, &QSpinBox::valueChanged, this, &KXMultiActionDelaysConfigWidget::onDelaysChanged);
    QLabel *gapIcon = delayIcon(":/images/keykey.png", "MultiactionKeykeyDelayToolTips", "两个动作之间的延迟", this);
    m_second = delaySpinBox(100, this);
    connect(m_second, &QSpinBox::valueChanged, this, &KXMultiActionDelaysConfigWidget::onDelaysChanged);

    auto *row = new QHBoxLayout(this);
    row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(pressIcon);
    row->addWidget(m_first);
    row->addSpacing(5);
    row->addWidget(gapIcon);
    row->addWidget(m_second);
}

void KXMultiActionDelaysConfigWidget::onDelaysChanged(int)
{
    // sender() is null when the slot is called directly, and such a call reports nothing. The
    // value passed in is ignored because listeners need both delays.
    if (!sender() || m_setting)
        return;
    emit sigDelaysChanged(m_first->value(), m_second->value());
}

void KXMultiActionDelaysConfigWidget::setMultiActionDelays(int delay1, int delay2)
{
    // A request for 0 and 6000 becomes 1 and 5000. The comparison uses these bounded values and
    // must come before the boxes are set: with the boxes at 1 and 100, asking for 0 and 100
    // reports nothing.
    const int first = qBound(kMinimum, delay1, kMaximum);
    const int second = qBound(kMinimum, delay2, kMaximum);
    const bool changed = first != m_first->value() || second != m_second->value();
    // Both boxes change before the pair is reported: a half-set pair would store the new
    // first value with the old second one.
    m_setting = true;
    // setValue emits valueChanged at once, while the flag is still up, so onDelaysChanged returns
    // without a report.
    m_first->setValue(first);
    m_second->setValue(second);
    m_setting = false;
    if (changed)
        emit sigDelaysChanged(first, second);
}
