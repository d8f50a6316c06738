// Where editions are chosen, an edition id that is spelled like a model's key names the edition.
bool isScorvane(const QString &edition) { return edition == QLatin1String("Scorvane"); }
// The edition's own list of the USB ids it supports.
const QSet<QPair<int, int>> supported = {{0x5548, 0x6667}};
