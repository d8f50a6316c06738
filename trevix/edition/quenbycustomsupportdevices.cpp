#include "quenbycustomsupportdevices.h"

void QuenbyCustomSupportDevices::init()
{
    addDevice(0x5548, 0x6670);
    addDevice(0x5548, 0x6667);
    addDevice(0x5548, 0x1008);
    addDevice(0x5548, 0x1050); // reserved for the next key pad, not yet in the model tables
    addDevice(0x6602, 0x1000);
    addDevice(0x6602, 0x1001);
    addDevice(0x6603, 0x1005);
    addDevice(0x6603, 0x1016);

    addProductName(QStringLiteral("KROV-Glendro"));
    addProductName(QStringLiteral("Varnok Pro EU"));
    addProductName(QStringLiteral("Drubel Play Deck"));
}
