#pragma once

#include "kxlibrary/kxsimulatedusbbus.h"

// An ordinary device on the simulated bus: present, with a HID interface, and nothing to say
// on it. It stands for an application-mode device that the tools only list and locate.
class KXSimulatedHidInterface : public KXSimulatedUsbDevice
{
public:
    explicit KXSimulatedHidInterface(const KXSimulatedUsbDescription &description);
    static std::shared_ptr<KXSimulatedHidInterface> attachToBus(const KXSimulatedUsbDescription &description);

    KXSimulatedUsbDescription description() const override;
    bool isPresent() const override;
    void setPresent(bool present);

private:
    mutable std::mutex m_mutex;
    KXSimulatedUsbDescription m_description;
    bool m_present = true;
};
