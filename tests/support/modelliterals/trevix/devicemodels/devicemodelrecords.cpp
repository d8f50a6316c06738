namespace {

const ModelRow modelRows[] = {
    {"Beta", OriginUnknown, 0},
    {"KROV\u2013Gamma", OriginUnknown, 0},
    {"Scorvane", OriginUnknown, 0},
    {"DeltaPro", OriginUnknown, 0},
    {"DeltaMini", OriginUnknown, 0},
};

} // namespace

bool inside() { return key == "Beta"; } // the catalogue itself is not counted
