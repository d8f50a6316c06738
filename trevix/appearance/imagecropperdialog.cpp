/*
 * Runs a modal dialog in which the user cuts a picture, and returns the choice as a pixmap.
 * getCroppedImage owns the result variable and the dialog holds a reference to it, so a button
 * writes the result first and closes afterwards. The cutting itself is done by ImageCropperLabel;
 * the dialog adds the size text, scrolling and buttons around it. Control returns to
 * getCroppedImage once exec ends or an installed runner has finished.
 */
#include "appearance/imagecropperdialog.h"

#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The function-local static is built on first use and returned by reference, so setRunner assigns
// to the same object that getCroppedImage tests. It stays empty until a runner is set.
ImageCropperDialog::Runner &runner()
{
    static ImageCropperDialog::Runner installed;
    return installed;
}

// Without a translation object the default text is used, so the dialog can be opened with texts
// null.
QString text(LanguageUtilities *texts, const char *key, const QString &defaultText)
{
    return texts ? texts->getTranslation(QLatin1String(key), defaultText) : defaultText;
}

void showLoadFailure(LanguageUtilities *texts)
{
    CustomMessageBox::showCritical(texts, nullptr, text(texts, "Error", QStringLiteral("错误")),
                                   text(texts, "FailedToLoadPicture", QStringLiteral("图片加载失败！")),
                                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
}

// The size of the picture the frame cuts out, in the picture's own pixels.
QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 \u00d7 %2").arg(size.width()).arg(size.height());
}

// A file that cannot be opened gives an empty style sheet, and the scroll area then keeps its
// inherited look.
QString readStyleSheet(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// result is kept as a reference and must outlive the dialog; source is kept as a pixmap of its own
// for the original button.
ImageCropperDialogPrivate::ImageCropperDialogPrivate(LanguageUtilities *texts, const QPixmap &source, QPixmap &result,
                                                     int viewWidth, int viewHeight, CropperShape shape, QSize fixedSize)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint), m_texts(texts), m_source(source),
      m_result(result)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setMouseTracking(true);
    setWindowTitle(text(texts, "ImageCropping", QStringLiteral("图像裁剪")));

    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setFixedHeight(24);
    m_sizeLabel->setAlignment(Qt::AlignCenter);

    m_label = new ImageCropperLabel(viewWidth, viewHeight, this);
    // The label emits this for drags and zooms, but not from setCropper or setOriginalImage. That
    // is why the text is filled once by hand at the end of the constructor.
    connect(m_label, &ImageCropperLabel::croppedImageChanged, this, [this] {
        const QPixmap cut = m_label->getCroppedImage();
        m_sizeLabel->setText(sizeText(cut.size()));
    });
    m_label->enableOpacity(true);
    m_label->setOpacity(0.6);
    m_label->setOutputShape(OutputShape::Rect);
    m_label->setCropper(shape, fixedSize);
    // The frame computed by setCropper had no picture to refer to yet; this call places the
    // picture and computes the frame again from it.
    m_label->setOriginalImage(m_source);

    auto *scroll = new QScrollArea(this);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setFrameShape(QFrame::NoFrame);
    // The label has a fixed size, which a resizable scroll area respects. Scroll bars therefore
    // appear once zooming makes the label larger than the viewport.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(readStyleSheet(QStringLiteral(":/qss/QScrollArea.qss")));
    scroll->setWidget(m_label);

    m_enlarge = new QPushButton(QIcon(QStringLiteral(":/images/enlarge.svg")), QString(), this);
    m_enlarge->setToolTip(text(texts, "Enlarge", QStringLiteral("放大")));
    m_zoomOut = new QPushButton(QIcon(QStringLiteral(":/images/zoomOut.svg")), QString(), this);
    m_zoomOut->setToolTip(text(texts, "ZoomOut", QStringLiteral("缩小")));
    m_original = new QPushButton(text(texts, "OriginalImage", QStringLiteral("原图")), this);
    m_original->setToolTip(text(texts, "UseOriginalImage", QStringLiteral("使用原始图像")));
    m_ok = new QPushButton(text(texts, "Ok", QStringLiteral("确定")), this);
    m_ok->setToolTip(text(texts, "UseCroppedImages", QStringLiteral("使用裁剪图像")));
    m_cancel = new QPushButton(text(texts, "Cancel", QStringLiteral("取消")), this);
    m_cancel->setToolTip(text(texts, "DeselectImage", QStringLiteral("取消选择图像")));
    connect(m_enlarge, &QPushButton::clicked, m_label, &ImageCropperLabel::enlargeTheImage);
    connect(m_zoomOut, &QPushButton::clicked, m_label, &ImageCropperLabel::zoomOutTheImage);
    // Hands back the source as it came in, whatever the zoom and the frame are.
    connect(m_original, &QPushButton::clicked, this, [this] {
        m_result = m_source;
        close();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The cut is rectangular for elliptical frames too: it is the rectangle around the
        // ellipse, without a mask.
        m_result = m_label->getCroppedImage(OutputShape::Rect);
        close();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Closing by the title bar writes nothing, which comes to the same, as the caller's result
        // starts out null.
        m_result = QPixmap();
        close();
    });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    for (QPushButton *button : {m_enlarge, m_zoomOut, m_original, m_ok, m_cancel})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_sizeLabel);
    layout->addWidget(scroll);
    layout->addLayout(buttons);

    const QPixmap first = m_label->getCroppedImage();
    m_sizeLabel->setText(sizeText(first.size()));
}

QPixmap ImageCropperDialog::getCroppedImage(LanguageUtilities *texts, const QString &fileName, int viewWidth,
                                            int viewHeight, CropperShape shape, QSize fixedSize)
{
    QPixmap pixmap;
    // Returning here keeps the null pixmap from reaching the other overload, which would show the
    // message a second time.
    if (!pixmap.load(fileName)) {
        showLoadFailure(texts);
        return QPixmap();
    }
    return getCroppedImage(texts, pixmap, viewWidth, viewHeight, shape, fixedSize);
}

QPixmap ImageCropperDialog::getCroppedImage(LanguageUtilities *texts, const QPixmap &pixmap, int viewWidth,
                                            int viewHeight, CropperShape shape, QSize fixedSize)
{
    if (pixmap.isNull()) {
        showLoadFailure(texts);
        return QPixmap();
    }
    QPixmap result;
    // The dialog must be on the heap, because WA_DeleteOnClose makes it delete itself.
    auto *dialog = new ImageCropperDialogPrivate(texts, pixmap, result, viewWidth, viewHeight, shape, fixedSize);
    if (runner()) {
        // The runner may have closed the dialog, and it may be deleted by the time the runner
        // returns; the QPointer turns null in that case.
        QPointer<ImageCropperDialogPrivate> guard(dialog);
        runner()(dialog);
        // What the runner left open closes as the title bar would (a second close is harmless).
        if (guard)
            guard->close();
    } else {
        dialog->exec();
    }
    return result;
}

// Setting an empty runner brings exec back.
void ImageCropperDialog::setRunner(Runner runner_) { runner() = std::move(runner_); }
