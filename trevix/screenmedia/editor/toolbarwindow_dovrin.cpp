/*
 * Builds the recording toolbar that lives as a child inside the capture tool and links the two.
 * attachTo answers the tool's requests with a new toolbar; the base class runs the recording and
 * calls the hooks here, which switch the tool between its idle and recording states. The tool, not
 * the toolbar, holds the shape and the size lock, so both outlast a replaced toolbar. Finish only
 * sets m_released, and captureTool stays usable until the tool is gone.
 */
#include "screenmedia/editor/toolbarwindow_dovrin.h"

#include "capture/captureimagebutton.h"
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/kxtolbrincaptool.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The parent serves twice, as Qt owner and, after the cast, as the capture tool; with any other
// parent type captureTool is null.
ToolbarWindow_Dovrin::ToolbarWindow_Dovrin(const QRect &toolbarRect, const QRect &selectionRect, DeviceController *controller,
                                           QWidget *parent)
    : RegionRecordingToolbar(selectionRect, controller, grabProgram::defaultOutputPath(), parent)
    , captureTool(qobject_cast<kxtolbrinCapTool *>(parent))
{
    // Adds to the flags already set and names no window type, so the toolbar stays a child widget
    // of the tool.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(toolbarRect);

    recordBtn = new RecordButton_Dovrin;
    finishBtn = new FinishButton_Dovrin;
    resetBtn = new ReSetButton_Dovrin;
    autoSizeBtn = new autoSizeButton_Dovrin(parent);
    auto *closeBtn = new CloseButton_Dovrin;
    timeLabel = new QLabel(timeText(0));
    timeLabel->setStyleSheet(QStringLiteral("color: white;"));
    timeLabel->setFixedSize(45, 22);
    timeLabel->setFont(QFont(QStringLiteral("Arial"), 12));
    widthLabel = new QLabel(QStringLiteral("W:  PX"));
    heightLabel = new QLabel(QStringLiteral("H:  PX"));
    for (QLabel *label : {widthLabel, heightLabel}) {
        label->setStyleSheet(QStringLiteral("color: rgb(64, 158, 255);"));
        label->setFixedHeight(6);
        label->setFont(QFont(QStringLiteral("Arial"), 6));
    }

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(20);
    layout->addWidget(recordBtn);
    layout->addSpacing(35);
    layout->addWidget(finishBtn);
    layout->addSpacing(28);
    auto *timeRow = new QHBoxLayout;
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(0);
    timeRow->addWidget(timeLabel);
    timeRow->addSpacing(2);
    timeRow->addWidget(resetBtn);
    layout->addLayout(timeRow);
    layout->addSpacing(15);
    auto *sizeColumn = new QVBoxLayout;
    sizeColumn->setContentsMargins(7, 0, 0, 0);
    sizeColumn->setAlignment(Qt::AlignVCenter);
    sizeColumn->addWidget(autoSizeBtn);
    sizeColumn->addWidget(widthLabel);
    sizeColumn->addWidget(heightLabel);
    layout->addLayout(sizeColumn);
    layout->addSpacing(31);
    layout->addWidget(closeBtn);
    layout->addSpacing(19);

    connectControls(closeBtn);
    setMouseTracking(true);
    setLayout(layout);
    // The overlay placed the toolbar at this size: the controls fit into it.
    setFixedSize(toolbarRect.size());
    if (captureTool)
        captureTool->onSetCanMov(true);
}

void ToolbarWindow_Dovrin::attachTo(kxtolbrinCapTool *tool)
{
    // The tool is sender and context object, so the lambda cannot run after the tool it captured
    // is gone.
    QObject::connect(tool, &kxtolbrinCapTool::sigRecordToolbarRequested, tool,
                     [tool](QRect toolbarRect, QRect region, QString widthText, QString heightText, bool keypad) {
                         auto *toolbar = new ToolbarWindow_Dovrin(toolbarRect, region, tool->controller(), tool);
                         toolbar->GetWlabel()->setText(widthText);
                         toolbar->GetHlabel()->setText(heightText);
                         toolbar->SetIsTop(keypad);
                         tool->setToolbar(toolbar); // the tool shows it
                     });
}

QWidget *ToolbarWindow_Dovrin::overlay() const
{
    // After Finish the base sees no overlay, so Close and a finished recording cannot both end the
    // tool.
    return m_released ? nullptr : captureTool.data();
}

bool ToolbarWindow_Dovrin::circleMask() const
{
    // Asked once at each Record; without a tool the plain rectangle is recorded.
    return captureTool && !captureTool->rectMode();
}

void ToolbarWindow_Dovrin::setRecordingControls(bool recording)
{
    // A click on Auto size would replace this toolbar, which owns the running recording.
    autoSizeBtn->setEnabled(!recording);
}

void ToolbarWindow_Dovrin::overlayRecording()
{
    // The caller has checked overlay(), which also means captureTool is not null.
    captureTool->onSetCanMov(false);
    captureTool->setIdle(false); // no centre mark, red outline
    captureTool->setRecording(true);
    // The tool's repaint is on screen before the first picture is taken.
    QCoreApplication::processEvents();
}

void ToolbarWindow_Dovrin::overlayReady()
{
    captureTool->onSetCanMov(true);
    captureTool->setIdle(true);
    captureTool->setRecording(false);
}

void ToolbarWindow_Dovrin::overlayFinished(QWidget *)
{
    // Only m_released was set, so the member still leads to the tool and the argument is not
    // needed.
    if (captureTool)
        captureTool->onSetCanMov(true);
}

void ToolbarWindow_Dovrin::closeOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->close();
    // Deletion waits for the event loop, so the base method that called this hook can still return
    // through a live toolbar.
    overlay->deleteLater(); // this toolbar, its child, goes with it
}

void ToolbarWindow_Dovrin::onAutoSizeBtn()
{
    // Holds because the constructor assigns this button type to autoSizeBtn.
    auto *lock = static_cast<autoSizeButton_Dovrin *>(autoSizeBtn);
    if (!captureTool)
        return;
    // The tool's flag decides, not the button's look; unlocking leaves the region as it is.
    if (captureTool->autoSize()) {
        lock->setLocked(false);
        captureTool->setAutoSize(false);
        update();
        return;
    }
    lock->setLocked(true);
    captureTool->setAutoSize(true);
    const QPoint first = captureTool->currentSelection().topLeft();
    // Both corners count: 400 x 144 for the rectangle, 480 x 480 for the circle, whose area must
    // be square. A circle starting at (10, 20) ends at (489, 499).
    const QRect sized(first, first + (captureTool->rectMode() ? QPoint(399, 143) : QPoint(479, 479)));
    captureTool->setCurrentSelection(sized);
    captureTool->onSelectionCompleted(sized); // replaces this toolbar by one under the new region
    update();
}

void ToolbarWindow_Dovrin::paintEvent(QPaintEvent *)
{
    // Tied to the spacings in the constructor, like the fixed size.
    paintPanel({64, 129, 220, 296});
}
