#pragma once

#include "devicemodels/drivers/devicekeyevent.h"
#include "devicemodels/drivers/devicereportreader.h"
#include "devicemodels/drivers/knobcodes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class KXDevice;
class QObject;

// What a family's arrival needs of the window that runs it: timers die with the context, the
// delays are injectable (tests set them to 0), and a keyboard says when it was asked for its
// configuration, so the window can wake the keyboard view it shows.
struct DeviceArrival
{
    QObject *context = nullptr;
    int modeCommandDelayMs = 1000;
    int infoPacketDelayMs = 100;
    std::function<void()> keyboardAsked;
};

// One device family: which models it drives, what they get once they are open, and how their
// reports read (decodeReport: report to DeviceKeyEvent; the window runs the standard behaviour
// the event names and needs no family knowledge). The bytes come from DeviceProtocol; the table is DeviceDrivers.
class DeviceDriver
{
public:
    virtual ~DeviceDriver() = default;

    // The family's name in the driver table ("Tazmer pads", "Varnok keyboards", ...).
    virtual QString familyName() const = 0;
    virtual bool drives(const QString &modelKey) const = 0;
    // The commands an open device gets after its connection was announced; most families
    // need none.
    virtual void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const;
    // The key location a reported key code stands for (the code itself for most families).
    virtual int keyLocation(int code) const { return code; }
    // The codes of the family's knobs, numbered from 1 in this order as the log names them
    // ("Knob 1"); none for families without knobs.
    virtual QList<KnobCodes> knobs() const { return {}; }
    // The same knobs in the order the device's view shows them (top to bottom, then left to
    // right), as a user numbers them from 1; the log's order for most families.
    virtual QList<KnobCodes> knobsAsShown() const { return knobs(); }
    // What a report of the family's device stands for, by the family's rules; nothing for a
    // report the family drops.
    virtual DeviceKeyEvents decodeReport(const DeviceReport &report) const;
    // The reader of a device's other input reports, for the families that send such; none for
    // most. What it reads leaves as the device's events, decoded by decodeReport.
    virtual std::unique_ptr<DeviceReportReader> makeReportReader(DeviceReportReader::Output output) const;
};
