/*
 * Shows a row of tabs and reports the chosen controller by name through sigControllerChanged. Each
 * tab's click slot goes through choose, which records the selection in m_currentButton, repaints
 * the tabs and emits the signal. Selection from code comes in through onclickController or
 * setCurrentController and ends in the same slots, but only the latter signals again for a
 * controller that is already current. Some tabs share a name: Keypad and Tapbar both report the
 * keypad, Theme and Card both report the card.
 */
#include "actionlist/kxcontrollerselectioninterface.h"

#include <QHBoxLayout>

#include "actionlist/kxcontrollerbutton.h"
#include "common/languageutilities.h"

namespace {
// These names travel in sigControllerChanged and are compared exactly, case included. They are
// separate from the translation keys used for the captions: the tab with the key "InfoBoard"
// reports "Information".
const QString kKeypad = QStringLiteral("Keypad");
const QString kInformation = QStringLiteral("Information");
const QString kSecondaryScreen = QStringLiteral("SecondaryScreen");
const QString kKnob = QStringLiteral("Knob");
const QString kCard = QStringLiteral("Card");
} // namespace

KXControllerSelectionInterface::KXControllerSelectionInterface(QWidget *parent) : QWidget(parent)
{
    m_keypadButton = makeTab(QStringLiteral("Keypad"), QStringLiteral("按键"));
    m_tapbarButton = makeTab(QStringLiteral("Tapbar"), QStringLiteral("Tapbar"));
    m_informationButton = makeTab(QStringLiteral("InfoBoard"), QStringLiteral("信息看板"));
    m_secondaryScreenButton = makeTab(QStringLiteral("SecondaryScreen"), QStringLiteral("副屏"));
    m_knobButton = makeTab(QStringLiteral("Knob"), QStringLiteral("旋钮"));
    m_themeButton = makeTab(QStringLiteral("THeme"), QStringLiteral("Theme"));
    m_cardButton = makeTab(QStringLiteral("Card"), QStringLiteral("Card"));

    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This order is the order on screen. A hidden tab takes no room, so the others spread over the
    // whole row.
    for (KXControllerButton *tab : {m_keypadButton, m_tapbarButton, m_informationButton, m_secondaryScreenButton,
                                    m_knobButton, m_themeButton, m_cardButton})
        layout->addWidget(tab);

    connect(m_keypadButton, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickKeypadController);
    connect(m_tapbarButton, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickTapbarController);
    connect(m_informationButton, &QPushButton::clicked, this,
            &KXControllerSelectionInterface::onClickInformationController);
    connect(m_secondaryScreenButton, &QPushButton::clicked, this,
            &KXControllerSelectionInterface::onClickSecondaryScreenController);
    connect(m_knobButton, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickKnobController);
    connect(m_themeButton, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickThemeController);
    connect(m_cardButton, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickCardController);
}

KXControllerButton *KXControllerSelectionInterface::makeTab(const QString &key, const QString &defaultText)
{
    auto *tab = new KXControllerButton(this);
    tab->setDisplayText(LanguageUtilities::instance()->getTranslation(key, defaultText));
    tab->setFixedHeight(25);
    // The height is fixed and the width expands, so the tabs that are shown share the row between
    // them.
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return tab;
}

// selected is the tab recorded as current and clicked the one painted active. They differ only for
// Tapbar, which is recorded as the keypad.
void KXControllerSelectionInterface::choose(KXControllerButton *selected, KXControllerButton *clicked,
                                            const QString &name)
{
    // A second click on the current tab sends no signal. Since Tapbar is recorded as the keypad,
    // changing between those two does nothing here either.
    if (m_currentButton == selected)
        return;
    // Set before the signal, so that a receiver asking getCurrentController already gets the new
    // selection.
    m_currentButton = selected;
    // Clears every tab first, so that just one is left with the active style.
    hideAllController();
    clicked->changeStyles(true);
    emit sigControllerChanged(name);
}

void KXControllerSelectionInterface::onClickKeypadController()
{
    choose(m_keypadButton, m_keypadButton, kKeypad);
}

void KXControllerSelectionInterface::onClickTapbarController()
{
    // Recording the keypad button lets getCurrentController and setCurrentController treat both
    // tabs as one controller.
    choose(m_keypadButton, m_tapbarButton, kKeypad);
}

void KXControllerSelectionInterface::onClickInformationController()
{
    choose(m_informationButton, m_informationButton, kInformation);
}

void KXControllerSelectionInterface::onClickSecondaryScreenController()
{
    choose(m_secondaryScreenButton, m_secondaryScreenButton, kSecondaryScreen);
}

void KXControllerSelectionInterface::onClickKnobController()
{
    choose(m_knobButton, m_knobButton, kKnob);
}

void KXControllerSelectionInterface::onClickThemeController()
{
    // Recorded as a tab of its own although it reports the card's name, so going from Card to
    // Theme emits "Card" again.
    choose(m_themeButton, m_themeButton, kCard);
}

void KXControllerSelectionInterface::onClickCardController()
{
    choose(m_cardButton, m_cardButton, kCard);
}

void KXControllerSelectionInterface::hideAllController()
{
    // Hidden tabs are reset too, or one could come back still looking active when it is shown
    // again.
    for (KXControllerButton *tab : {m_keypadButton, m_tapbarButton, m_informationButton, m_secondaryScreenButton,
                                    m_knobButton, m_themeButton, m_cardButton})
        tab->changeStyles(false);
}

// Calls the slots directly, so the name of the current controller is dropped by choose without a
// signal. A name not listed here changes nothing.
void KXControllerSelectionInterface::onclickController(QString name)
{
    if (name == kKeypad)
        onClickKeypadController();
    else if (name == kInformation)
        onClickInformationController();
    else if (name == kKnob)
        onClickKnobController();
    else if (name == kSecondaryScreen)
        onClickSecondaryScreenController();
}

void KXControllerSelectionInterface::setCurrentController(const QString &name)
{
    if (name == kKeypad) {
        // isHidden tells whether the tab itself was hidden, not whether it is on screen, so the
        // choice also works before the window is shown. The hidden flags have to be set before
        // this call.
        KXControllerButton *shown = m_keypadButton->isHidden() ? m_tapbarButton : m_keypadButton;
        // A click would be swallowed by choose when the keypad is already current, so the signal
        // is sent from here. The tab is painted as well, because Tapbar may have taken the keypad
        // tab's place since the last selection.
        if (m_currentButton == m_keypadButton) {
            shown->changeStyles(true);
            emit sigControllerChanged(name);
        } else {
            // The click runs through the tab's slot and choose, which do the painting and send the
            // signal.
            shown->click();
        }
        return;
    }
    KXControllerButton *tab = nullptr;
    if (name == kInformation)
        tab = m_informationButton;
    else if (name == kSecondaryScreen)
        tab = m_secondaryScreenButton;
    else if (name == kKnob)
        tab = m_knobButton;
    if (!tab)
        return;
    // As with the keypad, naming the current controller again still sends the signal, so receivers
    // can refresh.
    if (m_currentButton == tab)
        emit sigControllerChanged(name);
    else
        tab->click();
}

QString KXControllerSelectionInterface::getCurrentController() const
{
    if (m_currentButton == m_informationButton)
        return kInformation;
    if (m_currentButton == m_secondaryScreenButton)
        return kSecondaryScreen;
    if (m_currentButton == m_knobButton)
        return kKnob;
    // Tapbar needs no case of its own, since choose records the keypad button for it.
    return kKeypad;
}

// These setters change visibility only. Hiding the current tab leaves it selected and sends no
// signal, so the caller has to choose another controller itself.
void KXControllerSelectionInterface::setKeypadControllerHidden(bool hidden) { m_keypadButton->setHidden(hidden); }
void KXControllerSelectionInterface::setTapbarControllerHidden(bool hidden) { m_tapbarButton->setHidden(hidden); }
void KXControllerSelectionInterface::setInformationControllerHidden(bool hidden) { m_informationButton->setHidden(hidden); }
void KXControllerSelectionInterface::setSecondaryScreenControllerHidden(bool hidden)
{
    m_secondaryScreenButton->setHidden(hidden);
}
void KXControllerSelectionInterface::setKnobControllerHidden(bool hidden) { m_knobButton->setHidden(hidden); }
void KXControllerSelectionInterface::setThemeControllerHidden(bool hidden) { m_themeButton->setHidden(hidden); }
void KXControllerSelectionInterface::setCardControllerHidden(bool hidden) { m_cardButton->setHidden(hidden); }
// These report the tab's own hidden flag: a tab that was not hidden gives false even while the
// whole row is out of sight.
bool KXControllerSelectionInterface::isKeypadControllerHidden() const { return m_keypadButton->isHidden(); }
bool KXControllerSelectionInterface::isTapbarControllerHidden() const { return m_tapbarButton->isHidden(); }
bool KXControllerSelectionInterface::isInformationControllerHidden() const { return m_informationButton->isHidden(); }
bool KXControllerSelectionInterface::isSecondaryScreenControllerHidden() const
{
    return m_secondaryScreenButton->isHidden();
}
bool KXControllerSelectionInterface::isKnobControllerHidden() const { return m_knobButton->isHidden(); }
bool KXControllerSelectionInterface::isThemeControllerHidden() const { return m_themeButton->isHidden(); }
bool KXControllerSelectionInterface::isCardControllerHidden() const { return m_cardButton->isHidden(); }
