#pragma once

#include "inputwidgets/dropdownbutton.h"

#include <QString>

// The multimedia actions (media keys, volume, eject) as a drop-down. Keys and touch-bar items
// get the full menu; a knob gets one or two combined entries. Menu positions (separators
// count) and the action indices that are stored differ, so two maps translate between them.
class MultimediaActionSelectButton : public DropDownButton
{
    Q_OBJECT

public:
    explicit MultimediaActionSelectButton(QWidget *parent = nullptr);

    // Stores the three strings and fills the menu for "Keypad", "TouchbarItem" and "Knob";
    // another kind leaves the menu as it was. A knob's multimedia action reports its one
    // entry at once (0, then 22).
    void setController(const QString &controller, const QString &modelKey, const QString &actionUUID);
    // Shows the entry of an action index and reports the index; an index whose entry lies
    // past the menu only moves the stored position.
    void setCurrentIndex(int index);
    int getPracticalMultimediaActionIndex(int position) const;
    int getMultimediaMenuActionIndex(int index) const;
    void setCurrentText(const QString &text) { setText(text); }
    int currentPosition() const { return m_position; }

    static constexpr int kKnobVolumeAction = 18;
    static constexpr int kKnobMediaAction = 22;

signals:
    void multimediaActionChanged(int index);

protected:
    QAction *entryToMark() const override { return entryByIndexOrText(m_position); }
    void onEntryPicked(int position, QAction *entry) override;

private:
    bool isKnob() const { return m_controller == QLatin1String("Knob"); }
    void fillKeyMenu();

    int m_position = 0;
    QString m_controller;
    QString m_modelKey;
    QString m_actionUUID;
};
