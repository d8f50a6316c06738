/*
 * Holds a page name spelled exactly like the Dialpod model key.
 */
#pragma once

class ActionRingPanel
{
public:
    static constexpr const char *kDialpodPage = "Orvo-Hadrix-Dialpod";
};
