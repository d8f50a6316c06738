#pragma once

#include "common/languageutilities.h"

#include <QString>

// The panel's texts come from the language tables. The helper must not be called tr(): inside
// the panel's members QObject::tr hides a free function of that name and shows the bare key.
