// Key-press effects of the Grelp family: at each press the key loads its motion effect (the
// scene's, its own, or one drawn at random from the effect library) into its effect movie
// and wakes the device view's full-screen frame loop, which draws the effect at the key.
#include "keys/kxactioncanvaslabel.h"

#include "keyimages/backgroundtoolservices.h"

#include <QPointer>

#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/keyinteractionhooks.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMovie>
#include <QRandomGenerator64>
#include <QStandardPaths>

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "keyimages/keyanimationhost.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/keyimagemodellists.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

namespace {

// A GIF drawn from a subfolder of the effect libraries; empty when they hold none.
QString randomEffect(const QString &subfolder)
{
    // One 32-bit draw is enough for the choice, because it is scaled down to a pick further on.
    const quint32 value = QRandomGenerator64::global()->generate();
    QFileInfoList entries;
    // The files of all libraries go into one list before the draw, so a library with more GIFs is
    // picked from more often. A library without this subfolder is skipped.
    for (const QString &library : KeyImageComposer::effectLibraries()) {
        const QDir folder(library + QLatin1Char('/') + subfolder);
        if (folder.exists())
            entries += folder.entryInfoList({QStringLiteral("*.gif")}, QDir::Files | QDir::NoDotAndDotDot,
                                            QDir::Time | QDir::Reversed | QDir::IgnoreCase);
    }
    // Also guards the remainder below, which would otherwise divide by zero.
    if (entries.isEmpty())
        return QString();
    // Multiplying by 1000 and dropping the low 32 bits maps the draw to 0 to 999 without
    // overflowing 64 bits. A draw of 2147483648 gives 500, and with 7 files 500 % 7 selects entry
    // 3.
    const quint64 pick = (quint64(value) * 1000u) >> 32;
    return entries.at(int(pick % quint64(entries.size()))).absoluteFilePath();
}

} // namespace

// Runs for both press and release. The pressed flag is stored before any early return, so it stays
// right on devices that have no effects or no controller.
void KXActionCanvasLabel::onKeyDown(bool down)
{
    d->model.image().setPressed(down);
    if (!d->model.output().controller()) {
        qWarning() << "KXActionCanvasLabel-  kxCurrentDevice is null!";
        return;
    }
    KeyAnimationHost *host = dynamic_cast<KeyAnimationHost *>(d->model.output().controller()->deviceOwner());
    // Effects need a device owner that animates keys, an output that sends images and a Grelp
    // screen; for anything else the cast gives null or a test fails, and only the pressed flag has
    // changed.
    if (!host || !d->model.output().sendsImages() || !KeyImageModelLists::isGrelpScreen(getCurrentDeviceUUID()))
        return;
    // Release loads nothing and does not cut the movie off; it only tells the host to let running
    // effects finish.
    if (!down) {
        host->letKeyEffectsRunOut();
        return;
    }
    // The scene's manifest is fetched anew at each press, so no copy of the effect choice has to
    // be kept up to date in the key.
    const QJsonObject scene =
        KXProfileManager::instance()->getProfileData(d->profileName, d->profilePath).manifest.object();
    const QJsonObject settings = d->model.settings().action().Settings;
    const int mode = scene.value(QStringLiteral("motionGraphModeAllorKey")).toInt(0);
    const auto ownImage = [this](const QString &name) {
        // Effect names are bare file names in the scene's Images folder.
        return KeyImageFiles::inImagesFolder(customImagesFolder(), name);
    };
    QString file;
    // Mode 1 takes its file from the scene alone and ignores the key's settings. Its random draw
    // uses fullMotionLib, whereas mode 0 draws from motionGraphLib.
    if (mode == 1) {
        file = scene.value(QStringLiteral("motionGraphModeRandom")).toInt(0) != 0
                   ? randomEffect(QStringLiteral("fullMotionLib"))
                   : ownImage(scene.value(QStringLiteral("allMotionEffects")).toString());
    } else if (mode == 0) {
        // In mode 0 useAllKey decides whose choice counts. With it set, the random flag and the
        // file name both come from the scene; otherwise both come from this key's settings, so the
        // two sources are not mixed.
        const bool allKeys = scene.value(QStringLiteral("useAllKey")).toBool(false);
        const int random = allKeys ? scene.value(QStringLiteral("motionGraphModeRandom")).toInt(0)
                                   : settings.value(QStringLiteral("motionGraphModeRandom")).toInt(0);
        const QString named = allKeys ? scene.value(QStringLiteral("allMotionEffects")).toString()
                                      : settings.value(QStringLiteral("motionEffects")).toString();
        file = random != 0 ? randomEffect(QStringLiteral("motionGraphLib")) : ownImage(named);
    }
    // Called even when file is empty, as happens for a mode other than 0 or 1 or for libraries
    // without GIFs. The effect is loaded before the host is woken, so that the frame loop starts
    // with this press's effect.
    d->model.image().loadPressEffect(this, mode, file);
    host->wakeKeyEffects();
}

// ---- Choosing the motion effect

namespace {

bool isAcceptedEffect(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg")) || path.endsWith(QLatin1String(".webp"));
}

} // namespace

// Takes a bare file name, as stored in the settings, and resolves it against the scene's Images
// folder.
void KXActionCanvasLabel::pointEffectMovieAt(const QString &name)
{
    d->model.image().pointEffectAt(this, KeyImageFiles::inImagesFolder(customImagesFolder(), name));
}

// Returns the bare name of the new copy, or an empty string when the path is empty, not an
// accepted animation or could not be copied. Callers treat the empty name as "change nothing".
QString KXActionCanvasLabel::copyEffectIntoScene(const QString &path)
{
    // Any chosen path becomes the last open-dialog folder; only animations are copied.
    if (path.isEmpty())
        return QString();
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    if (!isAcceptedEffect(path))
        return QString();
    // The copy gets a name from the profile manager and keeps only the suffix of the chosen file,
    // so the source's own name does not reach the settings.
    const QString name = KXProfileManager::instance()->getCustomImagesName(d->profilePath, QFileInfo(path).suffix());
    const QString target = KeyImageFiles::inImagesFolder(customImagesFolder(), name);
    if (target.isEmpty())
        return QString();
    // The Images folder may not exist yet in a scene without custom images, and the copy needs it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A copy that failed names nothing: the key and the page keep the effect they had.
    if (!Utilities::copyFileToPath(path, target, true)) {
        qWarning() << "The motion effect" << path << "could not be copied to" << target
                             << "; nothing was changed";
        return QString();
    }
    return name;
}

// The name comes from stored settings, so the resolved path must lie inside the custom images
// folder before anything is deleted. A name that leads elsewhere is left alone.
void KXActionCanvasLabel::deleteOwnImage(const QString &name)
{
    const QString folder = customImagesFolder();
    const QString path = KeyImageFiles::inImagesFolder(folder, name);
    if (!path.isEmpty() && Utilities::isPathInside(folder, path))
        Utilities::deleteFile(path);
}

bool KXActionCanvasLabel::applyMotionEffectFile(const QString &path)
{
    const QString name = copyEffectIntoScene(path);
    if (name.isEmpty())
        return false;
    QJsonObject settings = d->model.settings().action().Settings;
    // The old file goes only after the new one has been copied, and its name must be read before
    // the insert below overwrites it.
    deleteOwnImage(settings.value(QStringLiteral("motionEffects")).toString());
    settings.insert(QStringLiteral("motionEffects"), name);
    setThisSettings(settings);
    pointEffectMovieAt(name);
    return true;
}

// Stores a choice from the effect library in the page's manifest and in the key's settings, the
// two places onKeyDown reads. Returns false with both untouched when no file was copied.
bool KXActionCanvasLabel::applyMotionEffectChoice(const QString &path, int randomMode, int allOrKeyMode,
                                                  bool useForAllKeys)
{
    const QString name = copyEffectIntoScene(path);
    if (name.isEmpty())
        return false;
    QJsonObject settings = d->model.settings().action().Settings;
    ProfileData page = KXProfileManager::instance()->loadCurrentPagesProfileData();
    QJsonObject manifest = page.manifest.object();
    manifest.insert(QStringLiteral("useAllKey"), useForAllKeys);
    manifest.insert(QStringLiteral("motionGraphModeRandom"), randomMode);
    manifest.insert(QStringLiteral("motionGraphModeAllorKey"), allOrKeyMode);
    QString old;
    // Finds the file being replaced. With allOrKeyMode 1, or useForAllKeys set, it is the scene's
    // shared effect; with mode 0 and the flag clear it is this key's own, and the manifest keeps
    // its shared name.
    if (allOrKeyMode == 1 || useForAllKeys) {
        old = manifest.value(QStringLiteral("allMotionEffects")).toString();
        manifest.insert(QStringLiteral("allMotionEffects"), name);
    } else {
        old = settings.value(QStringLiteral("motionEffects")).toString();
    }
    page.manifest.setObject(manifest);
    // Saved before the old file is deleted, so the stored manifest does not go on naming a file
    // that is gone.
    KXProfileManager::instance()->saveProfileData(page);
    deleteOwnImage(old);
    // The key gets the new name and random mode even when the choice is shared, since onKeyDown
    // falls back to them once useAllKey is off.
    settings.insert(QStringLiteral("motionEffects"), name);
    settings.insert(QStringLiteral("motionGraphModeRandom"), randomMode);
    setThisSettings(settings);
    pointEffectMovieAt(name);
    return true;
}

void KXActionCanvasLabel::onSelectMotionEffects()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString title = texts->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件"), QString());
    const QString folder = Utilities::getOpenFilePath();
    const QString filter = QStringLiteral("%1 (*.gif *.webp *.mbg)")
                               .arg(texts->getTranslation(QStringLiteral("Image"), QStringLiteral("图像"), QString()));
    const auto &chooser = interactionHooks().fileChooser();
    // An installed hook replaces the file dialog and gets the same title, folder and filter.
    const QString path = chooser ? chooser(this, title, folder, filter)
                                 : QFileDialog::getOpenFileName(this, title, folder, filter);
    // A cancelled dialog returns an empty path, which is turned away before any setting changes.
    applyMotionEffectFile(path);
}

void KXActionCanvasLabel::onSelectMotionEffectsLib()
{
    // The library window belongs to the appearance editors, which install the opener.
    const auto &open = BackgroundToolServices::instance().openMotionGraphLibrary;
    if (!open) {
        qInfo() << "The motion-effect library is not available.";
        return;
    }
    // The library calls back later, when the key may already have been destroyed; the guarded
    // pointer is null by then and the choice is dropped.
    QPointer<KXActionCanvasLabel> key(this);
    open([key](const QString &path, int randomMode, int allOrKeyMode, bool useAll) {
        if (key)
            key->applyMotionEffectChoice(path, randomMode, allOrKeyMode, useAll);
    });
}

// Clears the choice in the key's settings and in the page's manifest, so the next press finds mode
// 0, no random draw and an empty name. Because the manifest is shared, an effect set for all keys
// ends as well.
void KXActionCanvasLabel::onResetMotionEffectsAction()
{
    d->model.image().resetPressEffect();
    QJsonObject settings = d->model.settings().action().Settings;
    deleteOwnImage(settings.value(QStringLiteral("motionEffects")).toString());
    settings.insert(QStringLiteral("motionEffects"), QString());
    settings.insert(QStringLiteral("motionGraphModeRandom"), 0);
    setThisSettings(settings);
    ProfileData page = KXProfileManager::instance()->loadCurrentPagesProfileData();
    QJsonObject manifest = page.manifest.object();
    manifest.insert(QStringLiteral("useAllKey"), false);
    manifest.insert(QStringLiteral("motionGraphModeRandom"), 0);
    manifest.insert(QStringLiteral("motionGraphModeAllorKey"), 0);
    // Read before the next line blanks it; the file itself is deleted only after the manifest has
    // been saved without it.
    const QString old = manifest.value(QStringLiteral("allMotionEffects")).toString();
    manifest.insert(QStringLiteral("allMotionEffects"), QString());
    page.manifest.setObject(manifest);
    KXProfileManager::instance()->saveProfileData(page);
    deleteOwnImage(old);
}

// ---- Accessors of the key's parts

QMovie *KXActionCanvasLabel::getBackgroundMotionGraphMovie() const
{
    return d->model.image().effectMovie();
}

int KXActionCanvasLabel::motionGraphModeAllorKey() const
{
    return d->model.image().effectMode();
}

// Hands out a reference, as a mutex cannot be copied and callers must all lock the same one.
QRecursiveMutex &KXActionCanvasLabel::imageMutex() const
{
    return d->model.image().effectMutex();
}

