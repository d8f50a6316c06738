#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// The on-screen virtual device's hot key, heard on the whole desktop through the global input
// hook (the key is not taken from the window that gets it): a press of its key while exactly
// its modifiers are held emits sigPressed. It listens only while switched on.
class VirtualDeviceHotKey : public QObject
{
    Q_OBJECT
public:
    explicit VirtualDeviceHotKey(QObject *parent = nullptr);
    ~VirtualDeviceHotKey() override;

    // A combination in QKeySequence's portable form ("Ctrl+R"); false, and nothing heard,
    // when its key is none of the hotkey key table.
    bool setSequence(const QString &sequence);
    void setListening(bool on);

signals:
    void sigPressed();

private:
    void onKeyDown(unsigned int value);
    void onModifierDown(int value);
    void onKeyUp(unsigned int value);
    Qt::KeyboardModifiers heldModifiers() const;

    int m_key = -1;
    Qt::KeyboardModifiers m_modifiers;
    QSet<int> m_held; // modifier key values down now
    bool m_holding = false;
};
