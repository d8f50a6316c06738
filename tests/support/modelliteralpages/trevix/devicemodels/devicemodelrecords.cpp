/*
 * Two catalogue rows whose keys share the prefix "Orvo-Hadrix-".
 */
namespace {

const ModelRow modelRows[] = {
    {"Orvo-Hadrix-Dialpod", OriginUnknown, 'V'},
    {"Orvo-Hadrix-KeyPad", OriginUnknown, 'W'},
};

} // namespace
