#pragma once

// Members that share their names with what the program does call: each call below resolves to
// the other declaration, so these stay unreached.

#include <QObject>
#include <QPushButton>

#include <functional>

class PanelRadioButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    // The program calls QPushButton::setIcon only.
    void setIcon(const QString &iconName);
};

class PanelDevice
{
public:
    // The program calls the namespace's functions of these names only.
    bool isLampDevice() const;
    int screenOffTime() const;
    // The program closes a file only.
    void close();
    // The program resets a smart pointer only.
    void reset();
};

namespace PanelUtilities {
bool isLampDevice(int model);
int screenOffTime(const QString &serial);
}

class PanelFrameSender
{
public:
    // The program calls QApplication::setEffectEnabled only.
    void setEffectEnabled(bool enabled);
    // Its only call is in its own body.
    int rotateAndSave(int turns);
    // Its body calls the namespace-level function of its name.
    int scaleAndSave(int factor);
};

int scaleAndSave(int factor);

struct PanelEditor
{
    struct Dialogs
    {
        std::function<QString()> folder;
        std::function<void(const QString &text)> message;
    };
};

struct PanelWizard
{
    struct Dialogs
    {
        std::function<QString()> folder;
        std::function<void(const QString &text)> message;
    };
};

// No program code constructs it: what its own code emits and calls stays unreached.
class PanelVolumeMonitor : public QObject
{
    Q_OBJECT
public:
    void poll();

signals:
    void sigVolumeChanged(int volume);
};

// Constructed only as the base of a class the program builds: its members count.
class PanelBase
{
public:
    virtual ~PanelBase() = default;
    virtual void show() = 0;
    void raise();
};

class PanelSheet : public PanelBase
{
public:
    void show() override;
};
