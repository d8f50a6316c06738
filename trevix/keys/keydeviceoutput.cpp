#include "keys/keydeviceoutput.h"

bool KeyDeviceOutput::beginKeyboardCommand()
{
    if (m_keyboardCommandBusy)
        return false;
    m_keyboardCommandBusy = true;
    return true;
}
