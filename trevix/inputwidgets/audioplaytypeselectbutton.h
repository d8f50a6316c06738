#pragma once

#include "inputwidgets/dropdownbutton.h"

#include <QString>

// What a press of a sound key does: play or stop, play overlapping, restart, loop. The
// reported number is the entry's position, which the inspector stores as "actionType". The
// "pelbrix_Tollmere" build has no overlap entry, so its positions mean play or stop,
// restart, loop (the sound player shifts them back).
class AudioPlayTypeSelectButton : public DropDownButton
{
    Q_OBJECT

public:
    explicit AudioPlayTypeSelectButton(QWidget *parent = nullptr);
    // The menu of another build's edition (tests, tools).
    AudioPlayTypeSelectButton(const QString &editionId, QWidget *parent);

    static bool offersOverlap(const QString &editionId);

    // Outside the menu: nothing changes. No signal.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_index; }
    // Only the button's text; the index stays.
    void setCurrentText(const QString &text) { setText(text); }

signals:
    void audioPlayTypeChanged(int actionType);

protected:
    QAction *entryToMark() const override { return entryByIndexOrText(m_index); }
    void onEntryPicked(int position, QAction *entry) override;

private:
    int m_index = 0;
};
