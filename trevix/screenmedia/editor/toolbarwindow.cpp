/*
 * Builds the recording toolbar that floats as its own window and links it to a SelectionWindow.
 * attachTo makes a toolbar for each request of the overlay; the base class then runs the recording
 * and calls back into the overlay hooks here. The selectionWindow pointer is the link: Finish
 * clears it, so the later hooks work on the overlay passed to them. The constructor makes the
 * controls first and connects them afterwards.
 */
#include "screenmedia/editor/toolbarwindow.h"

#include "capture/captureimagebutton.h"
#include "capture/selectionwindow.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "screenmedia/editor/grabprogram.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

ToolbarWindow::ToolbarWindow(const QRect &toolbarRect, const QRect &selectionRect, DeviceController *controller,
                             QWidget *selectionWindow, QWidget *parent)
    : RegionRecordingToolbar(selectionRect, controller, grabProgram::defaultOutputPath(), parent)
    , selectionWindow(qobject_cast<SelectionWindow *>(selectionWindow))
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setGeometry(toolbarRect);

    recordBtn = new RecordButton;
    finishBtn = new FinishButton;
    resetBtn = new ReSetButton;
    autoSizeBtn = new autoSizeButton;
    auto *closeBtn = new CloseButton;
    timeLabel = new QLabel(timeText(0));
    timeLabel->setStyleSheet(QStringLiteral("color: white;"));
    timeLabel->setFixedWidth(50);
    timeLabel->setFont(QFont(QStringLiteral("Arial"), 14));
    widthLabel = new QLabel(QStringLiteral("W:  PX"));
    heightLabel = new QLabel(QStringLiteral("H:  PX"));
    for (QLabel *label : {widthLabel, heightLabel}) {
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->setFont(QFont(QStringLiteral("Arial"), 10));
    }

    auto *layout = new QHBoxLayout;
    layout->addSpacing(30);
    layout->addWidget(recordBtn);
    layout->addSpacing(30);
    layout->addWidget(finishBtn);
    layout->addSpacing(28);
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(0);
    timeRow->addWidget(timeLabel);
    timeRow->addSpacing(2);
    timeRow->addWidget(resetBtn);
    layout->addLayout(timeRow);
    layout->addSpacing(20);
    auto *sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(autoSizeBtn);
    sizeColumn->addWidget(widthLabel);
    sizeColumn->addWidget(heightLabel);
    layout->addLayout(sizeColumn);
    layout->addWidget(closeBtn);

    // Connects through the base's button members, so they must all be assigned by now; the close
    // button has no member and is passed in.
    connectControls(closeBtn);
    setMouseTracking(true);
    // The controls were made without a parent; setting the layout makes them children of this
    // toolbar, which then deletes them.
    setLayout(layout);
    // The overlay placed the toolbar at this size: the controls fit into it.
    setFixedSize(toolbarRect.size());
    // The parameter hides the member of the same name; the member holds the checked cast and is
    // null for any other widget type.
    if (this->selectionWindow)
        this->selectionWindow->onSetCanMov(true);
}

void ToolbarWindow::attachTo(SelectionWindow *overlay)
{
    // With the overlay as context object the connection ends with it, so the captured pointer is
    // not used after its deletion.
    QObject::connect(overlay, &SelectionWindow::sigRecordToolbarRequested, overlay,
                     [overlay](QRect toolbarRect, QRect region, QString widthText, QString heightText, bool keypad) {
                         auto *view = qobject_cast<KXDeviceDisplayWidget *>(overlay->displayWidget());
                         // Without a device view the controller is null; recording still works,
                         // but handOver then shows a message in place of the editor.
                         DeviceController *controller = view ? view->currentController() : nullptr;
                         auto *toolbar = new ToolbarWindow(toolbarRect, region, controller, overlay);
                         toolbar->GetWlabel()->setText(widthText);
                         toolbar->GetHlabel()->setText(heightText);
                         toolbar->SetIsTop(keypad);
                         overlay->setToolbar(toolbar);
                         toolbar->show();
                         toolbar->update();
                     });
}

QWidget *ToolbarWindow::overlay() const
{
    return selectionWindow.data();
}

void ToolbarWindow::overlayRecording()
{
    // Used without a null check: onRecordBtn and onResetBtn call these hooks only while overlay()
    // is set.
    selectionWindow->setRecording(true);
    // A window transparent for input gets no keys either: the toolbar takes the keyboard,
    // so Escape (keyPressEvent) still reaches the overlay.
    raise();
    activateWindow();
}

void ToolbarWindow::overlayReady()
{
    selectionWindow->setRecording(false);
}

void ToolbarWindow::overlayFinished(QWidget *overlay)
{
    // Finish has already cleared selectionWindow, hence the cast of the argument.
    if (auto *window = qobject_cast<SelectionWindow *>(overlay)) {
        window->onSetCanMov(true);
        window->update();
    }
}

void ToolbarWindow::closeOverlay(QWidget *overlay)
{
    if (overlay)
        overlay->close(); // the overlay deletes itself and, later, this toolbar
}

void ToolbarWindow::onAutoSizeBtn()
{
    // A second click only releases the lock; the region keeps its size.
    if (autoSizeBtn->isLocked) {
        autoSizeBtn->isLocked = false;
        autoSizeBtn->update();
        return;
    }
    autoSizeBtn->isLocked = true;
    autoSizeBtn->update();
    if (selectionWindow) {
        const QPoint first = selectionWindow->selectionRect().topLeft();
        // QRect counts both corner points, so 399 gives a width of 400, and the height is 144 with
        // isTop() or 65 without. From (100, 50) the corners are (100, 50) and (499, 193) in the
        // first case.
        const QRect sized(first, first + QPoint(399, isTop() ? 143 : 64));
        selectionWindow->setSelectionRect(sized);
        // Applies the 100 x 100 minimum and replaces this toolbar by one under the new region.
        selectionWindow->onSelectionCompleted(sized);
    }
    update();
}

// While recording the toolbar holds the keyboard (the overlay takes no input): Escape is the
// overlay's all the same.
void ToolbarWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && selectionWindow) {
        // sendEvent delivers at once and does not take ownership, so the received event itself can
        // be passed on.
        QCoreApplication::sendEvent(selectionWindow.data(), event);
        return;
    }
    RegionRecordingToolbar::keyPressEvent(event);
}

void ToolbarWindow::paintEvent(QPaintEvent *)
{
    // These x positions match the fixed spacings of the constructor's layout; change them
    // together.
    paintPanel({20, 90, 160, 265, 370});
}
