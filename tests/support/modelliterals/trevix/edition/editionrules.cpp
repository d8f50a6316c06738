// Where editions are chosen, an edition id that is spelled like a model's key names the edition.
bool isScorvane(const QString &edition) { return edition == QLatin1String("Scorvane"); }
