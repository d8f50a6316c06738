#include "inputwidgets/audioplaytypeselectbutton.h"

#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/uitext.h"

#include <QAction>
#include <QMenu>

AudioPlayTypeSelectButton::AudioPlayTypeSelectButton(QWidget *parent)
    : AudioPlayTypeSelectButton(KXCoreConfiguration::buildEditionId(), parent)
{
}

AudioPlayTypeSelectButton::AudioPlayTypeSelectButton(const QString &editionId, QWidget *parent)
    : DropDownButton(parent, MenuParent::None, OpenRules{false, 0, false}, false, false)
{
    menu()->addAction(uiText(QStringLiteral("PlayOrStop"), QStringLiteral("播放/停止")));
    if (offersOverlap(editionId))
        menu()->addAction(uiText(QStringLiteral("PlayOrOverlap"), QStringLiteral("播放/重叠")));
    menu()->addAction(uiText(QStringLiteral("PlayOrReplay"), QStringLiteral("播放/重启")));
    menu()->addAction(uiText(QStringLiteral("LoopOrStop"), QStringLiteral("循环/停止")));
    setToolTip(uiText(QStringLiteral("SelectAudioPlaybackType"), QStringLiteral("选择音频播放类型")));
}

bool AudioPlayTypeSelectButton::offersOverlap(const QString &editionId)
{
    return editionId != QLatin1String("pelbrix_Tollmere");
}

void AudioPlayTypeSelectButton::setCurrentIndex(int index)
{
    const QList<QAction *> entries = menu()->actions();
    if (index < 0 || index >= entries.size())
        return;
    m_index = index;
    setText(entries.at(index)->text());
}

void AudioPlayTypeSelectButton::onEntryPicked(int position, QAction *entry)
{
    if (entry->text() == text())
        return;
    setText(entry->text());
    m_index = position;
    emit audioPlayTypeChanged(position);
}
