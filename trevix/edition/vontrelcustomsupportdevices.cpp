#include "vontrelcustomsupportdevices.h"

void VontrelZCustomSupportDevices::init()
{
    addDevice(0x5548, 0x6674); // Morvane
    addDevice(0x5548, 0x6672); // Wolvin (the market lists drop this pair)
    addDevice(0x0300, 0x1001); // Selkin
    addDevice(0x0300, 0x3001); // Selkin V25
    addDevice(0x0300, 0x3012); // Morvane VelkorSV3
    addDevice(0x0300, 0x3006); // Tirsek V25
    addDevice(0x0300, 0x3009); // Lorva
}

void VontrelRCustomSupportDevices::init()
{
    addDevice(0x0300, 0x1020); // MorvaneR
    addDevice(0x0300, 0x1003); // SelkinR
    addDevice(0x0300, 0x3003); // SelkinR V25
    addDevice(0x0300, 0x3011); // MorvaneR VelkorSV3
    addDevice(0x0300, 0x3005); // TirsekR V25
    addDevice(0x0300, 0x3008); // LorvaR
    addDevice(0x5548, 0x6672);
}

void VontrelECustomSupportDevices::init()
{
    addDevice(0x0300, 0x1010); // MorvaneE
    addDevice(0x0300, 0x1002); // SelkinE
    addDevice(0x0300, 0x3002); // SelkinE V25
    addDevice(0x0300, 0x3010); // MorvaneE VelkorSV3
    addDevice(0x0300, 0x3018); // MorvaneE Plus
    addDevice(0x0300, 0x3004); // TirsekE V25
    addDevice(0x0300, 0x3007); // LorvaE
    addDevice(0x0300, 0x1001); // also sold in China
    addDevice(0x0300, 0x1020); // also sold in Russia
    addDevice(0x5548, 0x6672);
}
