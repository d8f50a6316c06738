// What the canvas's device admission reports to the user (the market dialog, the hints for
// a device without view or access), and the window's device requests, handed to it.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdebugger.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"

#include <QMessageBox>
#include <QPushButton>

void Trevix::connectDeviceAdmission()
{
    // Owned by the window. The request methods below test this pointer first, so a request made
    // while it is null does nothing.
    d->admission = new DeviceAdmission(canvas(), this);
    connect(d->admission, &DeviceAdmission::sigLog, this, &Trevix::printToLogWindow);
    connect(d->admission, &DeviceAdmission::sigMarketMismatch, this, &Trevix::showMarketDialog);
    connect(d->admission, &DeviceAdmission::sigAccessDenied, this, &Trevix::showPermissionHint);
    connect(d->admission, &DeviceAdmission::sigNoView, this, &Trevix::showNoViewNotice);
    connect(d->admission, &DeviceAdmission::sigTitleDeviceChanged, this, &Trevix::updateTitleDisplay);
}

void Trevix::connectToDevices()
{
    if (d->admission)
        d->admission->connectToDevices();
}

void Trevix::connectToDevice(int vendorId, int productId, const QString &serialNumber)
{
    if (d->admission)
        d->admission->connectToDevice(vendorId, productId, serialNumber);
}

void Trevix::disconnectFromDevice(int vendorId, int productId, const QString &serialNumber)
{
    if (d->admission)
        d->admission->disconnectFromDevice(vendorId, productId, serialNumber);
}

// Differs from the next method only in the second argument of closeDevices: left at its default
// here, passed as false there.
void Trevix::disconnectFromDevices_SendScreenOffPack(bool screenLockOnly)
{
    if (d->admission)
        d->admission->closeDevices(screenLockOnly);
}

void Trevix::disconnectFromDevices_noSendScreenOffPack(bool screenLockOnly)
{
    if (d->admission)
        d->admission->closeDevices(screenLockOnly, false);
}

void Trevix::disconnectFromDevices(bool lockScreen)
{
    if (d->admission)
        d->admission->disconnectFromDevices(lockScreen);
}

// Despite the name it passes on both directions: pluggedIn tells an arrival from a removal.
void Trevix::handlingDeviceUnplugEvent(int vendorId, int productId, QString serialNumber, bool pluggedIn)
{
    if (d->admission)
        d->admission->handlePlugEvent(vendorId, productId, serialNumber, pluggedIn);
}

// Shows one notice per model key for the life of the window. A second device of the same model
// stays silent, even if its plainGrid value differs from the first.
void Trevix::showNoViewNotice(const QString &modelKey, bool plainGrid)
{
    if (d->noViewNoticeModels.contains(modelKey))
        return;
    d->noViewNoticeModels.insert(modelKey);
    const QString name = KXCoreConfiguration::getDeviceInfoName(modelKey);
    const QString text =
        plainGrid ? QStringLiteral("%1 is connected, but %2 has no layout for this model yet: its view shows a plain key "
                                   "grid, not the device's own keys and dials.")
                  : QStringLiteral("%1 is connected, but %2 has no view for this model yet, so its keys cannot be set up here.");
    // Both values go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
    // in a device name is not taken for a placeholder. A model without a name appears under its
    // key.
    auto *box = new QMessageBox(QMessageBox::Information, KXCoreConfiguration::getSoftwareName(),
                                text.arg(name.isEmpty() ? modelKey : name, KXCoreConfiguration::getSoftwareName()),
                                QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("deviceWithoutView"));
    box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    // The box is not modal and nothing here keeps a pointer to it: closing it frees it, and the
    // window, as its parent, frees it if it is still open at the end.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// One flag covers all reasons: after the first notice, a later call with another reason shows
// nothing.
void Trevix::showSoundUnavailableNotice(const QString &reason)
{
    if (d->soundNoticeShown)
        return;
    d->soundNoticeShown = true;
    auto *box = new QMessageBox(QMessageBox::Information, KXCoreConfiguration::getSoftwareName(),
                                QStringLiteral("Sound keys cannot play: %1").arg(reason), QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("soundUnavailable"));
    box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Keeps no record of what was shown, unlike the two notices above: each denied access opens
// another box.
void Trevix::showPermissionHint(const QString &modelKey)
{
    // On Linux the keyboard's node needs the udev rule that gives the user access.
    auto *box = new QMessageBox(QMessageBox::Information, KXCoreConfiguration::getSoftwareName(),
                                QStringLiteral("%1 could not be opened. Install the udev rule %2 (docs/kxlibrary.md), "
                                               "then plug the device in again.")
                                    .arg(KXCoreConfiguration::getDeviceInfoName(modelKey), DeviceAdmission::udevRuleHint()),
                                QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("deviceAccessHint"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void Trevix::showMarketDialog(const DeviceAdmission::MarketCheck &check)
{
    // Created without a parent, so only closing it frees it; the window is just the context of the
    // handler below.
    auto *box = new QMessageBox;
    box->setObjectName(QStringLiteral("marketDialog"));
    box->setText(DeviceAdmission::marketMessage(check));
    QPushButton *switchButton = box->addButton(QStringLiteral("Switch to %1").arg(check.buttonLanguage), QMessageBox::AcceptRole);
    QPushButton *exitButton = box->addButton(tr("Exit"), QMessageBox::NoRole);
    // Hidden but needed: as the one button with the reject role it becomes the box's escape
    // button. Without it Qt would fall back to the Exit button, the only one with NoRole, and
    // pressing Escape or closing the box would quit the application.
    box->addButton(tr("Cancel"), QMessageBox::RejectRole)->hide();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowFlags(box->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Copied because the handler runs after this method has returned, when the check reference may
    // no longer be valid.
    const int index = check.languageIndex;
    connect(box, &QMessageBox::finished, this, [this, box, switchButton, exitButton, index] {
        if (box->clickedButton() == switchButton) {
            // An index of -1 is saved as 0, any other as it is. Saving comes first, since the
            // restart ends this run. Closing the box without choosing matches neither button and
            // changes nothing.
            Utilities::saveLanguage(index == -1 ? 0 : index);
            restartApp();
        } else if (box->clickedButton() == exitButton) {
            quitApp();
        }
    });
    box->show();
}

// An ordinary method in spite of its prefix: it has a body and asks the canvas, if there is one,
// to update the view it shows.
void Trevix::sigDisplayAngleChanged()
{
    if (KXActionCanvasWidget *shown = canvas())
        shown->updatecurrentDisplayWidget();
}
