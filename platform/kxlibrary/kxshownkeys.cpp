/*
 * Keeps the payload last queued for each key, so that changedRecords can leave out images and
 * clears that would change nothing. The note* calls follow what is queued by other ways, and
 * whatever they cannot follow drops all knowledge until clearedAll.
 */
#include "kxlibrary/kxshownkeys.h"

void KXShownKeys::forget()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_known = false;
    m_images.clear();
}

void KXShownKeys::clearedAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_known = true;
    m_images.clear();
}

void KXShownKeys::noteQueued(const QList<ImageStruct> &records, const ImageStruct &noEffect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ImageStruct &record : records) {
        if (record.isEmpty())
            continue; // never sent
        // A full-screen image touches every key, so it falls through to the branch that forgets
        // everything.
        if (record.command == ImageStructCommand::KeyImage && record.keyIndex != kFullScreenKeyIndex) {
            m_images.insert(record.keyIndex, record.payload);
        } else if (record != noEffect) {
            m_known = false;
            m_images.clear();
            return;
        }
    }
}

void KXShownKeys::noteClearedKey(int keyIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images.remove(keyIndex);
}

void KXShownKeys::noteQueuedToEncode(int keyIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (keyIndex == kFullScreenKeyIndex) {
        m_known = false;
        m_images.clear();
        return;
    }
    m_images.insert(keyIndex, QByteArray());
}

bool KXShownKeys::isKnown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_known;
}

QList<ImageStruct> KXShownKeys::changedRecords(const QList<ImageStruct> &images, const QList<int> &blankKeys,
                                               const ImageStruct &followUp,
                                               const std::function<ImageStruct(int)> &clearKey, int *counted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<ImageStruct> records;
    int changed = 0;
    for (const ImageStruct &image : images) {
        // Empty records are not sent, so they must not be noted either.
        if (image.isEmpty())
            continue;
        const auto shown = m_images.constFind(image.keyIndex);
        if (m_known && shown != m_images.cend() && shown.value() == image.payload)
            continue;
        records << image;
        if (!followUp.isEmpty())
            records << followUp;
        // Noted at once, so the same image twice in one list is sent only once while the state is
        // known.
        m_images.insert(image.keyIndex, image.payload);
        ++changed;
    }
    for (const int key : blankKeys) {
        if (m_known && !m_images.contains(key))
            continue;
        // clearKey runs with m_mutex held and must not call back into this object, which would
        // deadlock.
        records << clearKey(key);
        m_images.remove(key);
        ++changed;
    }
    if (counted)
        *counted = changed;
    return records;
}
