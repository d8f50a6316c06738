#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>
#include <mutex>

// What the keys of a device show once everything queued for it is written, as far as the
// program can know: known from a clear of every key on, for as long as only key images, key
// clears and writes of no effect on the keys (show-written, brightness) are queued. Anything
// else (an upload, a mode or screen command, raw bytes, dropped records, a new connection)
// makes it unknown until the next clear of every key. Kept as records are queued, under a
// lock of its own (keys queue from several threads).
class KXShownKeys
{
public:
    void forget();
    void clearedAll();
    // A record list queued as it is (submitRecord and its kin).
    void noteQueued(const QList<ImageStruct> &records, const ImageStruct &noEffect);
    void noteClearedKey(int keyIndex);
    // A key image queued whose payload is encoded later: until the key is written again
    // through changedRecords (or cleared), what it shows is not known, so it is never skipped.
    void noteQueuedToEncode(int keyIndex);
    bool isKnown() const;

    // Of these key images and keys to be blank, the records that change what a key shows
    // (each image followed by followUp unless that is empty, a blank key by clearKey's
    // record), noted as queued.
    // Unknown: every image and every clear. counted: how many keys the records change.
    QList<ImageStruct> changedRecords(const QList<ImageStruct> &images, const QList<int> &blankKeys,
                                      const ImageStruct &followUp, const std::function<ImageStruct(int)> &clearKey,
                                      int *counted);

private:
    mutable std::mutex m_mutex;
    bool m_known = false;
    // Keys that show an image (absent: blank while known; a null payload: an image still to
    // be encoded, equal to none).
    QHash<int, QByteArray> m_images;
};
