#include "screenmedia/editor/kxbackgroundstyle.h"

#include "common/languageutilities.h"
#include "screenmedia/editor/tolbrinslider.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KXBackGroundStyle::KXBackGroundStyle()
{
    auto *main = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout();
    m_snapCheck = new QCheckBox(
        LanguageUtilities::text("BackGroundStyle_ImageAlignment", QString::fromUtf8("图像贴靠")), this);
    m_snapCheck->setStyleSheet(QStringLiteral("color: white;"));
    m_snapCheck->setChecked(true);
    createPlacementControls(Qt::WheelFocus);
    auto *localImage = new QPushButton(
        LanguageUtilities::text("BackGroundStyle_LocalImage", QString::fromUtf8("本地图像")), this);
    localImage->setFixedSize(75, 25);
    connect(localImage, &QPushButton::clicked, this, &KXBackGroundStyle::onSelectFileClicked);
    auto *ok = new QPushButton(LanguageUtilities::text("OK", QStringLiteral("OK")), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setFixedSize(75, 25);
    connect(ok, &QPushButton::clicked, this, &KXBackGroundStyle::onSetFileClicked);

    main->setAlignment(Qt::AlignTop);
    tools->addWidget(m_snapCheck);
    tools->addSpacing(5);
    tools->addWidget(m_zoomSlider);
    tools->addSpacing(5);
    tools->addWidget(m_fitWidthButton);
    tools->addSpacing(5);
    tools->addWidget(m_fitHeightButton);
    tools->addSpacing(5);
    tools->addWidget(m_defaultButton);
    tools->addSpacing(5);
    main->addLayout(tools);
    main->addStretch();
    auto *buttons = new QHBoxLayout();
    buttons->setAlignment(Qt::AlignBottom);
    buttons->addWidget(localImage);
    buttons->addStretch();
    buttons->addWidget(ok);
    main->addLayout(buttons);
    setTargetSize(475.0f, 180.0f);
}

KXBackGroundStyle *KXBackGroundStyle::instance()
{
    static KXBackGroundStyle *dialog = new KXBackGroundStyle();
    return dialog;
}

void KXBackGroundStyle::setImageSize(int width, int height)
{
    setTargetSize(float(width), float(height));
}

void KXBackGroundStyle::ReOpen_ClearData()
{
    m_animatedGif = false;
    m_shown = QImage();
}

void KXBackGroundStyle::InitImage(const QString &path)
{
    m_animatedGif = false;
    m_shown = QImage();
    m_fitSize = QSizeF();
    QImage image;
    if (isGifAnimation(path))
        m_animatedGif = true; // an animated GIF gives no still picture here
    else
        image = QImage(path);
    m_filePath = path;
    m_fileName = QFileInfo(path).fileName();
    load(image);
}

void KXBackGroundStyle::InitImage(const QImage &image)
{
    m_animatedGif = false;
    m_shown = QImage();
    m_fitSize = QSizeF();
    load(image);
}

void KXBackGroundStyle::load(const QImage &image)
{
    m_source = image.copy();
    m_shown = scaleImageToFit(m_source, int(m_targetWidth), int(m_targetHeight));
    const bool widthExact = float(m_shown.width()) == m_targetWidth;
    const bool heightExact = float(m_shown.height()) == m_targetHeight;
    if (widthExact && !heightExact)
        m_fitMode = 1;
    else if (heightExact && !widthExact)
        m_fitMode = 0;
    else
        m_fitMode = -1;
    if (m_fitMode != -1)
        m_fitSize = m_shown.size();
    finishLoad(m_fitMode == 1, m_fitMode == -1 ? 2 * kReleaseDistance : kZoomStep);
    update();
}

QImage KXBackGroundStyle::cropImage(const QImage &image, const QRect &rect)
{
    return image.copy(rect.intersected(image.rect()));
}

QImage KXBackGroundStyle::result() const
{
    const double dx = m_targetTopLeft.x() - m_position.x();
    const double dy = m_targetTopLeft.y() - m_position.y();
    const QSize target{int(m_targetWidth), int(m_targetHeight)};
    // The crop covers the whole target, its last column and row included.
    const QImage crop = cropImage(m_shown, QRect(QPoint(int(dx), int(dy)), target));
    QImage canvas(target, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    if (!crop.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(QPoint(int(std::max(0.0, -dx)), int(std::max(0.0, -dy))), crop);
    }
    return canvas;
}

void KXBackGroundStyle::onSetFileClicked()
{
    emit sigGetImage(result(), this);
}

void KXBackGroundStyle::onSelectFileClicked()
{
    const QString filter = QStringLiteral("%1 (*.png *.jpg *.bmp *.jpeg );; ")
                               .arg(LanguageUtilities::text("Image", QString::fromUtf8("图像")));
    const QString path = QFileDialog::getOpenFileName(
        this, LanguageUtilities::text("SelectFile", QString::fromUtf8("选择文件")), QString(), filter);
    if (!path.isEmpty())
        InitImage(path);
}

void KXBackGroundStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCanvas(painter, false);
    if (m_shown.isNull())
        return;
    paintKeyCellOverlay(painter, false);
}

void KXBackGroundStyle::closeEvent(QCloseEvent *event)
{
    event->accept();
}
