/*
 * Keeps the state from which a key's picture is composed and loads the images it refers to.
 * Temporary display data and item images share one reader/writer lock; the image cache, the
 * refused bytes and the grey key list share a plain mutex; the press look and the marks are
 * atomics. The held composition, the trigger item keys and the background previews have no lock
 * here. Getters return copies, so callers work on them after the lock is released.
 */
#include "keys/keyimagecomposer.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>

#include <mutex>

#include "common/utilities.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/pluginimagedecoder.h"

namespace {

// Counts compositions across all composers of the process.
std::atomic<quint64> s_compositions{0};

} // namespace

quint64 KeyImageComposer::compositions()
{
    return s_compositions.load();
}

void KeyImageComposer::noteComposition()
{
    s_compositions.fetch_add(1);
}

QStringList KeyImageComposer::effectLibraries()
{
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/motionGraphLib"),
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/motionGraphLib"))};
}

// The flag is kept apart from the image, so a null image can be held too and still counts as held.
void KeyImageComposer::holdComposition(const QImage &image)
{
    m_heldComposition = image;
    m_compositionHeld = true;
}

void KeyImageComposer::releaseComposition()
{
    m_compositionHeld = false;
    m_heldComposition = QImage();
}

// ---- Temporary display data

KeyImageComposer::TemporaryDisplay KeyImageComposer::temporaryDisplay() const
{
    // A shared lock lets several readers copy the data at the same time, while writers wait for
    // them and shut out everyone else.
    std::shared_lock<std::shared_mutex> lock(m_tmpDataLock);
    return m_shown;
}

void KeyImageComposer::setTemporaryDisplay(const TemporaryDisplay &shown)
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    m_shown = shown;
}

// Reads and changes the data under one exclusive lock, so no other writer gets in between. The
// callback must not call this composer's other temporary display or item image methods: they take
// the same lock, which is not recursive.
void KeyImageComposer::changeTemporaryDisplay(const std::function<void(TemporaryDisplay &)> &change)
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    change(m_shown);
}

void KeyImageComposer::clearTemporaryDisplay()
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    m_shown.text.clear();
    m_shown.imageData.clear();
    m_shown.target = 0;
}

void KeyImageComposer::exchangeTemporaryDisplay(KeyImageComposer &other)
{
    // Exchanging with itself must stop here, because locking the same mutex twice below would be
    // undefined behaviour.
    if (&other == this)
        return;
    // Both locks at once, in an order both sides agree on.
    std::scoped_lock lock(m_tmpDataLock, other.m_tmpDataLock);
    std::swap(m_shown.text, other.m_shown.text);
    std::swap(m_shown.imageData, other.m_shown.imageData);
    std::swap(m_shown.target, other.m_shown.target);
}

QByteArray KeyImageComposer::itemImage(const QString &context) const
{
    std::shared_lock<std::shared_mutex> lock(m_tmpDataLock);
    return m_itemImages.value(context);
}

// Empty bytes remove the entry, so a stored image is never empty and itemImage's empty result
// means there is none for that context.
void KeyImageComposer::setItemImage(const QString &context, const QByteArray &bytes)
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    if (bytes.isEmpty())
        m_itemImages.remove(context);
    else
        m_itemImages.insert(context, bytes);
}

void KeyImageComposer::keepItemImages(const QSet<QString> &contexts)
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    for (auto it = m_itemImages.begin(); it != m_itemImages.end();) {
        if (contexts.contains(it.key()))
            ++it;
        else
            it = m_itemImages.erase(it);
    }
}

void KeyImageComposer::clearItemImages()
{
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    m_itemImages.clear();
}

// ---- The press look and the marks

void KeyImageComposer::setPressed(bool pressed)
{
    m_pressed.store(pressed);
}

bool KeyImageComposer::isPressed() const
{
    return m_pressed.load();
}

// The compare-and-exchange lets exactly one caller turn the flag from idle to busy. A second
// caller gets false and changes no mark, whichever kind it asked for; only a caller that got true
// should call endMark.
bool KeyImageComposer::beginMark(bool warning)
{
    bool idle = false;
    if (!m_markBusy.compare_exchange_strong(idle, true))
        return false;
    setMark(warning, true);
    return true;
}

void KeyImageComposer::endMark(bool warning)
{
    // The mark goes out before the busy flag falls. In the other order a new beginMark could light
    // the same mark in between and have it switched off here.
    setMark(warning, false);
    m_markBusy.store(false);
}

void KeyImageComposer::setMark(bool warning, bool on)
{
    (warning ? m_warningMark : m_okMark).store(on);
}

bool KeyImageComposer::showsMark(bool warning) const
{
    return (warning ? m_warningMark : m_okMark).load();
}

void KeyImageComposer::setMarkBusy(bool busy)
{
    m_markBusy.store(busy);
}

bool KeyImageComposer::isMarkBusy() const
{
    return m_markBusy.load();
}

// Leaves the busy flag as it is, so a mark still running keeps new ones out until endMark or
// setMarkBusy frees it.
void KeyImageComposer::clearMarks()
{
    m_warningMark.store(false);
    m_okMark.store(false);
}

double KeyImageComposer::scaleDistance(double scale, double length)
{
    // Works out to length * (1 + scale / 2): scale 0 gives the length itself, and scale 0.2 with
    // length 100 gives 60 - 50 + 100 = 110.
    return (scale + 1) * length * 0.5 - 0.5 * length + length;
}

// ---- Trigger item keys

void KeyImageComposer::addTriggerItemKey(KXActionCanvasLabel *itemKey)
{
    if (itemKey && !m_triggerItemKeys.contains(itemKey))
        m_triggerItemKeys.append(itemKey);
}

void KeyImageComposer::removeTriggerItemKey(KXActionCanvasLabel *itemKey)
{
    m_triggerItemKeys.removeAll(itemKey);
}

void KeyImageComposer::clearTriggerItemKeys()
{
    m_triggerItemKeys.clear();
}

QList<QPointer<KXActionCanvasLabel>> KeyImageComposer::triggerItemKeys() const
{
    return m_triggerItemKeys;
}

// A key that was destroyed leaves a null QPointer in the list, so the living entries are counted
// instead of taking the list's size.
int KeyImageComposer::triggerItemKeyCount() const
{
    int alive = 0;
    for (const QPointer<KXActionCanvasLabel> &itemKey : m_triggerItemKeys)
        alive += itemKey ? 1 : 0;
    return alive;
}

// ---- Caches

QImage KeyImageComposer::cachedImage(const QString &key) const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_imageCache.value(key);
}

void KeyImageComposer::cacheImage(const QString &key, const QImage &image)
{
    // Null images are not stored, so a null result from cachedImage means a miss and a failed load
    // does not replace a good picture.
    if (image.isNull())
        return;
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_imageCache.insert(key, image);
}

bool KeyImageComposer::noteRefusedBytes(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    // isSharedWith compares only the data pointers and spares the byte comparison when the same
    // array comes again. Just the last refused bytes are remembered, so A, B, A reports A as new
    // twice.
    if (m_refusedPushedBytes.isSharedWith(bytes) || m_refusedPushedBytes == bytes)
        return false;
    m_refusedPushedBytes = bytes;
    return true;
}

int KeyImageComposer::encodeQualityHint(int budget) const
{
    return m_encodeHints->hint(budget);
}

void KeyImageComposer::noteEncodeQuality(int budget, int quality)
{
    m_encodeHints->note(budget, quality);
}

int KeyImageComposer::EncodeHints::hint(int budget) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // -1 tells the caller that no quality has been noted for this byte budget yet.
    return m_lastQuality.value(budget, -1);
}

void KeyImageComposer::EncodeHints::note(int budget, int quality)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lastQuality.insert(budget, quality);
}

void KeyImageComposer::setGreyKeys(const QStringList &keys)
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_greyKeys = keys;
}

bool KeyImageComposer::isGreyKey(const QString &coordinates) const
{
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_greyKeys.contains(coordinates);
}

void KeyImageComposer::setBackgroundPreviews(const QPixmap &top, const QPixmap &bottom)
{
    m_topBackgroundPreview = top;
    m_bottomBackgroundPreview = bottom;
}

void KeyImageComposer::clearBackgroundPreviews()
{
    setBackgroundPreviews(QPixmap(), QPixmap());
}

QPixmap KeyImageComposer::topBackgroundPreview() const
{
    return m_topBackgroundPreview;
}

QPixmap KeyImageComposer::bottomBackgroundPreview() const
{
    return m_bottomBackgroundPreview;
}

// The state and the destination are part of the key, so window and device pictures of one action
// do not replace each other: "abc", 1, true gives "abc_1_device".
QString KeyImageComposer::cacheKey(const QString &uuid, int state, bool forDevice)
{
    return QStringLiteral("%1_%2_%3").arg(uuid).arg(state).arg(forDevice ? QStringLiteral("device") : QStringLiteral("normal"));
}

// The form of the reference picks the path: a data URI is decoded in place, an .mbg name is loaded
// as an encrypted file from the images folder, and anything else is looked up in the candidates.
// The first two never fall through to the candidates.
QImage KeyImageComposer::loadReference(const QString &reference, const QString &imagesFolder, const QString &pluginFolder)
{
    if (reference.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive))
        return PluginImageDecoder::decode(Utilities::getImageFromDataURIScheme(reference));
    if (reference.endsWith(QLatin1String(".mbg")))
        return KeyImageFiles::loadEncrypted(KeyImageFiles::inImagesFolder(imagesFolder, reference));
    // Only the places key images live in: the scene's Images folder, the resources and the
    // plug-in's folder.
    const QStringList candidates = {
        KeyImageFiles::inImagesFolder(imagesFolder, reference),
        reference.startsWith(QLatin1String(":/")) ? reference : QString(),
        KeyImageFiles::insideFolder(pluginFolder, reference),
        KeyImageFiles::insideFolder(pluginFolder, reference + QStringLiteral("@2x")),
    };
    for (const QString &path : candidates) {
        // Order decides: the scene's own image wins over a plug-in's image of the same name. The
        // search ends at the first path that exists as an image, whatever load returns for it.
        if (!path.isEmpty() && KeyImageFiles::existsAsImage(path))
            return KeyImageFiles::load(path);
    }
    return QImage();
}

void KeyImageComposer::writeGreyCopy(const QString &pluginFolder, const QString &imageName)
{
    if (pluginFolder.isEmpty() || imageName.isEmpty())
        return;
    const QString source = QDir::cleanPath(pluginFolder + QLatin1Char('/') + imageName);
    // A plug-in's image lies inside its folder; the grey copy goes next to it, never elsewhere.
    if (!Utilities::isPathInside(pluginFolder, source))
        return;
    QString greyName;
    // With exactly one dot the suffix stays at the end: "icon.png" becomes "icon_grey.png".
    // Otherwise the ending is added to the whole name: "icon" gives "icon_grey.png" and "a.b.png"
    // gives "a.b.png_grey.png".
    if (imageName.count(QLatin1Char('.')) == 1) {
        const int dot = imageName.indexOf(QLatin1Char('.'));
        greyName = imageName.left(dot) + QStringLiteral("_grey") + imageName.mid(dot);
    } else {
        greyName = imageName + QStringLiteral("_grey.png");
    }
    if (greyName.endsWith(QLatin1String(".gif"))) {
        // The still grey copy of an animation is a PNG, so its name says PNG too.
        greyName.chop(4);
        greyName += QStringLiteral(".png");
    }
    const QString target = QDir::cleanPath(pluginFolder + QLatin1Char('/') + greyName);
    QImageReader reader(source);
    const QImage image = reader.read(); // the first frame of an animation
    // A missing or unreadable source ends here, before any target file is written.
    if (image.isNull())
        return;
    image.convertToFormat(QImage::Format_Grayscale8).save(target);
}
