#pragma once

#include "keyimages/backgroundeditor.h"
#include "devicemodels/backgroundmediarecords.h"
#include "screenmedia/editor/placementcanvas.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <functional>

class CustomProgressBar;
class DeviceController;
class KXDeviceDisplayWidget;
class QComboBox;
class QProgressDialog;

// The background editor of a device with a screen: the user places a still picture, the
// first frame of an animated GIF or a video over one area of the device's screen (the key
// area, the knob area or the whole screen; the full-screen families have only the whole
// screen) and applies it. Apply cuts the placed part out of the full-resolution source at
// the area's device size: a still picture is sent and recorded, a video is baked into an
// encrypted clip of that size (with progress, cancellable), recorded and played by the
// view's decoder threads. The editor also installs a model's default background video.
class KXTolbrinBackGroundStyle : public PlacementCanvas, public BackgroundEditor
{
    Q_OBJECT

public:
    // The temporary bake file's name in the application data location.
    static constexpr const char *kBakeFileName = "tmp.mp4";
    // Longest source video that may be applied.
    static constexpr qint64 kMaxVideoMs = 600000;

    // The controller of the device whose background is edited (null: the editor only records).
    explicit KXTolbrinBackGroundStyle(DeviceController *controller);
    ~KXTolbrinBackGroundStyle() override;

    // What one Apply computes from the placement (before any video bake).
    struct ApplyGeometry
    {
        QSize deviceArea;
        QPoint offset;         // target top-left in the shown image, truncated
        QImage previewCrop;    // at preview resolution, exactly the target's size
        QImage sourceCrop;     // the same part of the full-resolution source
        QImage deviceImage;    // the source crop scaled to the device area
        int areaOffset = 0;    // 185 for the key area of other models
        VedioFloatPair placement;
    };
    ApplyGeometry applyGeometry() const;

    QString modelKey() const { return m_modelKey; }
    bool keyArea() const { return m_keyArea; }
    bool fullScreen() const { return m_fullScreen; }
    bool videoMode() const { return m_videoMode; }
    QComboBox *areaSelector() const { return m_areaSelector; }
    QPushButton *previewButton() const { return m_previewButton; }
    QPushButton *applyButton() const { return m_applyButton; }
    CustomProgressBar *rangeBar() const { return m_rangeBar; }

    void SetUIImage(const QImage &image);
    void ReOpen_ClearData();
    // The rectangle less one pixel at its right and bottom, not limited to the image.
    static QImage cropImage(const QImage &image, const QRect &rect);
    static QImage ExtractFrames_One(const QString &path);
    // The fit adjustments of loading: the stepped dimension walks down until the distance
    // to the target's fill size is a whole number of 17-pixel zoom steps.
    static QSize adjustImageResolutionByWidth(QSize fitted, QSizeF target);
    static QSize adjustImageResolutionByHeight(QSize fitted, QSizeF target);
    static QString temporaryBakeFile();

    // Tests: called with the bake's progress dialog once it is shown and at every round.
    static void setBakeProgressObserver(std::function<void(QProgressDialog &)> observer);

public slots:
    void setSelectArea(int index) override;
    void InitImage(const QString &path) override;
    void onSelectFileClicked();
    void onSelectModeChange(int index);
    void onSetFileClicked();
    void onSetDefautFile(const QString &deviceUUID, const QString &deviceSerialNumber);

protected:
    void loadPath(const QString &path) override { InitImage(path); }
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FullScreenPaint(QPainter &painter);
    void NormalPaint(QPainter &painter);

    // Apply's parts.
    bool bakeVideo(ApplyGeometry &geometry);
    bool recordVideo(KXDeviceDisplayWidget *view, const ApplyGeometry &geometry);
    void applyStill(KXDeviceDisplayWidget *view, const ApplyGeometry &geometry, const QImage &deviceImage);
    void applySharingRule(KXDeviceDisplayWidget *view, int strip);
    // The key previews of one Apply: the upper and lower previews it records.
    QPair<QPixmap, QPixmap> updateKeyPreviews(KXDeviceDisplayWidget *view, const QImage &crop);
    void warn(const char *key, const char *fallback);

    QPointer<DeviceController> m_controller;
    QString m_modelKey;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    CustomProgressBar *m_rangeBar = nullptr;
    QSizeF m_deviceAreaSize{800, 360};
    bool m_keyArea = true;
    bool m_videoMode = false;
    bool m_fullScreen = false;
    QComboBox *m_areaSelector = nullptr;
};
