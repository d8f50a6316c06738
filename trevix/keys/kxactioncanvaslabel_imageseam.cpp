// The least image composition a key needs until the key image subsystem composes titles,
// borders, animations and effects: the pushed image or the current state's image file,
// shown on the canvas and sent to the device as one key-image record.
#include "keys/kxactioncanvaslabel.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>

#include "common/utilities.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"

namespace {

// Accepts a plain name such as "a.png" and refuses "x/a.png" and "x\a.png". The name ".." contains
// no separator, so it needs its own test.
bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String("..");
}

} // namespace

// A null image means the state has no usable picture; getThisImage then falls back to black.
// Resource names are tried first, then the scene's folder, then the plug-in's.
QImage KXActionCanvasLabel::stateImage() const
{
    const QJsonArray states = m_action.States;
    const int state = m_action.State;
    if (state < 0 || state >= states.size())
        return QImage();
    const QString name = states.at(state).toObject().value(QStringLiteral("Image")).toString();
    if (name.isEmpty())
        return QImage();
    // The ":/" prefix addresses Qt resources built into the program, not the disk, so no folder
    // check applies.
    if (name.startsWith(QLatin1String(":/")))
        return QImage(name);
    // Scene images are bare names inside the scene's Images folder; plug-in images lie
    // inside the plug-in's folder. Nothing else is read as a key image.
    const QString folder = customImagesFolder();
    // The name is appended without a separator, so the folder string has to end with one. Once
    // this test passes, the plug-in folder is not tried, even if the file fails to load.
    if (!folder.isEmpty() && isBareFileName(name) && Utilities::isPathInside(folder, folder + name))
        return QImage(folder + name);
    if (!m_pluginFilePath.isEmpty()) {
        // Folding the ".." parts first lets the inside test judge the real target: "/p/a" with
        // "../b.png" becomes "/p/b.png".
        const QString path = QDir::cleanPath(m_pluginFilePath + QLatin1Char('/') + name);
        if (Utilities::isPathInside(m_pluginFilePath, path))
            return QImage(path);
    }
    return QImage();
}

QImage KXActionCanvasLabel::getThisImage(bool)
{
    const QSize size = Utilities::getDeviceSize(getCurrentDeviceUUID(), m_controller, this->size(), m_largeButton ? 1 : 0);
    QImage image;
    const QByteArray pushed = getTmpDisplayImageData();
    if (!pushed.isEmpty())
        image = QImage::fromData(pushed);
    // Reached with a null image both when nothing was pushed and when the pushed bytes could not
    // be decoded.
    if (image.isNull())
        image = stateImage();
    // A size with a zero side would give a null image that cannot be painted on, hence the 96 by
    // 96 fallback.
    const QSize target = size.isValid() && !size.isEmpty() ? size : QSize(96, 96);
    if (image.isNull()) {
        image = QImage(target, QImage::Format_RGB32);
        image.fill(Qt::black);
    } else {
        // The picture is stretched, not cropped: 144 by 72 on a 96 by 96 target loses its
        // proportions. RGB32 carries no alpha channel.
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    }
    const QString title = m_action.UserTitleEnabled ? getTitle(-1, -2) : QString();
    // The user's title wins; the pushed display string is used when that title is empty or
    // disabled.
    const QString text = title.isEmpty() ? m_tmpDisplayString : title;
    if (m_action.hasAction() && getShowTitleState(-1, -2) && m_target < 2 && !text.isEmpty()) {
        QPainter painter(&image);
        QFont font(getTitleFontFramily(-1, -2));
        // Title sizes are relative to a height of 72, so size 12 on a 96 pixel image gives 12 * 96
        // / 72 = 16 pixels. The floor of 6 also keeps the value positive, as setPixelSize
        // requires.
        font.setPixelSize(qMax(6, getTitleFontSize(-1, -2) * image.height() / 72));
        font.setBold(getTitleBoldState(-1, -2));
        font.setItalic(getTitleItalicState(-1, -2));
        font.setUnderline(getTitleUnderlineState(-1, -2));
        painter.setFont(font);
        painter.setPen(getTitleColor(-1, -2));
        const QString alignment = getTitleAlignment(-1, -2);
        // Any value other than "top" or "middle", including an empty one, puts the title at the
        // bottom.
        const Qt::Alignment vertical = alignment == QLatin1String("top")      ? Qt::AlignTop
                                       : alignment == QLatin1String("middle") ? Qt::AlignVCenter
                                                                              : Qt::AlignBottom;
        painter.drawText(image.rect(), int(vertical | Qt::AlignHCenter | Qt::TextWordWrap), text);
    }
    return image;
}

void KXActionCanvasLabel::updateThisPixmap()
{
    setPixmap(QPixmap::fromImage(getThisImage(false)));
}

ImageStruct KXActionCanvasLabel::getThisImageDataStruct(QImage *)
{
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = m_location;
    QImage image = getThisImage(true);
    QMutexLocker lock(&deviceWriteMutex());
    record.payload = Utilities::getImageByteArrayData(getCurrentDeviceUUID(), getSerialNumber(), image, 9000);
    return record;
}

void KXActionCanvasLabel::sendThisPixmap()
{
    if (m_sendImageState != SendImage || !m_device || !m_device->isHidDeviceOpen())
        return;
    QMutexLocker lock(&deviceWriteMutex());
    const ImageStruct record = getThisImageDataStruct(nullptr);
    // Leaving here skips takeDeviceImageDirty as well, so that call is made just when a record is
    // about to be submitted.
    if (record.payload.isEmpty())
        return;
    takeDeviceImageDirty();
    m_device->submitRequest(record);
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie()
{
    // A state past the end returns to 0: State 2 with two states qualifies. State 0 is exempt,
    // otherwise a key without states would be reset to 0 again on each call.
    if (m_device && m_device->isHidDeviceOpen() && m_action.State != 0 && m_action.State >= m_action.States.size())
        setState(0, true);
}

void KXActionCanvasLabel::setImage(const QString &fileName)
{
    // getThisImage prefers pushed data over the state's file, so the new image would stay hidden
    // if this were not cleared.
    setTmpDisplayImageData(QByteArray());
    const int state = m_action.State;
    changeAction([&](ActionData &action) {
        if (state < 0 || state >= action.States.size())
            return;
        // toObject yields a copy, so the edited object has to be put back with replace.
        QJsonObject object = action.States.at(state).toObject();
        object.insert(QStringLiteral("Image"), fileName);
        action.States.replace(state, object);
    });
    storeAction();
    updateThisPixmap();
}
