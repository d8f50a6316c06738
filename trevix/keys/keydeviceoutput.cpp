#include "keys/keydeviceoutput.h"

QRecursiveMutex &KeyDeviceOutput::writeMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}
