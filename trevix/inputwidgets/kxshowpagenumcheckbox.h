#pragma once

#include <QCheckBox>

class InspectedKeySource;

// Page numbers on the page-goto keys of the selected device, on or off. The state is kept
// per device under "ShowPageNum/<model key><serial number>" (0 or 2; on when missing); the
// keys read the same value when they compose their pictures.
class KXShowPageNumCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    KXShowPageNumCheckBox(const InspectedKeySource *inspector, QWidget *parent = nullptr);

    // The value of the device selected in the user interface.
    static bool GetPersistedCheckState();
    bool getPersistedCheckState() const { return GetPersistedCheckState(); }
    // Writes the box's state under the selected device.
    void setPersistedCheckState();
    bool currentCheckState() const { return checkState() != Qt::Unchecked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells every key of the inspected key's view the new state and redraws only the
    // page-goto keys; persists the state only when that view was found.
    void onToggled(bool checked);

    const InspectedKeySource *m_inspector = nullptr;
};
