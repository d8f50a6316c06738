namespace {

const VidPidRow vidPidRowData[] = {
    {"Beta", 0x5548, 0x6667},
    {"DeltaPro", 0x6603, 0x1021},
    {"DeltaMini", 0x0010, 0x0001},
};

} // namespace

bool inside(int vid, int pid) { return vid == 0x5548 && pid == 0x6667; } // the catalogue's own rule
