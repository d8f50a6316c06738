// Choosing a device background: the key opens the background library, the view's background
// editor, the selection overlay or the region capture tool for its device, with the target
// area its controller kind gives, and installs an interactive plug-in background the library
// hands back. The windows are the screen media tools' (BackgroundToolServices).
#include "keyimages/backgroundeditor.h"
#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include "keys/kxactioncanvaslabel_p.h"

#include <QMessageBox>
#include <QMetaObject>

#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "keyimages/backgroundtoolservices.h"
#include "keyimages/keybackgroundhost.h"
#include "keyimages/keyimagemodellists.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

namespace {

KeyBackgroundHost *backgroundHostOf(DeviceController *device)
{
    return device ? dynamic_cast<KeyBackgroundHost *>(device->deviceOwner()) : nullptr;
}

// The editor's target area: 0 the key area, 1 the knob area, -1 its own default.
int editorArea(const QString &controller)
{
    if (controller == QLatin1String("Keypad"))
        return 0;
    if (controller == QLatin1String("Knob"))
        return 1;
    return -1;
}

// The overlays' key-area flag: cleared only for knobs.
bool overlayKeyArea(const QString &controller)
{
    return controller != QLatin1String("Knob");
}

void informNoView(QWidget *key)
{
    QMessageBox::information(key, LanguageUtilities::text("ErrorTitle", QStringLiteral("ERROR")),
                             LanguageUtilities::text("CaptureWindowNotMade", QStringLiteral("Cant not Create CapWindow")),
                             QMessageBox::Ok);
}

// A new hidden background editor for the device replaces the view's; null without the tool.
QWidget *newBackgroundEditor(KeyBackgroundHost *host, DeviceController *device, int area)
{
    const auto &create = BackgroundToolServices::instance().createBackgroundEditor;
    QWidget *editor = create ? create(device) : nullptr;
    host->replaceBackgroundEditor(editor);
    if (!editor)
        return nullptr;
    editor->setWindowModality(Qt::ApplicationModal);
    if (auto *background = dynamic_cast<BackgroundEditor *>(editor); background && area >= 0)
        background->setSelectArea(area);
    return editor;
}

// The selection overlay of the key's view: mode 0 a screenshot, 1 a recording.
void openSelectionOverlay(DeviceController *device, const QString &controller, int mode)
{
    KeyBackgroundHost *host = backgroundHostOf(device);
    if (const auto &open = BackgroundToolServices::instance().openSelectionWindow; host && open)
        open(host->viewWidget(), mode, overlayKeyArea(controller));
}

} // namespace

void KXActionCanvasLabel::onSelectBackgroundLib()
{
    KeyBackgroundHost *host = backgroundHostOf(getCurrentDevice());
    if (!host) {
        informNoView(this);
        return;
    }
    const bool grelp = KeyImageModelLists::isGrelpScreen(getCurrentDeviceUUID());
    const auto &open = BackgroundToolServices::instance().openBackgroundLibrary;
    newBackgroundEditor(host, getCurrentDevice(), grelp ? 0 : editorArea(d->controller));
    if (!open)
        return;
    QPointer<KXActionCanvasLabel> key(this);
    QPointer<QObject> view(host->backgroundContext());
    open(grelp, [key, view](const QString &path, int kind, const QJsonObject &action) {
        if (key && view)
            key->applyBackgroundLibraryChoice(path, kind, action);
    });
}

void KXActionCanvasLabel::applyBackgroundLibraryChoice(const QString &path, int kind, const QJsonObject &action)
{
    KeyBackgroundHost *host = backgroundHostOf(getCurrentDevice());
    if (!host)
        return;
    if (kind == 0) {
        QWidget *editor = host->backgroundEditor();
        if (!editor)
            return;
        editor->show();
        if (auto *background = dynamic_cast<BackgroundEditor *>(editor))
            background->InitImage(path);
        return;
    }
    if (kind != 1)
        return;
    KXActionCanvasLabel *background = host->interactiveBackgroundKey();
    if (!background)
        return;
    ClearLoactionImage();
    host->deleteInteractiveBackground();
    background->setLocation(100);
    ActionData record = Utilities::QJsonObjectToActionData(action);
    record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    // Stored where the key keeps its action ("10,10"), where the next start looks for it: the
    // manifest's entry carries no place of its own.
    if (!background->profileStorageCoordinates().isEmpty())
        record.coordinates = background->profileStorageCoordinates();
    background->setActionData(record, false);
    KXProfileManager::instance()->onInsertAction(background->getCurrentMainProfileName(),
                                                 background->getCurrentMainProfilePath(), record);
    host->startInteractiveBackground();
}

void KXActionCanvasLabel::ShowCapImage()
{
    KeyBackgroundHost *host = backgroundHostOf(getCurrentDevice());
    if (!host) {
        informNoView(this);
        return;
    }
    if (QWidget *editor = newBackgroundEditor(host, getCurrentDevice(), editorArea(d->controller)))
        editor->show();
}

void KXActionCanvasLabel::ShowCapShotScreen() { openSelectionOverlay(getCurrentDevice(), d->controller, 0); }

void KXActionCanvasLabel::ShowReCordVedio() { openSelectionOverlay(getCurrentDevice(), d->controller, 1); }

void KXActionCanvasLabel::DovrinCapVedio()
{
    KeyBackgroundHost *host = backgroundHostOf(getCurrentDevice());
    if (const auto &open = BackgroundToolServices::instance().openDovrinCaptureTool; host && open)
        open(host->viewWidget(), overlayKeyArea(d->controller));
}
