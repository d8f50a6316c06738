#pragma once

// The private state of KXActionCanvasLabel: the key's own identity, scene binding and
// position, and its parts, each with the state and the locks it owns. A source file of the
// key includes the headers of the parts it uses (keyactionsettings.h, keyimagecomposer.h,
// keyactionrunner.h, keydeviceoutput.h), so a change inside one part rebuilds the files
// that use it.

#include <QJsonObject>
#include <QMimeData>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "model/actiondata.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"

class KeyActionSettings;
class DeviceController;

// The question before a drop replaces or a delete removes an action: the question, an
// "ask no more" box, the confirming button and Cancel (kxactioncanvaslabel_drop.cpp).
KeyInteractionHooks::ReplaceAnswer askActionQuestion(const QString &question, const QString &confirmText);
// A name from a scene, a plug-in or a setting names a custom image only when it is a bare
// file name: no folder part, no "." or "..". Anything else is never read or deleted as one.
inline bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}
// The knobs of newer Pirrel Pro firmware (version number 16 and up) take larger images.
bool isExtendedKnobImageDevice(const DeviceController *device);
// Whether a page-change action on a knob of the model stands on every page of the scene.
bool pageChangeOnEveryPage(const QString &model);

// A key whose current state shows a grey variant stands for a key of a page that is not
// shown: "_grey" in its image name, or "isGrey" on a state without image.
inline bool isGreyPlaceholderState(const QJsonObject &state)
{
    const QString image = state.value(QStringLiteral("Image")).toString();
    if (!image.isEmpty())
        return image.contains(QStringLiteral("_grey"));
    return state.value(QStringLiteral("isGrey")).toBool();
}

class KXActionCanvasLabelPrivate
{
public:
    KXActionCanvasLabelPrivate();
    ~KXActionCanvasLabelPrivate();

    // Identity and scene.
    QString fallbackModelKey;
    QString fallbackSerialNumber;
    QString thisSerialNumber;
    QString profileName;
    QString profilePath;
    QString mainProfileName;
    QString mainProfilePath;
    // Written on the GUI thread under controllerLock, which getController takes, so the
    // view's frame loop may read it on its own thread.
    QString controller = QStringLiteral("Keypad");
    mutable std::mutex controllerLock;
    QString srcController;
    QString pluginFilePath;
    QString propertyInspectorContext;
    bool largeButton = false;
    bool knobLabelIsMask = false;
    int triggerSlot = -1;
    FileInformation fileInformation;
    // The widget that manages the key (touch strip, card strip); null for grid keys.
    QPointer<QWidget> managementWidget;
    // The macro editor this key opened, while it is open.
    QPointer<QWidget> macroRecorder;

    // Position.
    int location = KXActionCanvasLabel::kNoLocation;
    // The same, as getLocation returns it to any thread (the view's frame loop reads it).
    std::atomic<int> publishedLocation{KXActionCanvasLabel::kNoLocation};
    int touchbarItemOrder = -1;
    bool isTouchbarItem = false;
    QString storageCoordinates;
    int column = -1;
    int row = -1;
    std::optional<QPoint> ownPosition;

    // The editor's look and mouse handling.
    bool clickStyles = false;
    // The view that holds the key starts its own drags (the Jorsk daily cards).
    bool suppressOwnDrag = false;
    bool doubleClicked = false;
    bool leftPressed = false;
    bool rightPressed = false;
    // Where the last left press hit the key, rounded to whole pixels.
    QPoint pressPosition;

    // What the last drag that entered the key left for the drop. The payload belongs to the
    // drag; the guard forgets it when the drag deletes it.
    QPointer<QMimeData> dropMimeData;
    bool isFileDrop = false;
    bool dropIsLink = false;
    bool dragEnterAccepted = false;
    // The user was told that a store of this key was refused; again only after one succeeded.
    bool toldStoreRefused = false;

    // The frame metrics the style sheet step leaves for the painting.
    KXActionCanvasLabel::FrameMetrics frame;
    // The screen's and the knob row's background pictures the key paints its share of.
    QPixmap backgroundPicture;
    QPixmap knobBackgroundPicture;
    int frameSpacing = -1;
    int knobFrameSpacing = -1;
    // The screen picture's share cut and clipped to the key's shape, kept while the picture,
    // the key's size and place and its frame stay: a key repaints at every new title.
    struct ShareCache
    {
        qint64 pictureKey = 0;
        QSize size;
        int location = -1;
        int spacing = -1;
        float frameWidth = 0;
        float frameRadius = 0;
        QString model;
        qreal ratio = 1;
        QPixmap clipped;
    } share;
    // The key's own background as its style sheet draws it (fill, rounded border, tiled
    // picture), kept while its look and size stay: drawing it anew at every repaint costs
    // more than the rest of the key.
    struct OwnBackground
    {
        QSize size;
        qreal ratio = 0;
        int state = 0;
        qint64 paletteKey = 0;
        QString sheet;
        const QStyle *style = nullptr;
        bool filled = false;
        bool styled = false;
        QPixmap picture;
    } ownBackground;

    // The key picture at the size the window shows it, kept until the picture or the size
    // changes.
    struct ShownPicture
    {
        qint64 source = 0;
        QSize size;
        qreal ratio = 0;
        QPixmap picture;
    } shownPicture;

    // The key's model: its action record, picture, runner and device output.
    KeyModel model;
};
