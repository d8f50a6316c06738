/*
 * Takes a still picture of the selected region and opens it in the device view's background
 * editor. CapShotScreen goes from the overlay's image to a file on disk and then to the editor,
 * which gets only the path. Each step must succeed before the next; the overlay is closed only at
 * the end of a full pass or by the close button.
 */
#include "screenmedia/editor/toolbarwindow_screenshot.h"

#include "capture/captureimagebutton.h"
#include "capture/selectionwindow.h"
#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardPaths>

// The parent is both owner and overlay; if it is not a SelectionWindow, both buttons do nothing.
ToolbarWindow_screenshot::ToolbarWindow_screenshot(const QRect &toolbarRect, const QRect &selectionRect, QWidget *parent)
    : QWidget(parent)
    , selectionRect(SelectionWindow::normalised(selectionRect))
    , selectionWindow(qobject_cast<SelectionWindow *>(parent))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(toolbarRect);
    auto *layout = new QHBoxLayout;
    auto *shot = new screenshot_RecordButton;
    auto *close = new screenshot_CloseButton;
    layout->addWidget(shot);
    layout->addWidget(close);
    connect(shot, &QPushButton::clicked, this, &ToolbarWindow_screenshot::CapShotScreen);
    connect(close, &QPushButton::clicked, this, &ToolbarWindow_screenshot::onCloseBtn);
    setMouseTracking(true);
    setLayout(layout);
}

QString ToolbarWindow_screenshot::shotPath()
{
    // One fixed name, so each new shot takes the place of the last.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/shotscreen.jpg");
}

void ToolbarWindow_screenshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 240, 200));
    painter.drawRoundedRect(rect(), 5.0, 5.0);
}

void ToolbarWindow_screenshot::reportError(const QString &text)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("ErrorTitle", QStringLiteral("ERROR")), text);
}

void ToolbarWindow_screenshot::CapShotScreen()
{
    if (!selectionWindow)
        return;
    const QImage picture = selectionWindow->regionImage(selectionRect);
    // Leaves before anything on disk is touched, so an earlier picture survives an empty grab.
    if (picture.isNull())
        return;
    const QString path = shotPath();
    // save() does not create folders; mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    hide();
    // A picture that did not reach the disk must not open the editor on a broken file.
    if (!picture.save(path)) {
        qWarning().noquote() << "Screenshot not saved:" << path;
        reportError(LanguageUtilities::text("ScreenshotNotSaved", QStringLiteral("Cant not save shotscreen.jpg")));
        return;
    }
    auto *view = qobject_cast<KXDeviceDisplayWidget *>(selectionWindow->displayWidget());
    // The picture is already on disk here, and stays there if no editor can be opened.
    if (!view) {
        reportError(LanguageUtilities::text("CaptureWindowNotMade", QStringLiteral("Cant not Create CapWindow")));
        return;
    }
    DeviceController *controller = view->currentController();
    if (!controller) {
        reportError(LanguageUtilities::text("ScreenshotNoDevice", QStringLiteral("dev is null")));
        return;
    }
    auto *editor = new KXTolbrinBackGroundStyle(controller);
    view->replaceBackgroundEditor(editor);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    editor->InitImage(path);
    // Comes last because the steps above still need the overlay, its display widget and this
    // toolbar as parent of the error box.
    selectionWindow->close(); // deletes the overlay and this toolbar
}

void ToolbarWindow_screenshot::onCloseBtn()
{
    if (selectionWindow)
        selectionWindow->close();
}
