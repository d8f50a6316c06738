/*
 * Supplies the shared parts from which a library window is put together. A window starts with
 * setUpWindow and applyMode, builds its sections on a list widget, stacks them with layOutSections
 * and ends with makeScrollArea and finishLayout. Files come as bare names from listFolder, while a
 * thumbnail label carries its full path in the videoPath property, which deletion reads back. The
 * grid arithmetic counts on the fixed window width, so the constant and the real window size must
 * stay equal.
 */
#include "appearance/librarywindowframe.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

namespace LibraryWindowFrame {

// The window must be created with new and not be used after closing, since closing deletes it.
// Qt::Window keeps it a separate window even when it has a parent.
void setUpWindow(QWidget *window, const QString &title)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_ShowModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMinimumSize(kWindowWidth, kWindowHeight);
    window->setFixedSize(kWindowWidth, kWindowHeight);
    window->setWindowTitle(title);
    // Escape closes it, as it closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // Going through close gives Escape the same path as the title bar button, including closeEvent
    // and the deletion.
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

QPushButton *makeButton(QWidget *parent, const char *key, const char *fallback)
{
    auto *button = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback)), parent);
    button->setFixedSize(100, 40);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: white; color: rgb(30, 30, 30); border: 1px solid #cccccc; border-radius: 6px;"
        " padding: 10px; }"
        " QPushButton:pressed { background-color: #e0e0e0; border: 1px solid #aaaaaa; padding-left: 12px;"
        " padding-top: 12px; }"
        " QPushButton:disabled { color: rgb(120, 120, 120); }"));
    return button;
}

QScrollArea *makeScrollArea(QWidget *parent, QWidget *content)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets the content follow the viewport's width and grow in height as sections open; with a
    // fixed content size an opened section would not get its room.
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFrameShape(QFrame::NoFrame);
    QFile sheet(QStringLiteral(":/qss/QScrollArea.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        scroll->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // The scroll area owns the content from here on.
    scroll->setWidget(content);
    return scroll;
}

QPushButton *makeSectionHeader(QWidget *parent, const char *key, const char *fallback)
{
    auto *header = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback)), parent);
    header->setFixedHeight(60);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setSectionHeaderOpen(header, false);
    return header;
}

// Replaces the header's whole style sheet, so a look added elsewhere would be lost at the next
// toggle.
void setSectionHeaderOpen(QPushButton *header, bool open)
{
    // The arrow says what the section is: pointing down over an open one, right over a
    // collapsed one.
    header->setStyleSheet(
        QStringLiteral("QPushButton { background-color: rgb(61, 61, 61); background-image: url(%1);"
                       " background-repeat: no-repeat; background-position: left center; border: 1px solid rgb(122, 122, 122);"
                       " color: white; font-size: 12px; text-align: center; }"
                       " QPushButton:hover { background-color: rgb(71, 71, 71); }")
            .arg(open ? QStringLiteral(":/images/arrow_down_icon.png") : QStringLiteral(":/images/arrow_right_icon.png")));
}

QStringList listFolder(const QString &folder, const QStringList &filters)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    dir.setNameFilters(filters);
    // Time order puts the newest first, and Reversed turns that round. The result holds names
    // without the folder, which the caller has to prepend.
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
}

QString builtInFolder(const QString &relative) { return Utilities::installedDataPath(relative); }

// Only composes the path: the folder is not created, and listFolder gives an empty list while it
// is missing.
QString customFolder(const QString &relative)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
                                    + relative);
}

// Checks both the folder and the resolved file. A link in the user's folder that leads to an
// installed file counts as built in through the file, and a link lying in the installed folder
// counts through its folder, wherever it leads.
bool isBuiltIn(const QString &path)
{
    const QString installed = QFileInfo(Utilities::getInstalledDataPath()).canonicalFilePath();
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    auto inside = [&installed](const QString &candidate) {
        // The added slash keeps a sibling out: with /opt/app installed, /opt/app2/a.gif does not
        // match. The empty checks matter because an empty installed path would leave just "/" as
        // the prefix, which fits every absolute Unix path.
        return !candidate.isEmpty() && !installed.isEmpty()
            && (candidate == installed || candidate.startsWith(installed + QLatin1Char('/')));
    };
    return inside(folder) || inside(canonical);
}

// An empty path, a built-in file or a path outside the data location is refused before anything is
// touched.
bool deleteCustomFile(const QString &path)
{
    if (path.isEmpty() || isBuiltIn(path) || !Utilities::isPathStrictlyInside(Utilities::getAppDataLocation(), path))
        return false;
    return Utilities::deleteFile(path);
}

int columnsFor(const QGridLayout *grid, int thumbnailWidth)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    grid->getContentsMargins(&left, &top, &right, &bottom);
    // Each column needs its thumbnail plus one gap. With margins of 11 and a spacing of 20, a
    // width of 80 gives 618 / 100 = 6 columns and a width of 160 gives 618 / 180 = 3.
    const int columns = (kWindowWidth - left - right) / (thumbnailWidth + grid->spacing());
    // At least one column, because Section::place divides by the result.
    return qMax(1, columns);
}

QLabel *makeThumbnail(QWidget *parent, const QString &path, const QSize &size, const QImage &frame, double scale,
                      bool centred)
{
    auto *label = new QLabel(parent);
    label->setProperty("videoPath", path);
    label->setFixedSize(size);
    // The scale leaves a rim inside the fixed label: 80 x 80 at 0.9 gives a 72 x 72 target, into
    // which a 100 x 50 frame fits as 72 x 36.
    const QSize target(qRound(label->width() * scale), qRound(label->height() * scale));
    if (!frame.isNull())
        label->setPixmap(QPixmap::fromImage(frame).scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

// Both looks use the same border width, so the picture does not shift when the selection changes.
// A null label is ignored.
void setLook(QLabel *label, bool selected, int borderWidth)
{
    if (!label)
        return;
    label->setStyleSheet(selected ? QStringLiteral("QLabel { border: %1px solid #0071F1; }").arg(borderWidth)
                                  : QStringLiteral("QLabel { border: %1px solid #797979; }"
                                                   " QLabel:hover { background-color: #787878; }")
                                        .arg(borderWidth));
}

} // namespace LibraryWindowFrame

// Asks modeFor first and writes only after it succeeds, so the four values change together or not
// at all.
void LibraryWindowFrame::applyMode(QWidget *window, int mode, int &currentMode, QSize &thumbnailSize,
                                   QStringList &filters)
{
    Mode chosen;
    if (!modeFor(mode, &chosen))
        return;
    window->setWindowTitle(chosen.title);
    filters = chosen.filters;
    thumbnailSize = chosen.thumbnailSize;
    currentMode = mode;
}

bool LibraryWindowFrame::modeFor(int mode, Mode *out)
{
    if (mode == 0)
        *out = {LanguageUtilities::text("VideoBackgroundLibrary", QStringLiteral("视频背景库")), {QStringLiteral("*.mp4")},
                QSize(130, 100)};
    else if (mode == 1)
        *out = {LanguageUtilities::text("MotionEffectsLib", QStringLiteral("动效库")), {QStringLiteral("*.gif")}, QSize(80, 80)};
    else
        return false;
    return true;
}

bool LibraryWindowFrame::deleteSelectedThumbnail(QLabel *&selected, QList<QLabel *> &list)
{
    if (!selected)
        return false;
    const QString path = selected->property("videoPath").toString();
    if (isBuiltIn(path))
        return false;
    deleteCustomFile(path);
    // Taken out of the list before the label goes, since the window restyles every label in that
    // list on a click. The caller's pointer is passed by reference and cleared below for the same
    // reason.
    list.removeAll(selected);
    selected->deleteLater();
    selected = nullptr;
    return true;
}

// Call it only from the window's paintEvent, as a widget may be painted on only there.
void LibraryWindowFrame::paintStyledBackground(QWidget *window)
{
    QStyleOption option;
    option.initFrom(window);
    QPainter painter(window);
    window->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, window);
}

// The window must not have a layout yet; the new one takes over the button layout.
void LibraryWindowFrame::finishLayout(QWidget *window, QScrollArea *scroll, QLayout *buttons)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll);
    outer->addLayout(buttons);
}

QGridLayout *LibraryWindowFrame::makeSectionGrid(QWidget *owner)
{
    auto *grid = new QGridLayout(owner);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->setSpacing(20);
    return grid;
}

void LibraryWindowFrame::Section::build(QWidget *list, const char *key, const char *fallback)
{
    body = new QWidget(list);
    grid = makeSectionGrid(body);
    header = makeSectionHeader(list, key, fallback);
    // The lambda keeps the section's address, so a section must not be copied or moved after
    // build. Using body as context ends the connection when the body is destroyed.
    QObject::connect(header, &QPushButton::clicked, body, [this] { toggle(); });
    // An explicit hide is needed, or showing the list would show the body as well.
    body->hide();
}

void LibraryWindowFrame::Section::place(QLabel *label)
{
    const int columns = columnsFor(grid, label->width());
    // Fills row by row: with 6 columns, the thumbnail placed at count 7 lands in row 1, column 1,
    // both counted from 0.
    grid->addWidget(label, count / columns, count % columns);
    ++count;
    label->show();
}

void LibraryWindowFrame::Section::toggle()
{
    // isHidden reports the body's own state, whereas isVisible would also be false while the
    // window itself is not shown.
    const bool open = body->isHidden();
    body->setVisible(open);
    setSectionHeaderOpen(header, open);
}

void LibraryWindowFrame::layOutSections(QWidget *list, const QList<const Section *> &sections)
{
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (const Section *section : sections) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(section->header);
        listLayout->addLayout(row);
        listLayout->addWidget(section->body);
    }
    // Takes up the spare height, so collapsed headers stay together at the top.
    listLayout->addStretch();
}

QHBoxLayout *LibraryWindowFrame::makeButtonRow(QPushButton *deleteButton, QPushButton *applyButton, const QList<QWidget *> &extras)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setAlignment(Qt::AlignRight);
    row->addWidget(deleteButton);
    // The stretch pushes Delete to the left edge and everything after it to the right.
    row->addStretch();
    for (QWidget *extra : extras)
        row->addWidget(extra);
    row->addWidget(applyButton);
    return row;
}
