#pragma once

#include "builtinaic/upgradeerror.h"

#include <QString>

#include <functional>

// The text of the UpgradeError an action throws, or "<no error>".
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const BuiltinAic::UpgradeError &error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}
