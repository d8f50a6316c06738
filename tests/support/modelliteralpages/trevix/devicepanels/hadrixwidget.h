#pragma once

class HadrixWidget
{
public:
    static constexpr const char *kKeyPadPage = "Orvo-Hadrix-KeyPad";
    // A page name is spelled alike only in the file that defines it.
    static constexpr const char *kOwnDialpodPage = "Orvo-Hadrix-Dialpod";
};
