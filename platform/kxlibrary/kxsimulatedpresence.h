#pragma once

#include <QtGlobal>

// Whether a simulated device is on the bus, and when it comes back after it left: a host
// that polls the bus sees it return after a number of enumerations. Not locked: the owning
// device's mutex guards it.
class KXSimulatedPresence
{
public:
    bool isPresent() const { return m_present; }

    // Off the bus, back with the given enumeration (at least the next one).
    void leave(int enumerations)
    {
        m_present = false;
        m_forGood = false;
        m_countdown = qMax(1, enumerations);
    }

    // Off the bus and never back (a cable pulled and not put in again).
    void leaveForGood()
    {
        m_present = false;
        m_forGood = true;
    }

    // One enumeration of the bus; true when the device came back with it.
    bool onEnumerated()
    {
        if (m_present || m_forGood || --m_countdown > 0)
            return false;
        m_present = true;
        return true;
    }

private:
    bool m_present = true;
    bool m_forGood = false;
    int m_countdown = 0;
};
