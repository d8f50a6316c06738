#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// What the background, motion-graph and Elbrin library windows share: the modal window, its
// buttons, the scroll area, section headers, thumbnails with their looks and grid cells, the
// folder listing and the built-in check.
namespace LibraryWindowFrame {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 400;

// Title bar with only a close button, application-modal, deleted on close, 640 x 400; Escape
// closes it.
void setUpWindow(QWidget *window, const QString &title);
QPushButton *makeButton(QWidget *parent, const char *key, const char *fallback);
QScrollArea *makeScrollArea(QWidget *parent, QWidget *content);
// A collapsible section's header (60 px high, arrow on the left, centred white text).
QPushButton *makeSectionHeader(QWidget *parent, const char *key, const char *fallback);
// A section header's look for an open or a collapsed section (its arrow down or right).
void setSectionHeaderOpen(QPushButton *header, bool open);

// The media files of a folder matching the filters (any letter case), oldest first; empty
// when the folder does not exist.
QStringList listFolder(const QString &folder, const QStringList &filters);
// The folders of a library: below the installed data folder (built in) and below the data
// location (the user's).
QString builtInFolder(const QString &relative);
QString customFolder(const QString &relative);
// Whether a file comes with the program: it lies in the installed data folder (canonical, so
// links count where they lead). Built-in files are never deleted.
bool isBuiltIn(const QString &path);
// Deletes a user's file: never a built-in one, only a regular file in the data location.
bool deleteCustomFile(const QString &path);

// Columns of a grid for thumbnails of that width across the window.
int columnsFor(const QGridLayout *grid, int thumbnailWidth);
// A thumbnail label showing frame (scaled by scale of the label, keeping its proportions),
// carrying the file in the "videoPath" property.
QLabel *makeThumbnail(QWidget *parent, const QString &path, const QSize &size, const QImage &frame, double scale,
                      bool centred);
void setLook(QLabel *label, bool selected, int borderWidth);

// What a library's mode means: its title, the files it lists, its thumbnail size. False for
// a mode the libraries do not have (nothing changes then).
struct Mode
{
    QString title;
    QStringList filters;
    QSize thumbnailSize;
};
bool modeFor(int mode, Mode *out);
// Switches a library window to a mode: its title, and the mode, thumbnail size and filters
// it keeps; a mode the libraries do not have changes nothing.
void applyMode(QWidget *window, int mode, int &currentMode, QSize &thumbnailSize, QStringList &filters);
// Deletes the selected thumbnail's file (never a built-in one) and the thumbnail, taking it
// out of its list; false when nothing was deleted.
bool deleteSelectedThumbnail(QLabel *&selected, QList<QLabel *> &list);
// The window's styled background (style sheets give plain widgets none otherwise).
void paintStyledBackground(QWidget *window);
// A thumbnail grid (top-centred, 20 px apart) on a section or list widget.
QGridLayout *makeSectionGrid(QWidget *owner);

// A collapsible section of a library's list: its header, and below it the thumbnails' body,
// hidden until the header is clicked.
struct Section
{
    QPushButton *header = nullptr;
    QWidget *body = nullptr;
    QGridLayout *grid = nullptr;
    int count = 0;

    // Makes the header and the collapsed body on the list; a click on the header opens or
    // closes the body.
    void build(QWidget *list, const char *key, const char *fallback);
    // Places a thumbnail of the body in the grid's next cell and shows it.
    void place(QLabel *label);
    // Shows a collapsed body or hides an open one.
    void toggle();
};
// The list's sections, each under its header, then the rest of the space.
void layOutSections(QWidget *list, const QList<const Section *> &sections);
// The bottom row: Delete on the left, then `extras`, then Apply on the right.
QHBoxLayout *makeButtonRow(QPushButton *deleteButton, QPushButton *applyButton, const QList<QWidget *> &extras = {});
// The scroll area over the list, then the button row, edge to edge.
void finishLayout(QWidget *window, QScrollArea *scroll, QLayout *buttons);

} // namespace LibraryWindowFrame
