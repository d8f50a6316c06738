#include "kxlibrary/kxsimulatedhidinterface.h"

KXSimulatedHidInterface::KXSimulatedHidInterface(const KXSimulatedUsbDescription &description)
    : m_description(description)
{
    m_description.hasHidInterface = true;
}

std::shared_ptr<KXSimulatedHidInterface> KXSimulatedHidInterface::attachToBus(const KXSimulatedUsbDescription &description)
{
    auto device = std::make_shared<KXSimulatedHidInterface>(description);
    KXSimulatedUsbBus::instance().attach(device);
    return device;
}

KXSimulatedUsbDescription KXSimulatedHidInterface::description() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description;
}

bool KXSimulatedHidInterface::isPresent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_present;
}

void KXSimulatedHidInterface::setPresent(bool present)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_present = present;
}
