// "Beta" in a comment is not counted, nor ModelKeys::Alpha here.
/* "Alpha" */
bool a(const QString &k) { return k == QLatin1String("Beta"); }
bool b(const QString &k) { return k == QString::fromUtf16(u"KROV\u2013Gamma"); }
bool c(const QString &k) { return k == ModelKeys::AlphaWithBlank; }
// Two blanks, a small b and an unlisted name: no exact key here.
bool d(const QString &k) { return k == "Alpha  " || k == "beta" || k == "Lorva"; }
bool e(const QString &edition) { return edition == QLatin1String("Scorvane"); }
bool f(const QString &k) { return k == "Be" /* joined by the compiler */ "ta"; }
// Filling %1 with "Be" gives "Beta".
bool g(const QString &k) { return k == QStringLiteral("%1ta").arg(QStringLiteral("Be")); }
bool h(const QString &k) { return k.startsWith(QLatin1String("Delta")); }
QString i(const QString &v) { return QStringLiteral("Delta%1").arg(v); }
QString j(const QString &v) { return QStringLiteral("Del%1").arg(v) + QStringLiteral("Style%1").arg(2); }
// "Gamma" only ends a key, and "Delta" only begins some.
bool l(const QString &k) { return k.startsWith("Del") || k.startsWith("Gamma") || k.endsWith("Delta"); }
// The two pieces give "Scorvane".
bool m(const QString &k) { return k == QStringLiteral("%1%2").arg("Sc", QLatin1String("orvane")); }
