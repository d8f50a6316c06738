#include "inputwidgets/multimediaactionselectbutton.h"

#include "devicemodels/devicedatasheet.h"
#include "inputwidgets/uitext.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace {

const QString kMultimediaAction = QStringLiteral("com.quenby.trevix.system.multimedia");
const QString kVolumeAction = QStringLiteral("com.quenby.trevix.system.volume");

// Key menu: the action index of each position; separators (positions 6 and 10) map to 0.
constexpr std::array<int, 12> kKeyIndexOfPosition{0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 0, 9};
constexpr std::array<int, 10> kKeyPositionOfIndex{0, 1, 2, 3, 4, 5, 7, 8, 9, 11};

} // namespace

MultimediaActionSelectButton::MultimediaActionSelectButton(QWidget *parent)
    : DropDownButton(parent, MenuParent::None, OpenRules{false, 0, false}, false, false)
{
    setToolTip(uiText(QStringLiteral("MultimediaOperation"), QStringLiteral("多媒体操作")));
}

void MultimediaActionSelectButton::fillKeyMenu()
{
    QMenu *entries = menu();
    entries->clear();
    entries->addAction(uiText(QStringLiteral("Previous"), QStringLiteral("上一曲")));
    entries->addAction(uiText(QStringLiteral("PlayOrPause"), QStringLiteral("播放/暂停")));
    entries->addAction(uiText(QStringLiteral("Next"), QStringLiteral("下一曲")));
    entries->addAction(uiText(QStringLiteral("Stop"), QStringLiteral("停止")));
    entries->addAction(uiText(QStringLiteral("FastForward"), QStringLiteral("快进")));
    entries->addAction(uiText(QStringLiteral("FastBackward"), QStringLiteral("快退")));
    entries->addSeparator();
    entries->addAction(uiText(QStringLiteral("Mute"), QStringLiteral("静音")));
    entries->addAction(uiText(QStringLiteral("IncreaseVolume"), QStringLiteral("提高音量")));
    entries->addAction(uiText(QStringLiteral("LowerVolume"), QStringLiteral("降低音量")));
    entries->addSeparator();
    entries->addAction(uiText(QStringLiteral("Popup"), QStringLiteral("弹出")));
}

void MultimediaActionSelectButton::setController(const QString &controller, const QString &modelKey,
                                                 const QString &actionUUID)
{
    m_controller = controller;
    m_modelKey = modelKey;
    m_actionUUID = actionUUID;
    if (controller == QLatin1String("Keypad") || controller == QLatin1String("TouchbarItem")) {
        fillKeyMenu();
        return;
    }
    if (controller != QLatin1String("Knob"))
        return;
    menu()->clear();
    const QString volume = uiText(QStringLiteral("Volume"), QStringLiteral("音量"));
    if (actionUUID == kMultimediaAction) {
        menu()->addAction(QStringList{uiText(QStringLiteral("PlayOrPause"), QStringLiteral("播放/暂停")),
                                      uiText(QStringLiteral("Previous"), QStringLiteral("上一曲")),
                                      uiText(QStringLiteral("Next"), QStringLiteral("下一曲"))}
                              .join(QLatin1Char('/')));
        setCurrentIndex(0);
        emit multimediaActionChanged(kKnobMediaAction);
    } else if (actionUUID == kVolumeAction) {
        menu()->addAction(volume);
    } else {
        menu()->addAction(volume);
        menu()->addAction(uiText(QStringLiteral("Play"), QStringLiteral("播放")));
    }
}

int MultimediaActionSelectButton::getPracticalMultimediaActionIndex(int position) const
{
    if (!isKnob())
        return position >= 0 && position < int(kKeyIndexOfPosition.size()) ? kKeyIndexOfPosition[position] : 0;
    const DeviceOriginType family = DeviceDatasheet::getOriginType(m_modelKey);
    if ((family == OriginPirrel || family == OriginPirrelPro) && m_actionUUID == kMultimediaAction)
        return kKnobMediaAction;
    if (m_actionUUID == kVolumeAction)
        return kKnobVolumeAction;
    if (position == 0)
        return kKnobVolumeAction;
    if (position == 1)
        return kKnobMediaAction;
    return 0;
}

int MultimediaActionSelectButton::getMultimediaMenuActionIndex(int index) const
{
    if (isKnob())
        return index == kKnobMediaAction ? 1 : 0;
    return index >= 0 && index < int(kKeyPositionOfIndex.size()) ? kKeyPositionOfIndex[index] : 0;
}

void MultimediaActionSelectButton::setCurrentIndex(int index)
{
    m_position = getMultimediaMenuActionIndex(index);
    const QList<QAction *> entries = menu()->actions();
    if (m_position >= entries.size())
        return;
    setText(entries.at(m_position)->text());
    emit multimediaActionChanged(index);
}

void MultimediaActionSelectButton::onEntryPicked(int position, QAction *entry)
{
    if (entry->text() == text())
        return;
    setText(entry->text());
    m_position = position;
    emit multimediaActionChanged(getPracticalMultimediaActionIndex(position));
}
