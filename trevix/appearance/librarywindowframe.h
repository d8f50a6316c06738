#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QGridLayout;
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

// Title bar with only a close button, application-modal, deleted on close, 640 x 400.
void setUpWindow(QWidget *window, const QString &title);
QPushButton *makeButton(QWidget *parent, const char *key, const char *fallback);
QScrollArea *makeScrollArea(QWidget *parent, QWidget *content);
// A collapsible section's header (60 px high, arrow on the left, centred white text).
QPushButton *makeSectionHeader(QWidget *parent, const char *key, const char *fallback);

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

} // namespace LibraryWindowFrame
