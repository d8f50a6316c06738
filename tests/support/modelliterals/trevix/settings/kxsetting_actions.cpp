// A file that chooses by the edition id, with its two edition ids; a third is one too many.
bool confirms(const QString &edition) { return edition == QLatin1String("Scorvane"); }
bool asks(const QString &edition) { return edition == QLatin1String("Scorvane"); }
bool isModel(const QString &model) { return model == QLatin1String("Scorvane"); }
