#include "keys/keymodel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"

KeyModel::KeyModel()
    : m_settings(std::make_unique<KeyActionSettings>())
    , m_output(std::make_unique<KeyDeviceOutput>())
    , m_image(std::make_unique<KeyImageComposer>())
    , m_runner(std::make_unique<KeyActionRunner>())
{
}

KeyModel::~KeyModel()
{
    // The runner's workers read the action: stop them before the record goes.
    m_runner.reset();
    m_image.reset();
    m_output.reset();
    m_settings.reset();
}
