// The editor's window, its canvas per model family and the loading of its sources.
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"

#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "screenmedia/editor/backgroundeditorfamily.h"
#include "screenmedia/editor/customprogressbar.h"
#include "screenmedia/editor/tolbrinslider.h"
#include "screenmedia/engine/backgroundvideokeys.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

using namespace BackgroundEditorFamily;

namespace {

QString text(const char *key, const char *fallback)
{
    return LanguageUtilities::text(key, QString::fromUtf8(fallback));
}

const QString kBottomButtonSheet = QStringLiteral(
    "QPushButton {    background-color:  rgb(42, 42, 42);    border: 1px solid #ffffff;    color: white;    "
    "border-radius: 4px;text-align: center; }color: lightgray;");

} // namespace

KXTolbrinBackGroundStyle::KXTolbrinBackGroundStyle(DeviceController *controller)
    : m_controller(controller)
{
    if (m_controller)
        m_modelKey = m_controller->modelKey();
    if (m_controller && isFullScreenModel(m_modelKey))
        m_keyArea = m_fullScreen = true;
    m_cellPreview = true;

    m_snapCheck = new QCheckBox(text("BackGroundStyle_ImageAlignment", "图像贴靠"), this);
    m_snapCheck->setChecked(true);
    m_snapCheck->setStyleSheet(QStringLiteral("color: white;"));
    m_previewButton = toolButton(QStringLiteral("Default_show.png"), QStringLiteral("fouc_show.png"),
                                 QStringLiteral("click_show.png"));
    connect(m_previewButton, &QPushButton::clicked, this, &KXTolbrinBackGroundStyle::onCenterShow);
    createPlacementControls(Qt::StrongFocus);

    auto *main = new QVBoxLayout(this);
    main->setAlignment(Qt::AlignTop);
    auto *tools = new QHBoxLayout();
    tools->addWidget(m_snapCheck);
    tools->addWidget(m_previewButton);
    tools->addSpacing(5);
    tools->addWidget(m_zoomSlider);
    tools->addSpacing(5);
    tools->addWidget(m_fitWidthButton);
    tools->addSpacing(5);
    tools->addWidget(m_fitHeightButton);
    tools->addSpacing(5);
    tools->addWidget(m_defaultButton);
    tools->addSpacing(5);

    auto *localImage = new QPushButton(text("BackGroundStyle_LocalImage", "本地图像"), this);
    localImage->setFixedSize(75, 25);
    localImage->setStyleSheet(kBottomButtonSheet);
    connect(localImage, &QPushButton::clicked, this, &KXTolbrinBackGroundStyle::onSelectFileClicked);
    auto *tip = new QLabel(text("SelectFileTip", "上传视频分辨率不可超过1920*1080"), this);
    tip->setStyleSheet(QStringLiteral("color: lightgray;"));
    auto *areaLabel = new QLabel(text("SetArea_", "设置区域："), this);
    areaLabel->setStyleSheet(QStringLiteral("color: lightgray;"));

    m_areaSelector = new QComboBox(this);
    if (isFullScreenModel(m_modelKey)) {
        m_areaSelector->addItem(text("SetWhole", "设置整体区域"));
    } else {
        m_areaSelector->addItem(text("SetKeys", "设置按键区域"));
        m_areaSelector->addItem(text("SetKnob", "设置旋钮区域"));
        m_areaSelector->addItem(text("SetWhole", "设置整体区域"));
    }
    connect(m_areaSelector, &QComboBox::currentIndexChanged, this, &KXTolbrinBackGroundStyle::onSelectModeChange);
    QFile comboSheet(QStringLiteral(":/qss/QComboBox.qss"));
    if (comboSheet.open(QIODevice::ReadOnly))
        m_areaSelector->setStyleSheet(QString::fromUtf8(comboSheet.readAll()));

    m_applyButton = new QPushButton(text("Apply", "应用"), this);
    m_applyButton->setFixedSize(75, 25);
    m_applyButton->setStyleSheet(kBottomButtonSheet);
    // Without a source Apply would clear the area and send empty pictures.
    m_applyButton->setEnabled(false);
    connect(m_applyButton, &QPushButton::clicked, this, &KXTolbrinBackGroundStyle::onSetFileClicked);

    auto *bottom = new QHBoxLayout();
    bottom->setAlignment(Qt::AlignBottom);
    bottom->addWidget(localImage);
    bottom->addWidget(tip);
    bottom->addStretch();
    bottom->addWidget(areaLabel);
    bottom->addWidget(m_areaSelector);
    bottom->addWidget(m_applyButton);

    m_rangeBar = new CustomProgressBar(nullptr, this);
    m_rangeBar->hide();
    m_rangeBar->setContentsMargins(0, 0, 0, 0);
    auto *rangeRow = new QHBoxLayout();
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->setAlignment(Qt::AlignBottom);
    rangeRow->addWidget(m_rangeBar);

    main->addLayout(tools);
    main->addStretch();
    main->addLayout(rangeRow);
    main->addLayout(bottom);
}

KXTolbrinBackGroundStyle::~KXTolbrinBackGroundStyle() = default;

void KXTolbrinBackGroundStyle::setSelectArea(int index)
{
    if (index < 0 || index >= m_areaSelector->count())
        index = 0;
    m_areaSelector->setCurrentIndex(index);
    onSelectModeChange(index);
}

void KXTolbrinBackGroundStyle::onSelectModeChange(int index)
{
    // The selector of a full-screen family has only the whole screen, at index 0.
    if (m_areaSelector->count() == 1 && index == 0)
        index = 2;
    switch (index) {
    case 0:
        m_keyArea = true;
        m_fullScreen = false;
        break;
    case 1:
        m_keyArea = false;
        m_fullScreen = false;
        break;
    case 2:
        m_keyArea = true;
        m_fullScreen = true;
        break;
    default:
        break;
    }
    if (isFullScreenModel(m_modelKey))
        m_keyArea = m_fullScreen = true;
    InitImage(m_filePath);
    update();
}

void KXTolbrinBackGroundStyle::ReOpen_ClearData()
{
    m_rangeBar->hide();
    m_rangeBar->ResetPreview();
    m_videoMode = false;
    m_animatedGif = false;
    m_shown = QImage();
}

QImage KXTolbrinBackGroundStyle::cropImage(const QImage &image, const QRect &rect)
{
    return image.copy(rect.adjusted(0, 0, -1, -1));
}

QImage KXTolbrinBackGroundStyle::ExtractFrames_One(const QString &path)
{
    std::string error;
    KxFramePtr frame = KxVideoDecoder::decodeOneFrame(path.toStdString(), KxVideoOutputFormat::Rgb24,
                                                      BackgroundVideoKeys::contentKey(), 0, &error);
    if (!frame || frame->isEmpty()) {
        qWarning() << "ExtractFrames_One" << __LINE__ << "ExtractFrames_One failed:" << QString::fromStdString(error);
        return QImage();
    }
    const QImage view(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888);
    return view.isNull() ? QImage() : view.copy();
}

QSize KXTolbrinBackGroundStyle::adjustImageResolutionByWidth(QSize fitted, QSizeF target)
{
    const int t = int(target.height());
    const float w = float(fitted.width());
    int h = fitted.height();
    while (h > t) {
        const float quotient = float(t) / float(h);
        const float product = quotient * w;
        if (int(std::abs(w - float(int(product)))) % 17 == 0)
            break;
        --h;
    }
    return QSize(fitted.width(), std::max(h, t));
}

QSize KXTolbrinBackGroundStyle::adjustImageResolutionByHeight(QSize fitted, QSizeF target)
{
    const int t = int(target.width());
    const float h = float(fitted.height());
    int w = fitted.width();
    while (w > t) {
        const float quotient = float(t) / float(w);
        const float product = quotient * h;
        if (int(std::abs(h - float(int(product)))) % 17 == 0)
            break;
        --w;
    }
    return QSize(std::max(w, t), fitted.height());
}

void KXTolbrinBackGroundStyle::InitImage(const QString &path)
{
    ReOpen_ClearData();
    if (path.isEmpty()) {
        m_source = QImage();
        m_applyButton->setEnabled(false);
        update();
        return;
    }
    m_fitSize = QSizeF();
    // Tolvane and the Jorsk family have no key cells: their preview would only veil the picture.
    const bool hasCells = !m_fullScreen || cellGrid(familyOf(m_modelKey)).columns > 0;
    m_cellPreview = m_keyArea && hasCells;
    m_previewButton->setEnabled(m_keyArea);
    const QSizeF target = BackgroundEditorFamily::targetSize(m_modelKey, m_keyArea, m_fullScreen);
    setTargetSize(float(target.width()), float(target.height()));

    QImage shown;
    if (isGifAnimation(path))
        m_animatedGif = true;
    else
        shown = QImage(path);
    qInfo() << "526526526 :" << path;
    if (!shown.isNull()) {
        m_rangeBar->hide();
        m_videoMode = false;
        qInfo() << "Still image";
    } else {
        qInfo() << "Perhaps not a still image";
        shown = getFirstFrameFromGif(path);
        if (!shown.isNull())
            qInfo() << "gif";
        else
            shown = ExtractFrames_One(path);
        if (shown.isNull()) {
            qInfo() << "Unknown format";
            m_rangeBar->hide();
            m_videoMode = false;
            m_source = QImage();
            m_applyButton->setEnabled(false);
            update();
            return;
        }
        qInfo() << "-> background video";
        m_videoMode = true;
        m_rangeBar->show();
        m_rangeBar->VedioModOpenFile(path);
    }
    m_filePath = path;
    m_fileName = QFileInfo(path).fileName();
    m_source = shown.copy();
    m_shown = scaleImageToFit(m_source, int(m_targetWidth), int(m_targetHeight));

    const bool widthEqual = float(m_shown.width()) == m_targetWidth;
    const bool heightEqual = float(m_shown.height()) == m_targetHeight;
    if (widthEqual && !heightEqual) {
        m_fitMode = 1;
        m_fitSize = adjustImageResolutionByWidth(m_shown.size(), target);
    } else if (heightEqual && !widthEqual) {
        m_fitMode = 0;
        m_fitSize = adjustImageResolutionByHeight(m_shown.size(), target);
    } else {
        m_fitMode = -1;
    }
    if (m_fitMode != -1)
        m_shown = m_source.scaled(m_fitSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool exact = m_fitMode == -1
        || (float(m_shown.width()) == m_targetWidth && float(m_shown.height()) == m_targetHeight);
    if (exact)
        finishLoad(false, 2 * kReleaseDistance);
    else
        finishLoad(m_fitMode == 1, kZoomStep);
    m_applyButton->setEnabled(!m_source.isNull());
    update();
}

void KXTolbrinBackGroundStyle::SetUIImage(const QImage &image)
{
    m_source = image;
    onProgressChanged(m_zoomSlider->value());
}

void KXTolbrinBackGroundStyle::onSelectFileClicked()
{
    const QString filter = QStringLiteral("%1 (*.*) ;;%2 (*.png *.jpg *.bmp *.jpeg *.gif);; %3 (*.mp4 *.avi *.mkv *.mov) ")
                               .arg(text("AllFile", "所有文件"), text("Image", "图像"), text("Video", "Video"));
    const QString path = QFileDialog::getOpenFileName(this, text("SelectFile", "选择文件"), QString(), filter);
    if (!path.isEmpty())
        InitImage(path);
}

void KXTolbrinBackGroundStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_fullScreen)
        FullScreenPaint(painter);
    else
        NormalPaint(painter);
}

void KXTolbrinBackGroundStyle::NormalPaint(QPainter &painter)
{
    paintCanvas(painter, m_videoMode);
    if (m_shown.isNull())
        return;
    paintKeyCellOverlay(painter, m_videoMode);
}

void KXTolbrinBackGroundStyle::FullScreenPaint(QPainter &painter)
{
    paintCanvas(painter, m_videoMode);
    if (m_shown.isNull())
        return;
    const CellGrid grid = cellGrid(familyOf(m_modelKey));
    QPainterPath cells;
    if (grid.columns > 0 && grid.rows > 0) {
        const float tw = m_targetWidth;
        const float th = m_targetHeight;
        const int c = grid.columns;
        const int r = grid.rows;
        const int k = int(std::min((tw - 20 * (c + 1)) / c, (th - 20 * (r + 1)) / r));
        const int gx = int((tw - c * k) / (c + 1));
        const int gy = grid.fixedGap > 0 ? grid.fixedGap : int((th - r * k) / (r + 1));
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < c; ++j)
                cells.addPath(roundedCell(gx + j * (k + gx), gy + i * (k + gy), k, k));
        if (grid.strip) {
            const int y = gy + r * (k + gy) + 5;
            cells.addPath(roundedCell(gx, y, c * k + (c - 1) * gx, k));
        }
    }
    paintTargetOverlay(painter, cells, 100, m_videoMode);
}

void KXTolbrinBackGroundStyle::closeEvent(QCloseEvent *event)
{
    m_rangeBar->ResetPreview();
    event->accept();
}

QString KXTolbrinBackGroundStyle::temporaryBakeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QLatin1String(kBakeFileName);
}
