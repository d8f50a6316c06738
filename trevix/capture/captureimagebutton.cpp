/*
 * Draws the capture toolbars' image buttons from a table with one row per kind, giving its size
 * and images. Construction, hover and setButtonEnabled each pick a resource path and pass it to
 * showImage, which stores the picture that paintEvent later stretches over the button. hoverImage
 * is the hook that can veto a hover by returning an empty path.
 */
#include "captureimagebutton.h"

#include <QPainter>

// The rows must stay in the order of the Kind enumeration, because the kind's number is the index:
// ReSet is 2 and reads the third row. A new kind needs a row at the same position.
const CaptureImageButton::Look &CaptureImageButton::look(Kind kind)
{
    static const Look looks[] = {
        {{33, 33}, ":/images/record_None.png", nullptr, nullptr, ":/images/record_None.png", ":/images/record_Click.png"},
        // Finish: its hover images depend on whether it is enabled (hoverImage).
        {{33, 33}, ":/images/Finish_None.png", ":/images/Finish_Enter.png", ":/images/Finish_Open.png",
         ":/images/Finish_Open.png", ":/images/Finish_None.png"},
        {{25, 25}, ":/images/reset_None.png", ":/images/reset_Enter.png", ":/images/reset_None.png", nullptr, nullptr},
        {{12, 12}, ":/images/AutoSize_None.png", ":/images/AutoSize_Lock.png", ":/images/AutoSize_None.png", nullptr, nullptr},
        {{33, 33}, ":/images/Close_None.png", ":/images/Close_Enter.png", ":/images/Close_None.png", nullptr, nullptr},
        {{24, 24}, ":/images/DovrinRecoved1.png", ":/images/DovrinRecoved2.png", ":/images/DovrinRecoved1.png",
         ":/images/DovrinRecoved1.png", ":/images/record_Click.png", true},
        {{25, 25}, ":/images/DovrinSave1.png", nullptr, nullptr, ":/images/DovrinSave2.png", ":/images/DovrinSave1.png"},
        {{13, 13}, ":/images/DovrinReset1.png", ":/images/DovrinReset2.png", ":/images/DovrinReset1.png", nullptr, nullptr},
        {{4, 6}, ":/images/DovrinLock1.png", ":/images/DovrinLock2.png", ":/images/DovrinLock1.png", nullptr, nullptr},
        {{24, 24}, ":/images/DovrinDel1.png", ":/images/DovrinDel2.png", ":/images/DovrinDel1.png", nullptr, nullptr},
        {{33, 33}, ":/images/Finish_Open.png", ":/images/Finish_Enter.png", ":/images/Finish_Open.png", nullptr, nullptr},
        {{33, 33}, ":/images/Close_None.png", ":/images/Close_Enter.png", ":/images/Close_None.png", nullptr, nullptr},
    };
    return looks[int(kind)];
}

CaptureImageButton::CaptureImageButton(Kind kind, QWidget *parent) : QPushButton(parent), m_kind(kind)
{
    // The size is fixed first, since showImage scales to the current size.
    setFixedSize(look(kind).size);
    showImage(QString::fromLatin1(look(kind).initial));
}

void CaptureImageButton::showImage(const QString &path, bool scaled)
{
    m_imagePath = path;
    const QImage source(path);
    // A resource that fails to load stays a null image, so nothing is drawn for it.
    m_image = scaled && !source.isNull() ? source.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : source;
}

QString CaptureImageButton::hoverImage(bool entering) const
{
    const Look &s = look(m_kind);
    // A disabled finish button shows the same image on entering and leaving, so a hover cannot
    // make it look enabled.
    if (m_kind == Kind::Finish && !isEnabled())
        return QString::fromLatin1(":/images/Finish_None.png");
    // While recording, the image set by setButtonEnabled(false) must survive the pointer passing
    // over.
    if (m_kind == Kind::RecordDovrin && isRecording)
        return QString();
    const char *path = entering ? s.enter : s.leave;
    return path ? QString::fromLatin1(path) : QString();
}

void CaptureImageButton::setButtonEnabled(bool on)
{
    const Look &s = look(m_kind);
    // Kinds without enabled images ignore the call completely: they are not even enabled or
    // disabled.
    if (!s.enabledOn)
        return;
    setEnabled(on);
    showImage(QString::fromLatin1(on ? s.enabledOn : s.enabledOff));
    // Disabling this button means that recording has begun, enabling it that recording is over.
    if (m_kind == Kind::RecordDovrin)
        isRecording = !on;
    update();
}

void CaptureImageButton::paintEvent(QPaintEvent *)
{
    // The image alone, stretched over the button: no text, frame, focus or pressed look.
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), QPixmap::fromImage(m_image));
}

void CaptureImageButton::enterEvent(QEnterEvent *event)
{
    const QString path = hoverImage(true);
    if (path.isEmpty())
        return;
    showImage(path, !look(m_kind).unscaledHover);
    QWidget::enterEvent(event);
}

void CaptureImageButton::leaveEvent(QEvent *event)
{
    const QString path = hoverImage(false);
    if (path.isEmpty())
        return;
    showImage(path, !look(m_kind).unscaledHover);
    QWidget::leaveEvent(event);
}

autoSizeButton_Dovrin::autoSizeButton_Dovrin(QWidget *captureTool)
    : CaptureImageButton(Kind::AutoSizeDovrin, captureTool), m_captureTool(captureTool)
{
    if (toolLocked())
        showImage(QStringLiteral(":/images/DovrinLock2.png"));
}

bool autoSizeButton_Dovrin::toolLocked() const
{
    // A tool that is already destroyed, or that never set the property, counts as unlocked.
    return m_captureTool && m_captureTool->property("isSizeLocked").toBool();
}

QString autoSizeButton_Dovrin::hoverImage(bool entering) const
{
    if (toolLocked())
        return QString();
    return CaptureImageButton::hoverImage(entering);
}

void autoSizeButton_Dovrin::setLocked(bool on)
{
    // Hovers ask the tool's property and not this flag, so the lock image outlasts a hover only
    // while the property is true as well.
    isLocked = on;
    showImage(on ? QStringLiteral(":/images/DovrinLock2.png") : QStringLiteral(":/images/DovrinLock1.png"));
    update();
}
