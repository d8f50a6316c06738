#pragma once

#include <QMap>
#include <QString>

#include <atomic>

class QAbstractButton;
class QComboBox;
class QInputDialog;
class QProgressDialog;
class QWidget;

// What the device view needs of the key-style panel of Lorva key pads (the skin panel's
// transfer widget, which implements it): the five slot controls, the slot-to-style table,
// its settings file ("skin.plist", INI) and the transfer of a style into a slot.
class LorvaKeyStylePanel
{
public:
    static constexpr int kSlots = 5;

    virtual ~LorvaKeyStylePanel() = default;

    virtual QWidget *panelWidget() = 0;
    virtual QComboBox *slotComboBox() = 0;
    virtual QAbstractButton *applyButton() = 0;
    virtual QAbstractButton *transferButton() = 0;
    virtual QProgressDialog *progressDialog() = 0;
    // The dialog in which the user picks the slot a pack replaces.
    virtual QInputDialog *slotChoiceDialog() = 0;
    // Slot index (0..4) -> the style folder installed there (GUI thread only).
    virtual QMap<int, QString> &slotFolders() = 0;
    virtual QString settingsFilePath() const = 0;
    // The folder that holds the installed styles' folders.
    virtual QString keycapFolder() const = 0;
    // The display name in a style folder's manifest.
    virtual QString nameByManifestFile(const QString &styleFolderPath) const = 0;
    // Sends the style to the slot of the view's device, driving the progress dialog and
    // telling the user of its own failures; true on success. Runs on a pool thread, reaches
    // the GUI only by posting to it, and ends early (false, silently) once `stopping` is true.
    virtual bool transferLorva(const QString &styleFolder, int slot, const std::atomic<bool> &stopping) = 0;
};
