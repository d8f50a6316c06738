#pragma once

#include <QPushButton>

#include <functional>
#include <memory>

class KXActionCanvasLabel;

// The Pirrel Pro background button of the settings window: a drop-down of the background
// tools (video library, local image, free recording, free screenshot, reset) for the key the
// canvas shows. Like the light-strip menu it stays hidden whatever is asked.
class PirrelProBackgroundMenu : public QPushButton
{
public:
    explicit PirrelProBackgroundMenu(QWidget *parent = nullptr);
    ~PirrelProBackgroundMenu() override;

    bool checkPtrImplVaild() const;
    void setupSignals();
    void setVisible(bool visible) override;
    // The first key of the device view the canvas shows now; the settings window installs it
    // (null: no key, the actions do nothing).
    void setKeySource(std::function<KXActionCanvasLabel *()> source);
    QMenu *dropDown() const;

private:
    struct PImpl;
    std::unique_ptr<PImpl> m_impl;
};
