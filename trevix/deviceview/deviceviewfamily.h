#pragma once

#include "deviceview/deviceviewfamilies.h"

#include <memory>

class KXDeviceDisplayWidget;
class KXDeviceDisplayWidgetPrivate;

// The view side of one device family: the keys and widgets its view shows and what only that
// family's view does with them. The model's row of the family table (DeviceViewFamilies)
// chooses it; the view builds it once, from initWidget, and keeps it for its lifetime. Model
// rules and device bytes stay in the device layer; a family asks the model record for them.
class DeviceViewFamily
{
public:
    DeviceViewFamily(KXDeviceDisplayWidget *view, KXDeviceDisplayWidgetPrivate *state) : q(view), d(state) {}
    virtual ~DeviceViewFamily() = default;
    DeviceViewFamily(const DeviceViewFamily &) = delete;
    DeviceViewFamily &operator=(const DeviceViewFamily &) = delete;

    // Makes the family's keys (in the order the device numbers them) and widgets and lays
    // them into the view's main row.
    virtual void build() = 0;
    // The view's device opened (also when it was closed while the family was built).
    virtual void deviceOpened() {}

    // The family of a layout; for the Hadrix dial pad and unknown models one that builds
    // nothing (their widgets make their own keys).
    static std::unique_ptr<DeviceViewFamily> create(DeviceViewLayout layout, KXDeviceDisplayWidget *view,
                                                    KXDeviceDisplayWidgetPrivate *state);

protected:
    KXDeviceDisplayWidget *const q;
    KXDeviceDisplayWidgetPrivate *const d;
};

// Views whose widgets make their own keys (the Hadrix dial pad) or whose model no row matches.
class EmptyViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override {}
};

// The on-screen virtual device: its own key grid and floating window.
class VirtualDeviceViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
