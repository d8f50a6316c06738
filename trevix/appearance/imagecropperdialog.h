#pragma once

#include "appearance/imagecropperlabel.h"

#include <QDialog>
#include <QPixmap>
#include <QSize>

#include <functional>

class LanguageUtilities;
class QLabel;
class QPushButton;

// The dialog of the image cropper: size read-out, scrolling view, zoom and choice buttons.
// Callers open it through ImageCropperDialog::getCroppedImage.
class ImageCropperDialogPrivate : public QDialog
{
    Q_OBJECT

public:
    ImageCropperDialogPrivate(LanguageUtilities *texts, const QPixmap &source, QPixmap &result, int viewWidth,
                              int viewHeight, CropperShape shape, QSize fixedSize);

    ImageCropperLabel *cropperLabel() const { return m_label; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QPushButton *originalButton() const { return m_original; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    LanguageUtilities *m_texts = nullptr;
    QPixmap m_source;
    QPixmap &m_result;
    ImageCropperLabel *m_label = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QPushButton *m_enlarge = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_original = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The one way of cropping a picture: runs the modal cropper and returns the chosen picture,
// null when the user gave up or the picture could not be loaded.
class ImageCropperDialog
{
public:
    static QPixmap getCroppedImage(LanguageUtilities *texts, const QString &fileName, int viewWidth, int viewHeight,
                                   CropperShape shape, QSize fixedSize);
    static QPixmap getCroppedImage(LanguageUtilities *texts, const QPixmap &pixmap, int viewWidth, int viewHeight,
                                   CropperShape shape, QSize fixedSize);

    // Tests drive the open dialog (its buttons, its label) instead of a user; the runner
    // is called in place of exec with the dialog fully built.
    using Runner = std::function<void(ImageCropperDialogPrivate *dialog)>;
    static void setRunner(Runner runner);
};
