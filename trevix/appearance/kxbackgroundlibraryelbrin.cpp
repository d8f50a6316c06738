/*
 * Offers two kinds of key backgrounds in one window: videos from two folders, and actions that
 * plug-ins have registered. The registered actions sit in a static list shared by all windows; a
 * window reads it when it is built and again after an uninstall, so a plug-in added in between
 * does not appear at once. Within a window m_interactive and m_interactiveRecords run in parallel,
 * and the index of a thumbnail finds its record for apply and uninstall. Deleting a video removes
 * a file, while deleting an action uninstalls its whole plug-in after a question.
 */
#include "appearance/kxbackgroundlibraryelbrin.h"

#include "appearance/librarywindowframe.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "pluginmanager/kxpluginmanager.h"
#include "screenmedia/engine/backgroundvideopacking.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

using namespace LibraryWindowFrame;

namespace {

// The plug-in folder a record names, when it may be deleted: one plain folder name directly
// in the installed plug-ins folder (never a built-in plug-in, never through a link).
QString removablePluginFolder(const InteractivePluginActionBackgroundData &record)
{
    // The name is later joined to the plug-ins folder and has to stay exactly one level below it.
    // "clock" passes, while "..", "a/b" and an empty name give an empty result, which means do not
    // delete.
    const QString name = record.pluginFolder;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return QString();
    const QString root = QFileInfo(Utilities::getTrevixPluginsPath()).absoluteFilePath();
    // The record may hold native separators, so they are converted before the two paths are
    // compared.
    const QString given = QFileInfo(QDir::fromNativeSeparators(record.pluginsPath)).absoluteFilePath();
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    // The folders match when their cleaned texts are equal or when both resolve to the same
    // existing place, for instance through a link. canonicalFilePath() is empty for a missing
    // path, so without the isEmpty() test two missing folders would count as the same.
    if (QDir::cleanPath(given) != QDir::cleanPath(root)
        && (rootCanonical.isEmpty() || QFileInfo(given).canonicalFilePath() != rootCanonical))
        return QString();
    // Built from the installed folder, not from the path in the record, so the result depends on
    // the record only for the name.
    const QString target = QDir::cleanPath(root) + QLatin1Char('/') + name;
    if (QFileInfo(target).isSymLink() || !Utilities::isPathStrictlyInside(root, target) || isBuiltIn(target))
        return QString();
    return QDir::toNativeSeparators(target);
}

// Created on first use and returned by reference, so that the setter can replace it. While it is
// empty, uninstalling goes through the plug-in manager.
KXBackgroundLibraryElbrin::PluginUninstaller &pluginUninstaller()
{
    static KXBackgroundLibraryElbrin::PluginUninstaller uninstaller;
    return uninstaller;
}

} // namespace

// Applies to all windows from the next uninstall on; an empty function brings back the default
// way.
void KXBackgroundLibraryElbrin::setPluginUninstaller(PluginUninstaller uninstaller)
{
    pluginUninstaller() = std::move(uninstaller);
}

// One list for the whole program, created on first use. It outlives the windows, and callers
// change it in place through the reference.
QList<InteractivePluginActionBackgroundData> &KXBackgroundLibraryElbrin::InteractivePluginActionList()
{
    static QList<InteractivePluginActionBackgroundData> list;
    return list;
}

void KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData(const QJsonObject &manifest,
                                                                         const QString &pluginsPath,
                                                                         const QString &pluginFolder)
{
    QList<InteractivePluginActionBackgroundData> &list = InteractivePluginActionList();
    // A reload or an update of the plug-in replaces what it offered before.
    list.removeIf([&](const InteractivePluginActionBackgroundData &record) {
        return record.pluginsPath == pluginsPath && record.pluginFolder == pluginFolder;
    });
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    const QString pluginName = manifest.value(QStringLiteral("Name")).toString();
    const QString languageFile =
        Utilities::getTranslatedFilePath(KXCoreConfiguration::getSoftwareUUID(), pluginsPath, pluginFolder);
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        const QString name = action.value(QStringLiteral("Name")).toString();
        // An action needs a name and at least one state to be offered; a missing key reads as
        // empty and is skipped as well.
        if (name.isEmpty() || action.value(QStringLiteral("States")).toArray().isEmpty())
            continue;
        InteractivePluginActionBackgroundData record;
        // With the path "/p", the folder "clock" and the icon "img/a.png" this gives
        // "/p/clock/img/a.png", in native separators.
        record.iconPath = QDir::toNativeSeparators(pluginsPath + QLatin1Char('/') + pluginFolder + QLatin1Char('/')
                                                   + action.value(QStringLiteral("Icon")).toString());
        record.actionName = Utilities::getActionTranslatedText(languageFile, action.value(QStringLiteral("UUID")).toString(),
                                                               QStringLiteral("Name"));
        // Without a translation the name from the manifest is shown.
        if (record.actionName.isEmpty())
            record.actionName = name;
        record.actionObject = action;
        record.pluginManifest = manifest;
        record.pluginsPath = pluginsPath;
        record.pluginFolder = pluginFolder;
        record.pluginName = pluginName;
        list.append(record);
    }
}

KXBackgroundLibraryElbrin::KXBackgroundLibraryElbrin(QWidget *parent, int mode) : QWidget(parent)
{
    setUpWindow(this, LanguageUtilities::text("VideoBackgroundLibrary", "视频背景库"));
    // Has to come before the loads, which use the filters and the thumbnail size.
    setMode(mode);
    m_apply = makeButton(this, "Apply", "应用");
    m_delete = makeButton(this, "Delete", "删除");
    connect(m_apply, &QPushButton::clicked, this, &KXBackgroundLibraryElbrin::apply);
    connect(m_delete, &QPushButton::clicked, this, &KXBackgroundLibraryElbrin::deleteSelected);
    QHBoxLayout *bottom = makeButtonRow(m_delete, m_apply);

    m_list = new QWidget;
    // The sections are built before anything is loaded, because the thumbnails are created as
    // children of their bodies.
    m_dynamicSection.build(m_list, "DynamicBackground", "动态背景");
    m_interactiveSection.build(m_list, "InteractiveBackground", "交互背景");
    m_list->installEventFilter(this);
    layOutSections(m_list, {&m_dynamicSection, &m_interactiveSection});

    // The built-in folder goes first: besides the order on screen, it settles the thumbnail size
    // for the two loads after it.
    initLocalIconsWidget();
    initCustomIconsWidget();
    initInteractivePlugin();

    m_scroll = makeScrollArea(this, m_list);
    finishLayout(this, m_scroll, bottom);
    setStyleSheet(QStringLiteral("KXBackgroundLibraryElbrin { background-color: rgb(48, 48, 48); }"
                                 " QLabel { color: white; } QCheckBox { color: white; }"));
    m_delete->setVisible(m_mode == 0);
}

void KXBackgroundLibraryElbrin::setMode(int mode)
{
    applyMode(this, mode, m_mode, m_thumbnailSize, m_filters);
}

// Loads one folder into the video section. A missing folder returns before the size is touched, so
// the size of the mode then stays in force.
void KXBackgroundLibraryElbrin::loadDynamicFolder(const QString &folder, bool local)
{
    if (!QDir(folder).exists())
        return;
    const QStringList files = listFolder(folder, m_filters);
    // Stored in the member, so the user's videos and the plug-in pictures loaded later are 80 by
    // 80 as well.
    if (local)
        m_thumbnailSize = QSize(80, 80);
    for (const QString &name : files)
        loadBackgroundVideo(name, folder);
}

void KXBackgroundLibraryElbrin::initLocalIconsWidget()
{
    loadDynamicFolder(builtInFolder(QStringLiteral("videoBackground")), true);
}

void KXBackgroundLibraryElbrin::initCustomIconsWidget()
{
    loadDynamicFolder(customFolder(QStringLiteral("videoBackground")), false);
}

void KXBackgroundLibraryElbrin::loadBackgroundVideo(const QString &fileName, const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    const QImage frame = ExtractFrames_two(path);
    // A file without a readable first frame gets no thumbnail and is not remembered for another
    // try.
    if (frame.isNull())
        return;
    QLabel *label = makeThumbnail(m_dynamicSection.body, path, m_thumbnailSize, frame, 0.9, true);
    setLabelStyle(label, false);
    m_dynamicSection.place(label);
    label->installEventFilter(this);
    m_dynamic.append(label);
}

// Makes a thumbnail for each registered action and, on the way, drops records whose plug-in folder
// no longer exists from the shared list.
void KXBackgroundLibraryElbrin::initInteractivePlugin()
{
    QList<InteractivePluginActionBackgroundData> &list = InteractivePluginActionList();
    int i = 0;
    while (i < list.size()) {
        const InteractivePluginActionBackgroundData &record = list.at(i);
        const QString folder = QDir::toNativeSeparators(record.pluginsPath + QLatin1Char('/') + record.pluginFolder);
        if (!QDir(folder).exists()) {
            // The index stays put, as the next record moves into the gap: with A, B, C and B
            // missing, C is at index 1 on the next pass. The reference to the removed record must
            // not be used after this.
            list.removeAt(i);
            continue;
        }
        const QPixmap picture(record.iconPath);
        auto *label = new QLabel(m_interactiveSection.body);
        label->setProperty("videoPath", record.iconPath);
        label->setFixedSize(m_thumbnailSize);
        setLabelStyle(label, false);
        // An icon that cannot be loaded leaves the label blank, but it is still placed and can be
        // chosen.
        if (!picture.isNull())
            label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        label->setAlignment(Qt::AlignCenter);
        m_interactiveSection.place(label);
        label->installEventFilter(this);
        m_interactive.append(label);
        // Appended together with the label, so both lists share their indexes. It is a copy,
        // because the shared list may change while the window is open.
        m_interactiveRecords.append(record);
        ++i;
    }
}

void KXBackgroundLibraryElbrin::setLabelStyle(QLabel *label, bool selected) { setLook(label, selected, 2); }

// Empties the grid and fills it again in list order. Deleting a layout item leaves its label
// alive.
static void rearrange(QGridLayout *grid, const QList<QLabel *> &labels, const QSize &size)
{
    while (grid->count() > 0)
        delete grid->takeAt(grid->count() - 1);
    const int columns = columnsFor(grid, size.width());
    // With 3 columns the label at index 7 goes to row 2, column 1.
    for (int i = 0; i < labels.size(); ++i)
        grid->addWidget(labels.at(i), i / columns, i % columns);
}

void KXBackgroundLibraryElbrin::rearrangeLabels() { rearrange(m_dynamicSection.grid, m_dynamic, m_thumbnailSize); }

void KXBackgroundLibraryElbrin::rearrangeInteractiveLabels()
{
    rearrange(m_interactiveSection.grid, m_interactive, m_thumbnailSize);
    // The grid was filled without place(), so the section's count is brought into line by hand.
    m_interactiveSection.count = int(m_interactive.size());
}

QList<QLabel *> KXBackgroundLibraryElbrin::getAllLabel() const { return m_dynamic + m_interactive; }

bool KXBackgroundLibraryElbrin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QList<QLabel *> all = getAllLabel();
        // A press on the free area clears the choice, whichever button it was.
        if (watched == m_list) {
            m_selected = nullptr;
            for (QLabel *thumbnail : all)
                setLabelStyle(thumbnail, false);
            return true;
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && all.contains(label)) {
            for (QLabel *thumbnail : all)
                setLabelStyle(thumbnail, thumbnail == label);
            m_selected = label;
            // For a plug-in thumbnail the path tested is that of its icon.
            m_deletable = !isBuiltIn(label->property("videoPath").toString());
            m_delete->setCursor(m_deletable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
            // Stops the press here; passed on to m_list, it would undo the selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXBackgroundLibraryElbrin::apply()
{
    if (!m_selected)
        return;
    const QString path = m_selected->property("videoPath").toString();
    // An index of -1 means the thumbnail is not in the plug-in section and so stands for a video.
    const int index = int(m_interactive.indexOf(m_selected));
    if (index < 0) {
        // The second argument tells the receiver the kind: 0 for a video with an empty record, 1
        // for an action with its record.
        emit sigSelectVideoPath(path, 0, InteractivePluginActionBackgroundData());
    } else {
        if (index >= m_interactiveRecords.size())
            return;
        emit sigSelectVideoPath(path, 1, m_interactiveRecords.at(index));
    }
    close();
}

// Asks first, then checks the folder, then removes the plug-in. It returns nothing, so the caller
// cannot tell a refusal or a cancel from an uninstall.
void KXBackgroundLibraryElbrin::uninstallThisIconLibraryTriggered(QLabel *label)
{
    const int index = int(m_interactive.indexOf(label));
    if (index < 0 || index >= m_interactiveRecords.size())
        return;
    // A copy, so that what follows does not depend on the list while the question is open.
    const InteractivePluginActionBackgroundData record = m_interactiveRecords.at(index);
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString title = texts->getTranslation(QStringLiteral("UninstallTitle"), QStringLiteral("卸载插件"));
    const QString question = texts->getTranslation(QStringLiteral("UninstallInfo"), QStringLiteral("确定要卸载插件“%1”？"))
                                 .arg(record.pluginName);
    // Cancel is the default button, and any answer other than Ok leaves the plug-in alone.
    if (CustomMessageBox::showWarning(texts, nullptr, title, question, QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // Checked ahead of both ways of uninstalling, so a refused folder does not reach an installed
    // uninstaller either.
    const QString folder = removablePluginFolder(record);
    if (folder.isEmpty()) {
        qWarning().noquote() << "Refused to uninstall the plug-in" << record.pluginsPath + QLatin1Char('/') + record.pluginFolder;
        return;
    }
    // An installed uninstaller takes over the whole job: the manager is not told and no folder is
    // deleted here.
    if (const PluginUninstaller &uninstall = pluginUninstaller()) {
        uninstall(record.pluginFolder, record.pluginsPath);
        return;
    }
    // The manager is told while the files are still in place; the folder goes afterwards, by the
    // checked path.
    KXPluginManager::instance()->onUninstallPlugin(record.pluginFolder, record.pluginsPath);
    Utilities::deleteFileOrFolder(folder);
}

void KXBackgroundLibraryElbrin::deleteSelected()
{
    if (!m_selected || !m_deletable)
        return;
    // A video only loses its file and thumbnail; the plug-in section is left as it is.
    if (m_dynamic.contains(m_selected)) {
        deleteSelectedThumbnail(m_selected, m_dynamic);
        return;
    }
    uninstallThisIconLibraryTriggered(m_selected);
    m_selected = nullptr;
    // The plug-in section is rebuilt whatever the outcome, as one plug-in may own several
    // thumbnails. After an uninstall, all records of the vanished folder drop out together in
    // initInteractivePlugin().
    for (QLabel *label : std::as_const(m_interactive))
        label->deleteLater();
    m_interactive.clear();
    m_interactiveRecords.clear();
    m_interactiveSection.count = 0;
    initInteractivePlugin();
    // The old labels are only marked for deletion and still hold cells in the grid, so it is
    // emptied and the new labels are placed from the first cell.
    rearrangeInteractiveLabels();
}

void KXBackgroundLibraryElbrin::paintEvent(QPaintEvent *event)
{
    // The background rule of the style sheet is not drawn for a QWidget subclass unless its paint
    // event does so.
    paintStyledBackground(this);
    QWidget::paintEvent(event);
}

void KXBackgroundLibraryElbrin::closeEvent(QCloseEvent *event) { QWidget::closeEvent(event); }
