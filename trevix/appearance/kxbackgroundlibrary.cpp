/*
 * Turns the videos of two folders into a grid of clickable thumbnails and emits the path of the
 * chosen one. Selection, reload and apply all read a thumbnail's file from its "videoPath"
 * property, and its index in m_labels gives its grid cell. Files without a readable first frame
 * collect in m_unreadable, which the watcher follows; a change on disk restarts a timer, and its
 * timeout rebuilds the list. The constructor therefore loads both folders before it starts
 * watching.
 */
#include "appearance/kxbackgroundlibrary.h"

#include "appearance/librarywindowframe.h"
#include "common/languageutilities.h"
#include "screenmedia/engine/backgroundvideopacking.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace LibraryWindowFrame;

KXBackgroundLibrary::KXBackgroundLibrary(QWidget *parent, int mode) : QWidget(parent)
{
    setUpWindow(this, LanguageUtilities::instance()->getTranslation(QStringLiteral("VideoBackgroundLibrary"),
                                                                    QStringLiteral("视频背景库")));
    // Comes before the folders are listed, because the listing uses m_filters and the thumbnails
    // use m_thumbnailSize.
    setMode(mode);
    m_apply = makeButton(this, "Apply", "应用");
    m_delete = makeButton(this, "Delete", "删除");
    connect(m_apply, &QPushButton::clicked, this, &KXBackgroundLibrary::apply);
    connect(m_delete, &QPushButton::clicked, this, &KXBackgroundLibrary::deleteSelected);
    QHBoxLayout *bottom = makeButtonRow(m_delete, m_apply);

    m_list = new QWidget;
    m_grid = makeSectionGrid(m_list);
    // Lets eventFilter() see presses on the free area between the thumbnails, which clear the
    // selection.
    m_list->installEventFilter(this);

    // Each load appends to m_labels, so the order of these two calls is the order on screen.
    initLocalIconsWidget();
    initCustomIconsWidget();

    m_scroll = makeScrollArea(this, m_list);
    finishLayout(this, m_scroll, bottom);
    // An empty library says what belongs in it and where those files go.
    m_emptyNote = new QLabel(LanguageUtilities::text("VideoBackgroundLibraryEmpty", "还没有背景。\n放入 %2 的 %1 文件会列在这里，可选作按键的背景。")
                                 .arg(m_mode == 1 ? QStringLiteral("GIF") : QStringLiteral("MP4"),
                                      customFolder(QStringLiteral("videoBackground"))),
                             this);
    m_emptyNote->setObjectName(QStringLiteral("emptyNote"));
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setContentsMargins(30, 0, 30, 0);
    m_emptyNote->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The layout has to exist by now and be a QVBoxLayout, as the cast is unchecked. Index 0 puts
    // the note before everything already in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_emptyNote);
    setStyleSheet(QStringLiteral("KXBackgroundLibrary { background-color: rgb(48, 48, 48); }"
                                 " QLabel#emptyNote { color: rgb(220, 220, 220); font-size: 14px; }"));
    // In any mode other than 0 the window only picks and offers no deletion.
    m_delete->setVisible(m_mode == 0);
    showWhetherEmpty();
    watchCustomFolder();
}

// Runs after the first load, since it also watches the files that load left in m_unreadable.
void KXBackgroundLibrary::watchCustomFolder()
{
    // The folder the note names: made when missing, so that files put there are seen.
    const QString folder = customFolder(QStringLiteral("videoBackground"));
    QDir().mkpath(folder);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(folder);
    // A copy shows up as several changes: the list is made once they have settled.
    m_reload = new QTimer(this);
    m_reload->setSingleShot(true);
    // Each change starts the 300 ms anew: changes at 0, 200 and 400 ms lead to a single reload at
    // 700 ms.
    m_reload->setInterval(300);
    connect(m_reload, &QTimer::timeout, this, &KXBackgroundLibrary::reloadThumbnails);
    const auto changed = [this] { m_reload->start(); };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // addPaths() prints a warning when given an empty list, hence the test.
    if (!m_unreadable.isEmpty())
        m_watcher->addPaths(m_unreadable);
}

// Rebuilds everything from disk instead of comparing old and new. The selection is carried over by
// path, because the labels themselves are replaced.
void KXBackgroundLibrary::reloadThumbnails()
{
    const QString selected = m_selected ? m_selected->property("videoPath").toString() : QString();
    // The label it points to is about to be deleted. If its file is gone too, nothing is selected
    // afterwards.
    m_selected = nullptr;
    // The labels live on until control returns to the event loop, so m_labels is emptied at once
    // to keep them out of the new list.
    for (QLabel *label : std::as_const(m_labels))
        label->deleteLater();
    m_labels.clear();
    // takeAt() hands over the layout item, which must be deleted here; that does not delete the
    // widget it held.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(m_grid->count() - 1);
    // The old paths leave the watcher before the list is cleared, as the two loads below fill it
    // afresh.
    if (!m_unreadable.isEmpty())
        m_watcher->removePaths(m_unreadable);
    m_unreadable.clear();
    initLocalIconsWidget();
    initCustomIconsWidget();
    // A file still being written is looked at again when it changes.
    if (!m_unreadable.isEmpty())
        m_watcher->addPaths(m_unreadable);
    for (QLabel *label : std::as_const(m_labels))
        if (label->property("videoPath").toString() == selected)
            select(label);
    showWhetherEmpty();
}

void KXBackgroundLibrary::showWhetherEmpty()
{
    // Exactly one of the note and the scroll area is visible at a time.
    m_emptyNote->setVisible(m_labels.isEmpty());
    m_scroll->setVisible(!m_labels.isEmpty());
}

void KXBackgroundLibrary::setMode(int mode)
{
    applyMode(this, mode, m_mode, m_thumbnailSize, m_filters);
}

void KXBackgroundLibrary::initLocalIconsWidget()
{
    const QString folder = builtInFolder(QStringLiteral("videoBackground"));
    for (const QString &name : listFolder(folder, m_filters))
        loadBackgroundVideo(name, folder);
}

void KXBackgroundLibrary::initCustomIconsWidget()
{
    const QString folder = customFolder(QStringLiteral("videoBackground"));
    for (const QString &name : listFolder(folder, m_filters))
        loadBackgroundVideo(name, folder);
}

void KXBackgroundLibrary::loadBackgroundVideo(const QString &fileName, const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    const QImage frame = ExtractFrames_two(path);
    if (frame.isNull()) {
        m_unreadable.append(path);
        return;
    }
    QLabel *label = makeThumbnail(m_list, path, m_thumbnailSize, frame, 1.0, false);
    setLabelStyle(label, false);
    const int columns = columnsFor(m_grid, label->width());
    // Taken before the label is appended, so it is the label's own index: with 4 columns the sixth
    // one has n = 5 and goes to row 1, column 1.
    const int n = int(m_labels.size());
    m_grid->addWidget(label, n / columns, n % columns);
    // On a reload the parent is already visible, and a child made then starts out hidden.
    label->show();
    label->installEventFilter(this);
    m_labels.append(label);
}

void KXBackgroundLibrary::setLabelStyle(QLabel *label, bool selected) { setLook(label, selected, 1); }

// Places the existing labels again by index, with the column count worked out anew; no file is
// read.
void KXBackgroundLibrary::rearrangeLabels()
{
    while (m_grid->count() > 0)
        delete m_grid->takeAt(m_grid->count() - 1);
    const int columns = columnsFor(m_grid, m_thumbnailSize.width());
    for (int i = 0; i < m_labels.size(); ++i)
        m_grid->addWidget(m_labels.at(i), i / columns, i % columns);
}

// Goes through all labels so that the earlier choice loses its look in the same pass. A label that
// is not in m_labels leaves m_selected as it was.
void KXBackgroundLibrary::select(QLabel *label)
{
    for (QLabel *thumbnail : std::as_const(m_labels)) {
        const bool chosen = thumbnail == label;
        setLabelStyle(thumbnail, chosen);
        if (chosen) {
            m_selected = thumbnail;
            m_deletable = !isBuiltIn(thumbnail->property("videoPath").toString());
            // The cursor is only a hint; the button stays clickable, and deleteSelected() tests
            // m_deletable itself.
            m_delete->setCursor(m_deletable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
        }
    }
}

bool KXBackgroundLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_list) {
            m_selected = nullptr;
            for (QLabel *thumbnail : std::as_const(m_labels))
                setLabelStyle(thumbnail, false);
            // The button is not tested here, so a press with any of them clears the selection.
            return true;
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_labels.contains(label)) {
            select(label);
            // Consuming the press keeps it from going on to m_list, where it would clear the
            // selection just made.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXBackgroundLibrary::apply()
{
    if (!m_selected)
        return;
    // Emitted before close(), as the window deletes itself on closing and the path is read from
    // one of its labels.
    emit sigSelectVideoPath(m_selected->property("videoPath").toString());
    close();
}

void KXBackgroundLibrary::deleteSelected()
{
    // A built-in file stops at the first test. The note is looked at again only when the helper
    // reports success, since the last thumbnail may have gone.
    if (m_deletable && deleteSelectedThumbnail(m_selected, m_labels))
        showWhetherEmpty();
}

void KXBackgroundLibrary::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass does not draw its style sheet background by itself, so it is painted here
    // first.
    paintStyledBackground(this);
    QWidget::paintEvent(event);
}
