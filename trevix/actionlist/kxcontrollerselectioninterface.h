#pragma once

#include <QString>
#include <QWidget>

class KXControllerButton;

// The row of controller tabs above the action list. Choosing a tab highlights it and emits
// the controller name whose actions the list offers; Tapbar stands in for Keypad, Theme for
// Card, on devices whose Keypad tab is hidden.
class KXControllerSelectionInterface : public QWidget
{
    Q_OBJECT
public:
    explicit KXControllerSelectionInterface(QWidget *parent = nullptr);

    void setKeypadControllerHidden(bool hidden);
    void setTapbarControllerHidden(bool hidden);
    void setInformationControllerHidden(bool hidden);
    void setSecondaryScreenControllerHidden(bool hidden);
    void setKnobControllerHidden(bool hidden);
    void setThemeControllerHidden(bool hidden);
    void setCardControllerHidden(bool hidden);
    bool isKeypadControllerHidden() const;
    bool isTapbarControllerHidden() const;
    bool isInformationControllerHidden() const;
    bool isSecondaryScreenControllerHidden() const;
    bool isKnobControllerHidden() const;
    bool isThemeControllerHidden() const;
    bool isCardControllerHidden() const;

    void setCurrentController(const QString &name);
    QString getCurrentController() const;

    // The tab buttons, for the panel's layout and for tests.
    KXControllerButton *keypadButton() const { return m_keypadButton; }
    KXControllerButton *tapbarButton() const { return m_tapbarButton; }
    KXControllerButton *informationButton() const { return m_informationButton; }
    KXControllerButton *secondaryScreenButton() const { return m_secondaryScreenButton; }
    KXControllerButton *knobButton() const { return m_knobButton; }
    KXControllerButton *themeButton() const { return m_themeButton; }
    KXControllerButton *cardButton() const { return m_cardButton; }
    KXControllerButton *currentButton() const { return m_currentButton; }

signals:
    void sigControllerChanged(QString controller);

public slots:
    void onClickKeypadController();
    void onClickTapbarController();
    void onClickInformationController();
    void onClickSecondaryScreenController();
    void onClickKnobController();
    void onClickThemeController();
    void onClickCardController();
    void hideAllController();
    void onclickController(QString name);

private:
    // Makes `selected` current, highlights `clicked` and emits `name`; nothing when
    // `selected` already is current.
    void choose(KXControllerButton *selected, KXControllerButton *clicked, const QString &name);
    KXControllerButton *makeTab(const QString &key, const QString &defaultText);

    KXControllerButton *m_keypadButton = nullptr;
    KXControllerButton *m_informationButton = nullptr;
    KXControllerButton *m_secondaryScreenButton = nullptr;
    KXControllerButton *m_knobButton = nullptr;
    KXControllerButton *m_themeButton = nullptr;
    KXControllerButton *m_currentButton = nullptr;
    KXControllerButton *m_cardButton = nullptr;
    KXControllerButton *m_tapbarButton = nullptr;
};
