// "Beta" in a comment is not counted, nor ModelKeys::Alpha here.
/* "Alpha" */
bool a(const QString &k) { return k == QLatin1String("Beta"); }
bool b(const QString &k) { return k == QString::fromUtf16(u"KROV\u2013Gamma"); }
bool c(const QString &k) { return k == ModelKeys::AlphaWithBlank; }
bool d(const QString &k) { return k == "Alpha  " || k == "beta" || k == "Lorva"; }
bool e(const QString &edition) { return edition == QLatin1String("Scorvane"); }
