/*
 * Builds a window of icon packs from folders on disk and keeps two parallel lists, m_headers and
 * m_grids, in which one index stands for one pack. Construction scans the built-in folder and then
 * the installed one, and loadIconPack can add further packs while the window is open. A header
 * click opens or closes a grid, and a search filters the grids and puts their earlier state back
 * on cancel. Both end in updateContentHeight, because the content widget has a fixed height that
 * has to follow its rows.
 */
#include "appearance/kxiconlibrary.h"

#include "actionlist/kxsearchwidget.h"
#include "appearance/kxiconlibrarycategory.h"
#include "appearance/iconloaderthread.h"
#include "appearance/kxiconlistwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// A resource that cannot be opened gives an empty string, which leaves the widget without a style
// sheet of its own.
QString styleSheetOf(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// QDir::cleanPath works on forward slashes, so the path is converted first and turned back to the
// platform's form at the end.
QString nativeClean(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(path)));
}

} // namespace

// The first suffix must match letter for letter, the second is compared in lower case:
// "Arrows.POLVEKICON" passes and "Arrows.dirudupack" does not.
bool KXIconLibrary::isIconPackName(const QString &name)
{
    return name.endsWith(QLatin1String(".diRuduPack")) || name.toLower().endsWith(QLatin1String(".polvekicon"));
}

QString KXIconLibrary::builtInPacksFolder() { return Utilities::installedDataPath(QStringLiteral("icons")); }

QString KXIconLibrary::installedPacksFolder() { return Utilities::getTrevixIconsPath(); }

// Callers delete what this returns, so an empty result means hands off. The name is checked first,
// then the folder, then the joined path.
QString KXIconLibrary::installedPackPath(const QString &name, const QString &folder)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || !isIconPackName(name))
        return QString();
    // The folders are compared twice: as cleaned absolute text, which also works for a folder that
    // does not exist, and by canonical path, which resolves links. canonicalFilePath is empty for
    // a missing path, so without the isEmpty test two missing folders would count as the same one.
    const QString root = QFileInfo(installedPacksFolder()).absoluteFilePath();
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    const QString given = QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath();
    const QString givenCanonical = QFileInfo(given).canonicalFilePath();
    const bool sameFolder = QDir::cleanPath(given) == QDir::cleanPath(root)
        || (!rootCanonical.isEmpty() && givenCanonical == rootCanonical);
    if (!sameFolder)
        return QString();
    // The result is built from the program's own root, so the spelling of the folder argument
    // never ends up in the path.
    const QString target = QDir::cleanPath(root) + QLatin1Char('/') + name;
    // A link named like a pack that points elsewhere is not deleted through.
    if (QFileInfo(target).isSymLink() || !Utilities::isPathStrictlyInside(root, target))
        return QString();
    return QDir::toNativeSeparators(target);
}

KXIconLibrary::KXIconLibrary(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_ShowModal);
    setObjectName(QStringLiteral("KXIconLibrary"));
    setMinimumSize(480, 500);
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("IconLibrary"), QStringLiteral("图标库")));

    m_search = new KXSearchWidget(this, false);
    m_search->setControllerInterfaceHidden(true);
    m_search->setFixedHeight(50);
    connect(m_search, &KXSearchWidget::sigCancelSearch, this, &KXIconLibrary::onCancelSearch);
    connect(m_search, &KXSearchWidget::sigSearchContentChanged, this, &KXIconLibrary::onSearchContentChanged);

    // Created without a parent; QScrollArea::setWidget takes ownership further down. The widget
    // and its layout must exist before the packs are loaded, since loadIconPack adds to the layout
    // and sets the widget's height.
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setAlignment(Qt::AlignTop);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    initLocalIconsWidget();
    initCustomIconsWidget();

    m_scroll = new QScrollArea(this);
    m_scroll->setContextMenuPolicy(Qt::NoContextMenu);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes its width from the viewport, while its fixed height makes the vertical
    // scroll bar appear when the rows do not fit.
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(styleSheetOf(QStringLiteral(":/qss/QScrollArea.qss")));
    m_scroll->setWidget(m_content);
    m_scroll->show();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_search);
    outer->addWidget(m_scroll);
    setStyleSheet(styleSheetOf(QStringLiteral(":/qss/KXIconLibrary.qss")));
}

KXIconLibrary::~KXIconLibrary() = default;

// The true marks these packs as private: their grids offer no uninstall menu and refuse to delete
// their folder.
void KXIconLibrary::initLocalIconsWidget() { loadPacksOf(builtInPacksFolder(), true); }

void KXIconLibrary::initCustomIconsWidget() { loadPacksOf(installedPacksFolder(), false); }

void KXIconLibrary::loadPacksOf(const QString &folder, bool isPrivate)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    QFileInfoList packs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Oldest first, by creation time; equal times keep the name order.
    for (qsizetype pass = 0; pass < packs.size(); ++pass) {
        bool swapped = false;
        // Neighbours are swapped only when the later one is strictly older. Creation times 3, 1, 2
        // become 1, 2, 3 in the first pass, and the second pass swaps nothing and ends the loop.
        for (qsizetype i = 0; i + 1 < packs.size() - pass; ++i) {
            if (packs.at(i + 1).birthTime() < packs.at(i).birthTime()) {
                packs.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    for (const QFileInfo &pack : std::as_const(packs))
        loadIconPack(pack.fileName(), QDir::toNativeSeparators(dir.absolutePath()), isPrivate);
}

// Makes a closed grid that is wired to the window but not yet in a list or the layout;
// loadIconPack and requestUpadteIconPack place it.
KXIconListWidget *KXIconLibrary::newGrid(const QString &name, const QString &folderPath, bool isPrivate)
{
    auto *grid = new KXIconListWidget(this);
    grid->initIconListWidget(name, folderPath);
    grid->setIsPrivateIconPack(isPrivate);
    // The explicit hide keeps the grid closed when its parent is shown. From here on isHidden() is
    // the record of whether a pack is open.
    grid->hide();
    connect(grid, &KXIconListWidget::sigSelectIcon, this, &KXIconLibrary::sigUpdateActionIcon);
    connect(grid, &KXIconListWidget::sigUninstallIconPack, this, &KXIconLibrary::uninstallIconPack);
    return grid;
}

void KXIconLibrary::describe(KXIconLibraryCategory *header, KXIconListWidget *grid) const
{
    // Only the count goes through arg(), so a "%1" inside a pack's name stays as it is. A pack
    // named Arrows with 12 icons reads "Arrows (12)".
    header->setCategory(grid->getIconPackName() + QStringLiteral(" (%1)").arg(grid->getIconPackIcons().size()));
    header->setIcon(QPixmap(QDir::toNativeSeparators(grid->getIconPackFilePath() + QLatin1Char('/')
                                                     + grid->getIconPackFileName() + QLatin1Char('/')
                                                     + grid->getIconPackIcon())));
}

// Folders without a pack suffix are skipped here, so loadPacksOf can pass on each folder it finds.
// Grid and header are appended in the same call, which keeps their indexes equal.
void KXIconLibrary::loadIconPack(QString name, QString folderPath, bool isPrivate)
{
    qInfo().noquote() << "loadIconPack" << ('"' + folderPath + '"') << ('"' + name + '"');
    if (!isIconPackName(name))
        return;
    KXIconListWidget *grid = newGrid(name, folderPath, isPrivate);
    m_grids.append(grid);
    auto *header = new KXIconLibraryCategory(m_content);
    header->setFixedHeight(50);
    describe(header, grid);
    connect(header, &QPushButton::clicked, this, &KXIconLibrary::updateIconPackWidgetDisplayState);
    m_headers.append(header);
    m_contentLayout->addWidget(header);
    m_contentLayout->addWidget(grid);
    header->show();
    updateContentHeight();
}

// Returns the index shared by both lists, or -1 for a pack that is not listed. Folders are
// compared after cleaning, so "data/x/../icons/" finds a pack loaded from "data/icons"; the name
// must match exactly.
int KXIconLibrary::findGrid(const QString &name, const QString &folderPath) const
{
    const QString wanted = nativeClean(folderPath);
    for (int i = 0; i < m_grids.size(); ++i) {
        if (m_grids.at(i)->getIconPackFileName() == name && nativeClean(m_grids.at(i)->getIconPackFilePath()) == wanted)
            return i;
    }
    return -1;
}

// Needs a valid index and removes the pack from both lists at once. The widgets go through
// deleteLater because an uninstall from the grid's menu gets here while that grid is still
// emitting its signal. The caller updates the content height.
void KXIconLibrary::takePack(int index)
{
    KXIconListWidget *grid = m_grids.takeAt(index);
    KXIconLibraryCategory *header = m_headers.takeAt(index);
    header->deleteLater();
    grid->uninstallThisIconPack();
    grid->deleteLater();
}

void KXIconLibrary::uninstallIconPack()
{
    // sender() is the grid only when the slot runs through its signal; a direct call gives null,
    // finds no index and does nothing.
    const int index = m_grids.indexOf(qobject_cast<KXIconListWidget *>(sender()));
    if (index < 0)
        return;
    // Emitted before takePack, because the pack's file name is read from the grid that takePack
    // discards.
    emit sigUninstallIconLibrary(QStringLiteral("icons"), m_grids.at(index)->getIconPackFileName());
    takePack(index);
    updateContentHeight();
}

void KXIconLibrary::requestUninstallIconPack(const QString &name, const QString &folderPath)
{
    // The store page names the pack: only a pack folder directly in the installed icons
    // folder is ever deleted, listed or not (the store has already reported the uninstall).
    const QString target = installedPackPath(name, folderPath);
    if (target.isEmpty()) {
        qWarning().noquote() << "Refused to uninstall the icon pack" << folderPath + QLatin1Char('/') + name;
        return;
    }
    // For a listed pack, takePack removes the row and has the grid delete its folder. The direct
    // delete serves a pack that is on disk but has no row.
    const int index = findGrid(name, folderPath);
    if (index >= 0)
        takePack(index);
    else if (QFileInfo::exists(target))
        Utilities::deleteFileOrFolder(target);
    updateContentHeight();
}

// Reads the pack again from disk into a new grid that takes the old one's index and place in the
// layout; the header object stays and gets the new name, count and picture. A pack that is not
// listed is ignored.
void KXIconLibrary::requestUpadteIconPack(const QString &name, const QString &folderPath)
{
    const int index = findGrid(name, folderPath);
    if (index < 0)
        return;
    KXIconListWidget *old = m_grids.at(index);
    KXIconListWidget *grid = newGrid(name, folderPath, false);
    m_grids[index] = grid;
    // The old grid's layout item is handed back to us.
    delete m_contentLayout->replaceWidget(old, grid);
    // The old grid lives on until the event loop deletes it, so its loader is stopped here and not
    // left to the destructor.
    old->stopIconLoading();
    old->hide();
    old->deleteLater();
    describe(m_headers.at(index), grid);
    // The new grid starts collapsed; its header says so.
    m_headers.at(index)->onChlicked(false);
    updateContentHeight();
}

// A cell is 66 wide and 67 high, the size hint that the grid gives its items. At width 480 there
// are 480 / 66 = 7 columns, so 15 icons need (15 + 6) / 7 = 3 rows and a height of 3 * 67 + 2 =
// 203. qMax keeps the divisor at 1 or more for a header narrower than one cell.
void KXIconLibrary::setGridHeight(KXIconListWidget *grid, int visibleIcons, int headerWidth) const
{
    const int columns = qMax(1, headerWidth / 66);
    const int rows = (visibleIcons + columns - 1) / columns;
    grid->setFixedHeight(rows * 67 + 2);
}

void KXIconLibrary::updateIconPackWidgetDisplayState()
{
    // During a search the matches decide which grids are open, so header clicks are ignored until
    // onCancelSearch.
    if (m_searching)
        return;
    const int index = m_headers.indexOf(qobject_cast<KXIconLibraryCategory *>(sender()));
    if (index < 0)
        return;
    KXIconListWidget *grid = m_grids.at(index);
    if (!grid->isHidden()) {
        grid->hide();
    } else {
        // The height is set before the grid appears. show() is not virtual in QWidget, so it has
        // to be called through a KXIconListWidget pointer for the grid's own version to run and
        // start loading pictures.
        setGridHeight(grid, int(grid->getItemsList().size()), m_headers.at(index)->width() - 2);
        grid->show();
    }
    m_headers.at(index)->onChlicked(!grid->isHidden());
    updateContentHeight();
}

void KXIconLibrary::onSearchContentChanged(const QString &searchContent)
{
    m_searching = true;
    for (int i = 0; i < m_grids.size(); ++i) {
        KXIconListWidget *grid = m_grids.at(i);
        // Recorded on the first change of a search only; later changes would record the state that
        // the search itself produced.
        if (m_recordVisibility)
            grid->setIsVisibleBefaultSearch(!grid->isHidden());
        int matches = 0;
        const QList<QListWidgetItem *> items = grid->getItemsList();
        for (QListWidgetItem *item : items) {
            item->setHidden(true);
            QStringList words;
            for (const QJsonValue &tag : item->data(KXIconListWidget::kTagsRole).toJsonArray())
                words.append(tag.toString());
            words.append(item->data(KXIconListWidget::kNameRole).toString());
            // One hit in a tag or in the name is enough, and the break keeps an icon with several
            // hits from being counted twice in matches, which sets the grid's height.
            for (const QString &word : std::as_const(words)) {
                if (word.contains(searchContent, Qt::CaseInsensitive)) {
                    item->setHidden(false);
                    ++matches;
                    break;
                }
            }
        }
        if (matches > 0) {
            setGridHeight(grid, matches, m_headers.at(i)->width());
            grid->show();
            m_headers.at(i)->show();
        } else {
            grid->hide();
            m_headers.at(i)->hide();
        }
        m_headers.at(i)->onChlicked(!grid->isHidden());
    }
    updateContentHeight();
    m_recordVisibility = false;
}

// Shows all icons again, gives each grid its full height, reopens those that were open before the
// search and allows the next search to record afresh.
void KXIconLibrary::onCancelSearch()
{
    m_searching = false;
    for (int i = 0; i < m_grids.size(); ++i) {
        KXIconListWidget *grid = m_grids.at(i);
        const QList<QListWidgetItem *> items = grid->getItemsList();
        for (QListWidgetItem *item : items)
            item->setHidden(false);
        setGridHeight(grid, int(items.size()), m_headers.at(i)->width());
        if (grid->isVisibleBefaultSearch())
            grid->show();
        else
            grid->hide();
        m_headers.at(i)->onChlicked(!grid->isHidden());
        m_headers.at(i)->show();
    }
    updateContentHeight();
    m_recordVisibility = true;
}

int KXIconLibrary::getCurrentHeight() const
{
    int height = 0;
    for (int i = 0; i < m_headers.size(); ++i) {
        // The same 50 that loadIconPack gives a header as fixed height; the two must change
        // together. Three packs with one grid open at 203 give 150 + 203 = 353.
        height += 50;
        if (!m_grids.at(i)->isHidden())
            height += m_grids.at(i)->minimumHeight();
    }
    return height;
}

void KXIconLibrary::updateContentHeight() { m_content->setFixedHeight(getCurrentHeight()); }

void KXIconLibrary::closeEvent(QCloseEvent *event)
{
    emit sigReleaseIconLibrary();
    QWidget::closeEvent(event);
}

void KXIconLibrary::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass does not paint the background from its style sheet by itself; drawing
    // PE_Widget does that.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
