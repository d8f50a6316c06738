#include "keys/keyimagecomposer.h"

#include <mutex>

namespace {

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

QByteArray KeyImageComposer::displayImageData() const
{
    std::shared_lock<std::shared_mutex> lock(tmpDataLock);
    return tmpDisplayImageData;
}

void KeyImageComposer::setDisplayImageData(const QByteArray &bytes)
{
    std::unique_lock<std::shared_mutex> lock(tmpDataLock);
    tmpDisplayImageData = bytes;
}

QByteArray KeyImageComposer::itemImage(const QString &context) const
{
    std::shared_lock<std::shared_mutex> lock(tmpDataLock);
    return itemTmpImages.value(context);
}

void KeyImageComposer::setItemImage(const QString &context, const QByteArray &bytes)
{
    std::unique_lock<std::shared_mutex> lock(tmpDataLock);
    if (bytes.isEmpty())
        itemTmpImages.remove(context);
    else
        itemTmpImages.insert(context, bytes);
}

void KeyImageComposer::keepItemImages(const QSet<QString> &contexts)
{
    std::unique_lock<std::shared_mutex> lock(tmpDataLock);
    for (auto it = itemTmpImages.begin(); it != itemTmpImages.end();) {
        if (contexts.contains(it.key()))
            ++it;
        else
            it = itemTmpImages.erase(it);
    }
}

void KeyImageComposer::clearItemImages()
{
    std::unique_lock<std::shared_mutex> lock(tmpDataLock);
    itemTmpImages.clear();
}
