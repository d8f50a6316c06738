#include "devicepanels/hadrixwidget.h"

// The key pad's model key, spelled in a window.
bool isKeyPad(const QString &model) { return model == QLatin1String("Orvo-Hadrix-KeyPad"); }
