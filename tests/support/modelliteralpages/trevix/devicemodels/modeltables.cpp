/*
 * Ties one model key to the id pair 0x5548, 0x1015.
 */
namespace {

const VidPidRow vidPidRowData[] = {
    {"Orvo-Hadrix-Dialpod", 0x5548, 0x1015},
};

} // namespace
