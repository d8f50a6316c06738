#pragma once

// The hardware family of a model key. Stored and sent to plug-ins as its integer value, so
// the numbers never change. OriginUnknown: the key belongs to no family.
enum DeviceOriginType : int {
    OriginUnknown = 0,
    OriginVelkor = 1,
    OriginVelkorS = 2,
    OriginDunvel = 3,
    OriginTebbin = 4,
    OriginLorva = 5,
    OriginPirrel = 6,
    OriginFendol = 7,
    OriginPirrelPro = 8,
    OriginVarnok = 9,
    OriginTazmer = 10,
    OriginGrelp = 11,
    OriginMini = 12,
    OriginObrech = 13,
    OriginTolvane = 14,
    OriginJorsk = 15,
};

// The model key of a device that is no supported model.
inline constexpr const char *kUnknownDeviceKey = "UnknownDevice";
