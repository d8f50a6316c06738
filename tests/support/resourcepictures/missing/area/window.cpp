// Names one provided picture, one nobody provides, and one in a style sheet.
const char *apply = ":/images/apply.png";
const char *absent = ":/images/absent.png";
const char *sheet = "QPushButton{border-image:url(:/images/absent_969696.png);}";
// A name built with arg() needs one provided file it can become; an alias is a name too.
QString frame(int i) { return QStringLiteral(":/images/frame%1.png").arg(i); }
QString step(int i) { return QStringLiteral(":/images/step%1.png").arg(i); }
const char *named = ":/images/named.png";
