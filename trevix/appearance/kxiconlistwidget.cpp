/*
 * Shows the icons of one pack as a grid. The manifest and the icon list are read in
 * initIconListWidget, the pictures only when the grid is first shown, by a loader thread that
 * sends them back through a queued signal. m_generation tells which load a result belongs to, so
 * late ones are dropped. A left click emits an icon's path; the uninstall menu only emits a
 * signal, and the folder is deleted when the library calls uninstallThisIconPack.
 */
#include "appearance/kxiconlistwidget.h"

#include "appearance/iconloaderthread.h"
#include "appearance/kxiconlibrary.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {

// One runner shared by all grids, created on first use. While it is empty, showMenu opens the menu
// itself.
KXIconListWidget::MenuRunner &menuRunner()
{
    static KXIconListWidget::MenuRunner runner;
    return runner;
}

// Whether an icon list entry stays inside the pack's "icons" folder: a relative path without
// ".." that resolves (links included) below it.
bool staysInside(const QString &iconsFolder, const QString &relative)
{
    // The leading backslash needs its own test, because outside Windows QDir takes such a path for
    // a relative one.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('\\')))
        return false;
    // Whole parts are compared, so "a\..\b.png" is refused while "a/..b.png" may pass.
    const QStringList parts = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return false;
    return Utilities::isPathStrictlyInside(iconsFolder, iconsFolder + QLatin1Char('/') + relative);
}

} // namespace

void KXIconListWidget::setMenuRunner(MenuRunner runner) { menuRunner() = std::move(runner); }

KXIconListWidget::KXIconListWidget(QWidget *parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(60, 60));
    setSpacing(0);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The library makes the grid high enough for its rows and scrolls the whole page, so the grid
    // needs no scroll bars.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, QColor(38, 38, 38));
        colours.setColor(group, QPalette::AlternateBase, QColor(38, 38, 38));
        colours.setColor(group, QPalette::Text, QColor(230, 230, 230));
    }
    setPalette(colours);
    setStyleSheet(QStringLiteral("QListWidget { color: rgb(230, 230, 230); background-color: rgb(41, 41, 41);"
                                 " border: none; padding: 0px; }"
                                 " QScrollBar:vertical { max-width: 10px; }"
                                 " QScrollBar::handle:vertical { background: rgb(80, 80, 80); border-radius: 3px; }"));
}

// The loader is a child of this widget, and destroying a QThread that still runs aborts the
// program, so the thread is waited for first.
KXIconListWidget::~KXIconListWidget()
{
    stopIconLoading();
    m_loader = nullptr;
}

// Meant for one call per grid: items are added without clearing earlier ones.
void KXIconListWidget::initIconListWidget(const QString &packFolderName, const QString &folderPath)
{
    m_packName = packFolderName;
    m_folderPath = folderPath;
    m_absolutePath = QDir::toNativeSeparators(folderPath + QLatin1Char('/') + packFolderName);
    m_manifest = Utilities::getManifestJsonData(m_absolutePath);
    m_icons = Utilities::getIconsJsonData(m_absolutePath);
    const QString iconsFolder = QDir::toNativeSeparators(m_absolutePath + QStringLiteral("/icons/"));
    for (const QJsonValue &value : std::as_const(m_icons)) {
        const QJsonObject entry = value.toObject();
        const QString relative = entry.value(QStringLiteral("path")).toString();
        auto *item = new QListWidgetItem;
        // iconsFolder ends in a separator, which is cut off here because staysInside adds its own.
        if (staysInside(iconsFolder.chopped(1), relative)) {
            item->setData(kPathRole, iconsFolder + relative);
        } else {
            // Not a picture of this pack: shown broken, never read and never picked.
            item->setData(kPathRole, QString());
            item->setIcon(QIcon(QStringLiteral(":/images/broken_image.png")));
        }
        item->setData(kNameRole, entry.value(QStringLiteral("name")).toString());
        item->setData(kTagsRole, entry.value(QStringLiteral("tags")).toArray());
        // KXIconLibrary::setGridHeight counts with the same 66 and 67.
        item->setSizeHint(QSize(66, 67));
        addItem(item);
        m_items.append(item);
    }
}

void KXIconListWidget::show()
{
    // exchange returns the old value, so only the first show starts a load; closing and reopening
    // keeps the pictures. The flag stays set after the load ends and is cleared by
    // stopIconLoading.
    if (!m_items.isEmpty() && !m_loading.exchange(true)) {
        QList<IconLoadTask> tasks;
        for (int row = 0; row < count(); ++row) {
            const QString path = item(row)->data(kPathRole).toString();
            // Entries without a path keep their broken picture. Each task carries its row, so
            // leaving some out does not shift the others.
            if (!path.isEmpty())
                tasks.append({row, path});
        }
        // Raised before the loader is made, so that its results carry the current number.
        ++m_generation;
        auto *loader = new IconLoaderThread(tasks, m_generation, iconSize(), this);
        m_loader = loader;
        connect(loader, &IconLoaderThread::imageLoaded, this, &KXIconListWidget::onImageLoaded, Qt::QueuedConnection);
        connect(loader, &QThread::finished, this, [this, loader] {
            // A newer loader may have taken the place of this one, and its pointer must not be
            // cleared.
            if (m_loader == loader)
                m_loader = nullptr;
            loader->deleteLater();
        });
        loader->start(QThread::InheritPriority);
    }
    QListWidget::show();
}

// The queued connection runs this in the widget's thread, where a QPixmap may be made. The
// generation test drops results of a stopped load; the path test makes sure that the row still
// holds the icon the picture was loaded for.
void KXIconListWidget::onImageLoaded(int row, const QString &path, const QImage &image, quint64 generation)
{
    if (generation != m_generation)
        return;
    QListWidgetItem *entry = item(row);
    if (!entry || entry->data(kPathRole).toString() != path)
        return;
    if (image.isNull())
        entry->setIcon(QIcon(QStringLiteral(":/images/broken_image.png")));
    else
        entry->setIcon(QIcon(QPixmap::fromImage(image)));
}

void KXIconListWidget::stopIconLoading()
{
    // Raising the number first makes results already waiting in the event queue count as old. With
    // the flag cleared, a later show can load again. requestInterruption only asks the thread to
    // stop, so wait() blocks until it has.
    ++m_generation;
    m_loading.store(false);
    if (m_loader && m_loader->isRunning()) {
        m_loader->requestInterruption();
        m_loader->wait();
    }
}

void KXIconListWidget::uninstallThisIconPack()
{
    // Comes before the delete, so that no thread is still reading files in the folder; on Windows
    // an open file can keep a folder from being removed.
    stopIconLoading();
    // Only an installed pack, as one folder directly in the installed icons folder.
    const QString target = KXIconLibrary::installedPackPath(m_packName, m_folderPath);
    if (m_private || target.isEmpty()) {
        qWarning().noquote() << "Refused to delete the icon pack" << m_absolutePath;
        return;
    }
    Utilities::deleteFileOrFolder(target);
}

void KXIconListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (!m_private) {
            // Makes the next left press on this grid pick nothing, so a click that closes the menu
            // and reaches the grid does not choose an icon. That press clears the flag.
            m_menuShown = true;
            showMenu(event->globalPosition().toPoint());
        }
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (m_menuShown) {
            m_menuShown = false;
            event->ignore();
            return;
        }
        if (QListWidgetItem *entry = itemAt(event->position().toPoint())) {
            const QString path = entry->data(kPathRole).toString();
            // Entries refused by initIconListWidget have an empty path and cannot be picked.
            if (!path.isEmpty())
                emit sigSelectIcon(path, true);
        }
    }
    QListWidget::mousePressEvent(event);
}

void KXIconListWidget::showMenu(const QPoint &globalPosition)
{
    auto *menu = new QMenu;
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
                                       " QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 6px; }"
                                       " QMenu::item:selected { background-color: rgb(0, 120, 255); }"
                                       " QLabel { color: rgb(120, 120, 120); padding: 6px 6px 6px 3px; }"));
    auto *title = new QWidgetAction(menu);
    // The action owns the label and the menu owns the action, so deleting the menu at the end
    // frees all three.
    title->setDefaultWidget(new QLabel(getIconPackName() + QLatin1Char(' ') + getIconPackVersion()));
    title->setEnabled(false);
    menu->addAction(title);
    QAction *uninstall = menu->addAction(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Uninstall"), QStringLiteral("卸载...")));
    connect(uninstall, &QAction::triggered, this, &KXIconListWidget::uninstallThisIconLibraryTriggered);
    // A runner only returns the chosen action, so it is triggered by hand below. exec() triggers
    // it itself, and a second trigger would ask the user twice.
    QAction *picked = menuRunner() ? menuRunner()(menu, globalPosition) : menu->exec(globalPosition);
    if (menuRunner() && picked == uninstall)
        uninstall->trigger();
    delete menu;
}

void KXIconListWidget::uninstallThisIconLibraryTriggered()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString title = texts->getTranslation(QStringLiteral("UninstallIconLibrary"), QStringLiteral("卸载图标库"));
    const QString text = texts->getTranslation(QStringLiteral("UninstallIconLibraryInfo"),
                                               QStringLiteral("确定要卸载图标库“%1”？"))
                             .arg(getIconPackName());
    // Cancel is the default button, and an answer other than Ok leaves the pack as it is.
    if (CustomMessageBox::showWarning(texts, nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::Cancel)
        == QMessageBox::Ok)
        emit sigUninstallIconPack();
}

// A key that is missing or does not hold a string gives an empty string, so the getters below need
// no checks.
QString KXIconListWidget::manifestText(const char *key) const
{
    return m_manifest.value(QLatin1String(key)).toString();
}

QString KXIconListWidget::getIconPackName() const { return manifestText("Name"); }
QString KXIconListWidget::getIconPackVersion() const { return manifestText("Version"); }
QString KXIconListWidget::getIconPackDescription() const { return manifestText("Description"); }
QString KXIconListWidget::getIconPackAuthor() const { return manifestText("Author"); }
QString KXIconListWidget::getIconPackURL() const { return manifestText("URL"); }
// KXIconLibrary::describe puts the pack's folder in front of this, so the value is used as a path
// relative to the pack.
QString KXIconListWidget::getIconPackIcon() const { return manifestText("Icon"); }
QString KXIconListWidget::getIconPackLicense() const { return manifestText("License"); }
