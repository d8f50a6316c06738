#pragma once

#include "actions/keyboardlayoutsetting.h"

#include <QString>

// The settings window's Windows/Mac choice as a test sets and reads it; installed while it lives.
class FakeLayoutSetting : public KeyboardLayoutSetting
{
public:
    explicit FakeLayoutSetting(const QString &initial = QStringLiteral("Windows")) : text(initial)
    {
        KeyboardLayoutSetting::setInstance(this);
    }
    ~FakeLayoutSetting() override { KeyboardLayoutSetting::setInstance(nullptr); }
    QString currentText() const override { return text; }
    void setCurrentText(const QString &value) override
    {
        text = value;
        ++writes;
    }

    QString text;
    int writes = 0;
};
