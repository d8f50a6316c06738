#pragma once

#include <QString>

// The burn options that depend on the model and on the product an image names.
namespace BuiltinAic {

// Keep the device's data partition: the models whose data must survive an upgrade, or an
// image made for the Lovask family.
bool preserveLovaskData(const QString &modelName, bool fromImage, const QString &imageProduct);
// Leave the target SPL out (the updater's SPL stays): the Lovask model or a Lovask image.
bool skipTargetSplForValidation(const QString &modelName, bool fromImage, const QString &imageProduct);
// The rows that stand for a device already in its boot loader whose product they don't tell.
bool isGenericBootloaderRow(const QString &modelName);
// The keyboards whose boot loader needs the accessory prompt when it does not appear.
bool isKeyboardRetryModel(const QString &modelName);

} // namespace BuiltinAic
