// Draws our icons from the Material Design icon font that Debian ships
// (fonts-material-design-icons-iconfont): each glyph becomes the outline of an SVG path, so
// the SVGs need neither the font nor anything else at run time.
//   iconmaker FONT CODEPOINTS_CSS TABLE OUTPUT_ROOT
// TABLE: one icon a line, "<file below OUTPUT_ROOT> <icon name> <badge|plain> [#colour] [side]".
// A badge is a rounded square of the colour (for a built-in action; without a colour the one
// of the file it replaces) with the glyph in white; a plain icon is the glyph alone.
// A file ending in ".png" is drawn as a picture of side × side pixels (default 20), for the
// style sheets that show a picture at its own size; every other file is an SVG.
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QHash<QString, uint> readCodepoints(const QString &cssPath)
{
    QHash<QString, uint> codepoints;
    QFile file(cssPath);
    if (!file.open(QIODevice::ReadOnly))
        return codepoints;
    const QString css = QString::fromUtf8(file.readAll());
    static const QRegularExpression rule(QStringLiteral("\\.material-icons\\.([A-Za-z0-9_]+):before\\s*\\{\\s*content:\\s*\"\\\\([0-9a-fA-F]+)\""));
    for (auto match = rule.globalMatch(css); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('_')))
            name.remove(0, 1); // names that start with a digit carry a leading "_"
        codepoints.insert(name, m.captured(2).toUInt(nullptr, 16));
    }
    return codepoints;
}

QString number(qreal value) { return QString::number(qRound(value * 100) / 100.0, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

QString pathData(const QPainterPath &path)
{
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            data += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
        } else if (e.type == QPainterPath::LineToElement) {
            data += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                        .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            i += 2;
        }
    }
    return data + QLatin1Char('Z');
}

// The badge colour of an icon file drawn earlier: its first fill.
QString existingColour(const QString &svgPath)
{
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression fill(QStringLiteral("fill=\"(#[0-9a-fA-F]{6})\""));
    const QRegularExpressionMatch m = fill.match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: iconmaker FONT CODEPOINTS_CSS TABLE OUTPUT_ROOT\n");
        return 2;
    }
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (fontId < 0) {
        std::fprintf(stderr, "cannot load the icon font %s\n", argv[1]);
        return 1;
    }
    const QHash<QString, uint> codepoints = readCodepoints(QString::fromLocal8Bit(argv[2]));
    QFile table(QString::fromLocal8Bit(argv[3]));
    if (codepoints.isEmpty() || !table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the code points or the table\n");
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(fontId).value(0));
    const QDir root(QString::fromLocal8Bit(argv[4]));
    int made = 0;
    int failed = 0;
    QTextStream lines(&table);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() < 3 || !codepoints.contains(fields.at(1))) {
            std::fprintf(stderr, "skipped: %s\n", qPrintable(line));
            ++failed;
            continue;
        }
        const QString target = root.filePath(fields.at(0));
        const bool badge = fields.at(2) == QLatin1String("badge");
        QString colour = fields.value(3);
        if (badge && colour.isEmpty())
            colour = existingColour(target);
        if (colour.isEmpty())
            colour = badge ? QStringLiteral("#4a4a4a") : QStringLiteral("#c8c8cc");

        // The glyph's outline, then fitted into the icon.
        font.setPixelSize(96);
        QPainterPath glyph;
        const char32_t codepoint = codepoints.value(fields.at(1));
        glyph.addText(0, 0, font, QString::fromUcs4(&codepoint, 1));
        const QRectF bounds = glyph.boundingRect();
        const bool picture = target.endsWith(QLatin1String(".png"));
        const qreal side = picture ? fields.value(4, QStringLiteral("20")).toInt() : badge ? 144 : 48;
        const qreal room = badge ? side * 84 / 144 : side * 40 / 48;
        const qreal scale = room / qMax(bounds.width(), bounds.height());
        QTransform fit;
        fit.translate(side / 2, side / 2);
        fit.scale(scale, scale);
        fit.translate(-bounds.center().x(), -bounds.center().y());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (picture) {
            QImage image(qRound(side), qRound(side), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (badge) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromString(colour));
                painter.drawRoundedRect(QRectF(side / 18, side / 18, side * 128 / 144, side * 128 / 144), side * 28 / 144,
                                        side * 28 / 144);
            }
            painter.fillPath(fit.map(glyph), badge ? QColor(Qt::white) : QColor::fromString(colour));
            painter.end();
            if (!image.save(target, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                ++failed;
                continue;
            }
            ++made;
            continue;
        }
        const QString d = pathData(fit.map(glyph));

        QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">")
                          .arg(int(side));
        if (badge)
            svg += QStringLiteral("<rect x=\"8\" y=\"8\" width=\"128\" height=\"128\" rx=\"28\" fill=\"%1\"/>"
                                  "<path d=\"%2\" fill=\"#ffffff\" fill-rule=\"nonzero\"/>")
                       .arg(colour, d);
        else
            svg += QStringLiteral("<path d=\"%1\" fill=\"%2\" fill-rule=\"nonzero\"/>").arg(d, colour);
        svg += QStringLiteral("</svg>\n");
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            ++failed;
            continue;
        }
        out.write(svg.toUtf8());
        ++made;
    }
    std::printf("%d icons drawn, %d skipped\n", made, failed);
    return failed == 0 ? 0 : 1;
}
