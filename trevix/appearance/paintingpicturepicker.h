#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the painting forms that start from a picture get it: a file dialog in the last folder,
// then the image cropper on the chosen file (free rectangle, the picture's own size). The
// result is the base64 text of the cropped picture's PNG bytes, empty when the user gave up
// or the file is no picture.
class PaintingPicturePicker
{
public:
    static QString pickBase64(QWidget *parent);
    // The image forms' "Open file": the form's picture text is empty while the dialogs are
    // open and after a cancelled or failed pick (never the previous picture).
    static void pickInto(QString &imageBase64, QWidget *parent);

    // Tests answer the file dialog: (parent, title, folder, filter) -> chosen file or empty.
    using FileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    static void setFileChooser(FileChooser chooser);
};
