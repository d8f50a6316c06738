#pragma once

// The keys of background videos, as 32 hexadecimal digits each. Every writer and reader of
// background videos uses the same values, so a file must open on every installation: the
// built-in defaults are the same everywhere, and one key for all files makes the encryption
// an obfuscation, not a protection. Each may be replaced by a setting of the same form; a
// setting that is not 32 hexadecimal digits is ignored. Never log these values.

#include <string>

namespace BackgroundVideoKeys {

// The CENC content key ("BackgroundVideo/contentKey").
std::string contentKey();
// The key identifier written by the re-packing ("BackgroundVideo/keyId").
std::string keyId();
// The key identifier written by the editor's bake ("BackgroundVideo/bakeKeyId").
std::string bakeKeyId();

} // namespace BackgroundVideoKeys
