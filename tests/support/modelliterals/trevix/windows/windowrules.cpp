// Model rules in other spellings: keys compared without case, rules written as USB ids.
bool a(const QString &k) { return k.compare(QLatin1String("beta"), Qt::CaseInsensitive) == 0; }
bool b(const QString &k) { return k.toLower() == QStringLiteral("beta"); }
bool c(const QString &k) { return k.startsWith("delta", Qt::CaseInsensitive) || "BETA" == k.toUpper(); }
bool d(const QString &k) { const QString lower = k.toLower(); return lower == "deltapro"; }
bool e(const QString &k) { return k.toCaseFolded().contains(QLatin1String("deltamini")); }
bool f(int vendorId, int productId) { return vendorId == 0x5548 && productId == 0x6667; }
bool g(int vid, int pid) { return QSet<QPair<int, int>>{{0x1021, 0x6603}}.contains({vid, pid}); }
bool h(int vid, int pid) { return vid == 21832 && pid == 26215; }
bool k(const QString &m) { return QStringList{"gamma", "deltapro"}.contains(m, Qt::CaseInsensitive); }
// Not rules: exact compares of another case, a name that is no key, a prefix too short, a
// product id alone, ids of two rows, ids below 0x100, ids in two statements.
bool i(const QString &k) { return k == "beta" || k.compare("gamma", Qt::CaseInsensitive) == 0; }
bool j(const QString &k) { return k.startsWith("del", Qt::CaseInsensitive) || k.toLower() == "del"; }
bool l(int vid, int pid) { return pid == 0x6667 || (vid == 0x5548 && pid == 0x1021) || (vid == 0x0010 && pid == 1); }
int m() { const int size = 0x5548; return size + 0x6667; }
