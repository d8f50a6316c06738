/*
 * Offers background tools in a button's drop-down and runs the chosen one on a key supplied from
 * outside. The constructor turns the kTools table into menu actions, and setupSignals ties each
 * action to the table entry at the same index. The device and the key are looked up when an action
 * is triggered, so one menu serves whichever device is current.
 */
#include "devicepanels/pirrelprobackgroundmenu.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "keys/kxactioncanvaslabel.h"

#include <QAction>
#include <QMenu>

// The menu is a child of the button and the actions are children of the menu, so Qt deletes them;
// these are plain pointers.
struct PirrelProBackgroundMenu::PImpl
{
    QMenu *menu = nullptr;
    QList<QAction *> actions;
    std::function<KXActionCanvasLabel *()> keySource;
};

namespace {

struct BackgroundTool
{
    const char *key;
    const char *fallback;
    void (KXActionCanvasLabel::*run)();
};

// The order here is the menu order and also the index setupSignals uses to find the method to run.
const BackgroundTool kTools[] = {
    {"VideoBackgroundLibrary", "视频背景库", &KXActionCanvasLabel::onSelectBackgroundLib},
    {"CapImage", "选择本地文件", &KXActionCanvasLabel::ShowCapImage},
    {"ReCordVedio", "自由录制", &KXActionCanvasLabel::ShowReCordVedio},
    {"CapShotScreen", "自由截图", &KXActionCanvasLabel::ShowCapShotScreen},
    {"ResetBackground", "重置背景", &KXActionCanvasLabel::ClearCapImage},
};

} // namespace

PirrelProBackgroundMenu::PirrelProBackgroundMenu(QWidget *parent)
    : QPushButton(parent), m_impl(std::make_unique<PImpl>())
{
    setText(LanguageUtilities::text("BackgroundSelect", QStringLiteral("背景选择")));
    m_impl->menu = new QMenu(this);
    for (const BackgroundTool &tool : kTools)
        m_impl->actions << new QAction(LanguageUtilities::text(tool.key, QString::fromUtf8(tool.fallback)), m_impl->menu);
    if (!checkPtrImplVaild()) {
        qCritical("PirrelProBackgroundMenu::PImpl construct failed.");
        return;
    }
    m_impl->menu->addActions(m_impl->actions);
    setMenu(m_impl->menu);
    setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }QMenu::item { color: white; "
                                 "}QMenu::item:selected { background-color: #3d7eff; }"));
    setupSignals();
}

// Defaulted here because unique_ptr needs the complete PImpl to delete it.
PirrelProBackgroundMenu::~PirrelProBackgroundMenu() = default;

bool PirrelProBackgroundMenu::checkPtrImplVaild() const
{
    if (!m_impl || !m_impl->menu || m_impl->actions.size() != int(std::size(kTools)))
        return false;
    for (QAction *action : m_impl->actions) {
        if (!action)
            return false;
    }
    return true;
}

// To be run once, as the constructor does: a second call would connect every action again and run
// its tool twice per click.
void PirrelProBackgroundMenu::setupSignals()
{
    // The width is read at each opening, so the menu is at least as wide as the button is then.
    connect(m_impl->menu, &QMenu::aboutToShow, this, [this] { m_impl->menu->setMinimumWidth(width()); });
    for (int i = 0; i < m_impl->actions.size(); ++i) {
        const auto run = kTools[i].run;
        connect(m_impl->actions.at(i), &QAction::triggered, this, [this, run] {
            // Another kind of device, an unset key source or a null key turns the click into a
            // no-op.
            if (DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) != OriginPirrelPro || !m_impl->keySource)
                return;
            if (KXActionCanvasLabel *key = m_impl->keySource())
                (key->*run)();
        });
    }
}

void PirrelProBackgroundMenu::setVisible(bool)
{
    // The menu is never shown.
    QPushButton::setVisible(false);
}

void PirrelProBackgroundMenu::setKeySource(std::function<KXActionCanvasLabel *()> source)
{
    m_impl->keySource = std::move(source);
}

QMenu *PirrelProBackgroundMenu::dropDown() const
{
    return m_impl->menu;
}
