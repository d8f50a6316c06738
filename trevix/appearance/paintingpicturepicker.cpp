#include "appearance/paintingpicturepicker.h"

#include "appearance/imagecropperdialog.h"
#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPixmap>

namespace {

PaintingPicturePicker::FileChooser &fileChooser()
{
    static PaintingPicturePicker::FileChooser chooser;
    return chooser;
}

} // namespace

void PaintingPicturePicker::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

void PaintingPicturePicker::pickInto(QString &imageBase64, QWidget *parent)
{
    imageBase64.clear();
    imageBase64 = pickBase64(parent);
}

QString PaintingPicturePicker::pickBase64(QWidget *parent)
{
    const QString title = LanguageUtilities::text("SelectFile", QStringLiteral("选择文件"));
    const QString filter = QStringLiteral("%1 (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.mbg)")
                               .arg(LanguageUtilities::text("Image", QStringLiteral("图像")));
    // The folder is only offered: the choice is not stored back.
    const QString folder = Utilities::getOpenFilePath();
    const QString file = fileChooser() ? fileChooser()(parent, title, folder, filter)
                                       : QFileDialog::getOpenFileName(parent, title, folder, filter);
    if (file.isEmpty())
        return QString();
    const QPixmap picture(file);
    if (picture.isNull())
        return QString();
    const QPixmap cropped = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), file, picture.width(),
                                                                picture.height(), CropperShape::Rect, QSize(-1, -1));
    if (cropped.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cropped.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}
