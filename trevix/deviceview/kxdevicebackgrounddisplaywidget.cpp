/*
 * Paints the background picture behind the keys and runs the right-click menu that changes or
 * resets it. Pictures enter through setBackgroundImage, which replaces m_baseImage and asks for a
 * repaint; paintEvent then copies the exposed parts from a scaled copy that scaledBaseImage
 * caches. The menu entries pass the view to callbacks registered in DeviceViewServices, except for
 * the reset, which is done here and through m_view. m_view may be null, and the methods that use
 * it check for that. m_keepBaseImage shields the current picture from a null one.
 */
#include "deviceview/kxdevicebackgrounddisplaywidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keyimages/devicebackgroundentries.h"

#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>
#include <QWidgetAction>

#include <atomic>

namespace {

// Shared by all areas and read when a reset schedules its clear command, so a change affects only
// later resets.
std::atomic<int> s_resetClearDelayMs{200};

} // namespace

KXDeviceBackGroundDisplayWidget::KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view)
    : QWidget(parent), m_view(view)
{
}

void KXDeviceBackGroundDisplayWidget::setResetClearDelay(int ms)
{
    s_resetClearDelayMs.store(ms);
}

void KXDeviceBackGroundDisplayWidget::setBackgroundImage(const QImage &image)
{
    // Any accepted picture drops the keep flag below, so setKeepBaseImage(true) has to come after
    // the picture it is to protect.
    if (image.isNull() && m_keepBaseImage)
        return;
    m_baseImage = image;
    update();
    m_keepBaseImage = false;
}

void KXDeviceBackGroundDisplayWidget::clearBackgroundImage()
{
    // The flag goes first; otherwise setBackgroundImage would ignore the null picture.
    m_keepBaseImage = false;
    setBackgroundImage(QImage());
}

bool KXDeviceBackGroundDisplayWidget::isGrelpFamily() const
{
    return m_view && DeviceViewModelGroups::isGrelpFamilyView(m_view->getCurrentDeviceUUID());
}

void KXDeviceBackGroundDisplayWidget::mousePressEvent(QMouseEvent *event)
{
    // The menu needs both the press and the release of the right button here. Pressing another
    // button in between resets the flag, and the release then opens nothing.
    m_rightPressed = event->button() == Qt::RightButton;
    if (m_rightPressed)
        event->accept();
    update();
    QWidget::mousePressEvent(event);
}

void KXDeviceBackGroundDisplayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_rightPressed && event->button() == Qt::RightButton) {
        // Reset before showMenu, because that call returns only when the menu has closed.
        m_rightPressed = false;
        event->accept();
        showMenu();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Builds the menu anew on each call and blocks in exec until it closes. The menu has no parent, so
// it is released by the deleteLater at the end.
void KXDeviceBackGroundDisplayWidget::showMenu()
{
    QMenu *menu = new QMenu();
    QFile style(QStringLiteral(":/qss/QMenu.qss"));
    // If the style resource cannot be opened, the menu simply keeps its default look.
    if (style.open(QIODevice::ReadOnly))
        menu->setStyleSheet(QString::fromUtf8(style.readAll()));
    menu->addSeparator();
    QAction *header = menu->addAction(LanguageUtilities::text("BackgroundSelect", "背景选择"));
    header->setEnabled(false);
    connect(menu->addAction(LanguageUtilities::text("VideoBackgroundLibrary", "视频背景库")), &QAction::triggered, this,
            &KXDeviceBackGroundDisplayWidget::onSelectBackgroundLib);
    connect(menu->addAction(LanguageUtilities::text("CapImage", "选择本地文件")), &QAction::triggered, this,
            &KXDeviceBackGroundDisplayWidget::ShowCapImage);
    connect(menu->addAction(LanguageUtilities::text("CapShotScreen", "自由截图")), &QAction::triggered, this,
            &KXDeviceBackGroundDisplayWidget::ShowCapShotScreen);
    connect(menu->addAction(LanguageUtilities::text("ReCordVedio", "自由录制")), &QAction::triggered, this,
            &KXDeviceBackGroundDisplayWidget::ShowReCordVedio);
    connect(menu->addAction(LanguageUtilities::text("ResetBackground", "重置背景")), &QAction::triggered, this,
            &KXDeviceBackGroundDisplayWidget::ClearCapImage);

    // Created for every model and then either handed to the menu or deleted: a QWidgetAction owns
    // its default widget, and without one nothing would own the box.
    auto *gradient = new QCheckBox(LanguageUtilities::text("TimeGradient", "时间渐变（全局）"));
    gradient->setObjectName(QStringLiteral("TimeGradient"));
    gradient->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    if (m_view) {
        const QString model = m_view->getCurrentDeviceUUID();
        const QString serial = m_view->getCurrentDeviceSerialNumber();
        gradient->setChecked(Utilities::getTimeGradient(model, serial));
        // The handler holds copies of model and serial, so it does not depend on the view. It
        // listens to clicked, which setChecked does not emit, so showing the stored state never
        // writes it back.
        connect(gradient, &QCheckBox::clicked, gradient,
                [model, serial](bool on) { Utilities::setTimeGradient(model, serial, on); });
    }
    if (DeviceViewModelGroups::isGrelpFamilyView(Utilities::getCurrentDevice())) {
        auto *action = new QWidgetAction(menu);
        action->setDefaultWidget(gradient);
        menu->addAction(action);
    } else {
        delete gradient;
    }
    menu->exec(QCursor::pos());
    menu->clear();
    menu->deleteLater();
}

void KXDeviceBackGroundDisplayWidget::onSelectBackgroundLib()
{
    // The service callbacks may be unset; the menu entry then does nothing.
    const auto &open = DeviceViewServices::instance().openBackgroundLibrary;
    if (m_view && open)
        open(m_view);
}

// Unlike the other entries, this one tells the user when there is no view; an unset callback still
// passes silently.
void KXDeviceBackGroundDisplayWidget::ShowCapImage()
{
    if (!m_view) {
        QMessageBox::information(this, LanguageUtilities::text("ErrorTitle", QStringLiteral("ERROR")),
                                 LanguageUtilities::text("CaptureWindowNotMade", QStringLiteral("Cant not Create CapWindow")),
                                 QMessageBox::Ok);
        return;
    }
    const auto &open = DeviceViewServices::instance().openBackgroundEditor;
    if (open)
        open(m_view, QString());
}

void KXDeviceBackGroundDisplayWidget::ShowCapShotScreen()
{
    const auto &capture = DeviceViewServices::instance().startBackgroundCapture;
    // The flag tells the two users of this callback apart: false for a screenshot, true for a
    // recording.
    if (m_view && capture)
        capture(m_view, false);
}

void KXDeviceBackGroundDisplayWidget::ShowReCordVedio()
{
    const auto &capture = DeviceViewServices::instance().startBackgroundCapture;
    if (m_view && capture)
        capture(m_view, true);
}

void KXDeviceBackGroundDisplayWidget::ClearCapImage()
{
    ClearLoactionImage();
    ClearPluginImage();
}

// Resets the background everywhere it shows or is stored: running videos, previews behind the
// keys, touch strip, this area, the scene's records and, after a delay, the device's screen.
void KXDeviceBackGroundDisplayWidget::ClearLoactionImage()
{
    if (!m_view)
        return;
    // The decoders end first, so no frame of the old background follows the clear.
    m_view->StopVideoDecoderThreadAndDelete(true);
    m_view->StopVideoDecoderThreadAndDelete(false);
    m_view->StopVideoDecoderThreadAndDeleteFull();
    m_view->clearFrameQueue();
    DeviceViewKeys::setBackgroundPreviews(m_view->backgroundKeys(), QPixmap(), QPixmap());
    if (KXActionTouchBarWidget *strip = m_view->touchStrip())
        strip->setTouchbarBackgroundImage(QImage());
    if (isGrelpFamily()) {
        // Set directly, since setBackgroundImage would refuse a null picture while a plug-in's is
        // being kept. The keep flag stays as it was.
        m_baseImage = QImage();
        update();
    }
    // Both families keep their records in the scene; only bare names inside the scene's
    // Images folder are ever deleted.
    DeviceBackgroundEntries::clearSceneForm(m_view->getCurrentDeviceUUID(), m_view->getCurrentDeviceSerialNumber());
    QPointer<KXDeviceDisplayWidget> view = m_view;
    // The controller is looked up when the timer fires, so the command goes to the device that is
    // current then. With m_view as context, Qt drops the call if the view is destroyed first. Area
    // 2 means the whole screen.
    QTimer::singleShot(s_resetClearDelayMs.load(), m_view, [view] {
        if (view)
            view->SendClear_BackGround(2, view->currentController());
    });
}

void KXDeviceBackGroundDisplayWidget::ClearPluginImage()
{
    if (m_view)
        m_view->deleteActionInteractiveBackgroundLabel();
}

// Returns the picture stretched to size, without keeping its aspect ratio, in device pixels: 400 x
// 240 at a ratio of 1.5 gives 600 x 360. The reference points to the member, so its content
// changes when a later call rebuilds the copy.
const QImage &KXDeviceBackGroundDisplayWidget::scaledBaseImage(const QSizeF &size, qreal pixelRatio)
{
    const QSize pixels = (size * pixelRatio).toSize();
    // QImage's cache key changes whenever the picture is replaced or modified, so comparing it
    // detects a new picture without comparing pixels.
    if (m_scaledFrom == m_baseImage.cacheKey() && m_scaledBaseImage.size() == pixels
        && qFuzzyCompare(m_scaledBaseImage.devicePixelRatio(), pixelRatio))
        return m_scaledBaseImage;
    // Drawn as the area's painter drew it, so the picture looks as it did when scaled on
    // every paint.
    QImage scaled(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and a picture with transparency would let it show
    // through.
    scaled.fill(Qt::transparent);
    {
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), m_baseImage);
    }
    // Set only after drawing. With the ratio already in place the painter would work in logical
    // units, and the rectangle given in device pixels would come out too large.
    scaled.setDevicePixelRatio(pixelRatio);
    m_scaledBaseImage = scaled;
    m_scaledFrom = m_baseImage.cacheKey();
    return m_scaledBaseImage;
}

void KXDeviceBackGroundDisplayWidget::paintEvent(QPaintEvent *event)
{
    {
        // A QWidget subclass with its own paintEvent has to draw PE_Widget itself for a style
        // sheet background to appear. The block ends this painter before the next one starts, as a
        // widget takes one painter at a time.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF pictureRect = rect();
    if (isGrelpFamily()) {
        painter.setPen(QPen(QColor(71, 71, 71), 4));
        painter.setBrush(QColor(20, 20, 20));
        painter.drawRoundedRect(rect(), 8, 8);
        // The 4 wide pen is centred on the edge, so 2 of it lie inside the area. The picture
        // starts after them: an area of 480 x 272 leaves 476 x 268.
        pictureRect = QRectF(rect()).adjusted(2, 2, -2, -2);
    }
    if (!m_baseImage.isNull()) {
        // A key's repaint lies clear of the rounded corners: the corners' clip, costly to
        // rasterise over the whole picture, is only set where the repaint reaches them.
        constexpr qreal radius = 8;
        if (!pictureRect.adjusted(radius, radius, -radius, -radius).contains(QRectF(event->rect()))) {
            QPainterPath clip;
            clip.addRoundedRect(pictureRect, radius, radius);
            painter.setClipPath(clip);
        }
        // Only the parts the repaint reaches, each on its own: a repaint of many keys is many
        // small copies, not one of their bounding rectangle.
        const qreal pixelRatio = devicePixelRatioF();
        const QImage &scaled = scaledBaseImage(pictureRect.size(), pixelRatio);
        const QRect area = pictureRect.toRect();
        for (const QRect &part : event->region()) {
            const QRect target = part & area;
            if (target.isEmpty())
                continue;
            // The source is measured in the scaled copy's pixels, from the picture's corner. With
            // the area at 2,2 and a ratio of 1.5, a part at 42,22 is read from 60,30.
            const QRectF source(QPointF(target.topLeft() - area.topLeft()) * pixelRatio, QSizeF(target.size()) * pixelRatio);
            painter.drawImage(QRectF(target), scaled, source);
        }
    }
    painter.end();
    QWidget::paintEvent(event);
}
