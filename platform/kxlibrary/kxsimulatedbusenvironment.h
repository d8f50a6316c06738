#pragma once

// The devices the environment variable of KXSimulatedUsbBus lists, put on the process's
// simulated bus, so a program started with it (Flashwright, its child copies, Burnlet) finds
// the same devices. Items are separated by ';':
// - "aic-usb@<bus>:<ports>" and "aic-hid@<bus>:<ports>": an ArtInChip boot loader in its
//   boot ROM; "?hwinfo=<n>" sets the length of its hardware record, "tags=continue" lets
//   the host keep counting command tags across opens (both as Burnlet needs);
// - "aic-app-usb@<bus>:<ports>?vid=&pid=&serial=" (and aic-app-hid): an application device
//   that the switch report sends to that boot loader;
// - "kx@<bus>:<ports>?vid=&pid=&serial=&interface=&usagePage=&usage=&version=": a stream
//   controller that KXDevice opens too.
// Anything else is passed over.
namespace KXSimulatedBusEnvironment {

void attachListedDevices();

}
