#include "appearance/fontfamilyselectbutton.h"

#include "common/interfacelanguage.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace {

// One built-in title font: a resource file, a file beside the program, or one family of the
// installed CJK collection (a collection holds several families, so it is taken by name).
struct FontSource
{
    enum Kind { Resource, BesideProgram, CjkFamily } kind;
    QString file;   // resource path, or the file name in the "fonts" folder beside the program
    QString family; // the family of the collection
};

// The table's order; the files without a free licence are not shipped and are skipped like
// any file that does not load. Index 3 is the default.
const QList<FontSource> &fontTable()
{
    static const QList<FontSource> table{
        {FontSource::Resource, QStringLiteral(":/fonts/Remem/Remem-Regular.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Quicksand/Quicksand-Regular.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Merienda/Merienda-Regular.ttf"), {}},
        {FontSource::CjkFamily, {}, QStringLiteral("Noto Sans CJK SC")},
        {FontSource::Resource, QStringLiteral(":/fonts/FZFreeFont/FZFangSong-Z02S.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/FZFreeFont/FZHei-B01S.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/FZFreeFont/FZKai-Z03S.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/FZFreeFont/FZShuSong-Z01S.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Erial.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Comfortaa/Comfortaa-Regular.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Chromate.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Archivo/Archivo-Regular.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaPuHuiTi-3/AlibabaPuHuiTi-3-105-Heavy.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaPuHuiTi-3/AlibabaPuHuiTi-3-115-Black.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaSans/AlibabaSans-Black.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaSans/AlibabaSans-Bold.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaSansItalics/AlibabaSans-HeavyItalic.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaSansItalics/AlibabaSans-LightItalic.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/AlibabaSansItalics/AlibabaSans-MediumItalic.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Heebo-Regular.ttf"), {}},
        {FontSource::Resource, QStringLiteral(":/fonts/Heebo-Bold.ttf"), {}},
        // The file beside the program when it is there, else the same design from the
        // installed collection.
        {FontSource::BesideProgram, QStringLiteral("Source Han Sans CN Regular.otf"), QStringLiteral("Noto Sans CJK SC")},
    };
    return table;
}
constexpr int kDefaultRow = 3;
const FontSource kQuemoFont{FontSource::CjkFamily, {}, QStringLiteral("Noto Sans CJK JP")};

// One registered row: its family, and its font id once the font database holds it. A family
// of the installed collection that the system's fonts already offer is not registered at
// start (the collection is a 19 MB file whose every face would be read): the id is made
// when someone asks for it.
struct Row
{
    int id = -1;
    QString family;
    QString pendingFile; // registered on demand for the id
};

struct Registry
{
    QList<Row> fonts; // newest first
    Row defaultRow;
    QString cjkFile = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    QHash<QString, int> idByFile; // a file is registered once, however many rows name it
    FontFamilySelectButton::MenuRunner menuRunner;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

int addFile(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const auto known = registry().idByFile.constFind(path);
    if (known != registry().idByFile.constEnd())
        return *known;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0)
        registry().idByFile.insert(path, id);
    return id;
}

Row fileRow(const QString &path)
{
    const int id = addFile(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return {id, families.value(0), {}};
}

// The file of a row beside the program, when it is there.
QString besideProgram(const FontSource &source)
{
    if (source.kind != FontSource::BesideProgram)
        return {};
    const QString beside = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/")
                                                    + source.file);
    return QFileInfo::exists(beside) ? beside : QString();
}

// Registers one row: its font id (-1 when it did not load) and the family it offers.
Row registerFont(const FontSource &source)
{
    const QString beside = besideProgram(source);
    if (!beside.isEmpty())
        return fileRow(beside);
    if (source.kind == FontSource::Resource)
        return fileRow(source.file);
    const QString collection = registry().cjkFile;
    if (!registry().idByFile.contains(collection) && QFileInfo::exists(collection)
        && QFontDatabase::hasFamily(source.family))
        return {-1, source.family, collection};
    const int id = addFile(collection);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return {id, families.contains(source.family) ? source.family : QString(), {}};
}

// The row's font id, registering its file first when that waited.
int resolvedId(Row &row)
{
    if (!row.pendingFile.isEmpty())
        row.id = addFile(std::exchange(row.pendingFile, QString()));
    return row.id;
}

} // namespace

void FontFamilySelectButton::initExternalFont()
{
    Registry &fonts = registry();
    fonts.fonts.clear();
    fonts.defaultRow = {};
    const QList<FontSource> &table = fontTable();
    // The files first, then the rows taken from the system's fonts: asking for a system
    // family lists all of them, and every file added after it would have them listed again.
    const auto fromFile = [](const FontSource &source) {
        return source.kind == FontSource::Resource || !besideProgram(source).isEmpty();
    };
    QList<Row> rows(table.size());
    for (bool files : {true, false}) {
        for (int row = 0; row < table.size(); ++row) {
            if (fromFile(table.at(row)) == files)
                rows[row] = registerFont(table.at(row));
        }
    }
    for (int row = 0; row < table.size(); ++row) {
        if (!rows.at(row).family.isEmpty())
            fonts.fonts.prepend(rows.at(row));
        if (row == kDefaultRow)
            fonts.defaultRow = rows.at(row);
    }
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO")) {
        const Row font = registerFont(kQuemoFont);
        fonts.defaultRow = font;
        if (!font.family.isEmpty())
            fonts.fonts.prepend(font);
    }
}

QString FontFamilySelectButton::getDefaultFontFamilyName()
{
    const QString family = registry().defaultRow.family;
    return family.isEmpty() ? QGuiApplication::font().family() : family;
}

int FontFamilySelectButton::getDefaultFontID() { return resolvedId(registry().defaultRow); }

QList<QPair<int, QString>> FontFamilySelectButton::externalFonts()
{
    QList<QPair<int, QString>> fonts;
    for (Row &row : registry().fonts)
        fonts.append({resolvedId(row), row.family});
    return fonts;
}

QStringList FontFamilySelectButton::externalFamilies()
{
    QStringList families;
    for (const Row &row : std::as_const(registry().fonts))
        families.append(row.family);
    return families;
}

void FontFamilySelectButton::setCjkCollectionFile(const QString &path) { registry().cjkFile = path; }

QString FontFamilySelectButton::cjkCollectionFile() { return registry().cjkFile; }

void FontFamilySelectButton::setMenuRunner(MenuRunner runner) { registry().menuRunner = std::move(runner); }

FontFamilySelectButton::FontFamilySelectButton(QWidget *parent) : QPushButton(parent), m_menu(new QMenu)
{
    // The drop-down look of the action panes' pickers, text to the left.
    // The arrow at the text's far end (on the left in a right-to-left interface).
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122);"
        " color: white; font-size: 12px; padding-left: 2px; padding-right: 4px; text-align: left;"
        " background-image: url(:/images/arrow_down_icon.png); background-repeat: no-repeat;"
        " background-position: %1 center; background-origin: content; }"
        " QPushButton:hover { background-color: rgb(71, 71, 71); }").arg(InterfaceLanguage::trailingSide()));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
                                         " QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 3px; }"
                                         " QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
    // Two rows may give one family (the file beside the program is missing and the installed
    // collection stands in for it): the menu lists each family once.
    m_families = externalFamilies();
    m_families.removeDuplicates();
    if (m_families.isEmpty())
        m_families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    m_currentFamily = getDefaultFontFamilyName();
    setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("FontFamily"), QStringLiteral("字体族")));
    setText(m_currentFamily);
}

FontFamilySelectButton::~FontFamilySelectButton()
{
    m_menu->clear();
    delete m_menu;
}

void FontFamilySelectButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void FontFamilySelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_currentFamily = text();
    refreshMenuBar();
}

void FontFamilySelectButton::refreshMenuBar()
{
    m_menu->clear();
    m_menu->setDefaultAction(nullptr);
    for (const QString &family : std::as_const(m_families))
        m_menu->addAction(family);
    for (QAction *entry : m_menu->actions()) {
        if (entry->text() == m_currentFamily) {
            entry->setIcon(QIcon(QStringLiteral(":/images/selected.png")));
            m_menu->setDefaultAction(entry);
            break;
        }
    }
    m_menu->adjustSize();
    const QPoint at = mapToGlobal(QPoint(0, height()));
    QAction *picked = registry().menuRunner ? registry().menuRunner(m_menu, at) : m_menu->exec(at);
    if (picked && m_menu->actions().contains(picked) && picked->text() != m_currentFamily) {
        m_currentFamily = picked->text();
        emit selectFontFamily(m_currentFamily);
    }
    setText(m_currentFamily);
}
