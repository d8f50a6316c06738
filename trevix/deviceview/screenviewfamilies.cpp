// The Dunvel and Obrech view families: screen key pads (keys, screensaver and GIF
// panes, mode radios, Dunvel orientation).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/screenviewfamilies.h"

#include "deviceview/deviceviewservices.h"
#include "deviceview/kxobrechscreensaverlabel.h"
#include "deviceview/kxscreensaverlabel.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char kTransparent[] = "QWidget {background-color: transparent;}";
const char kSelectedDirection[] = "QPushButton {    border: 2px solid #00c1ff;}";
const char kEditButton[] =
    "QWidget { background-color: transparent;}QPushButton {  color: rgb(255, 255, 255); background-color: rgb(50, 50, "
    "50); border: 1px solid rgb(122, 122, 122); border-radius: 5px 5px 0px 0px; padding: 5px;}QPushButton:hover { "
    "background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }";
const char kViewStyle[] =
    "QWidget { background-color: rgb(45, 45, 45); }QPushButton {   color: rgb(255, 255, 255);   background-color: "
    "rgb(45, 45, 45);   border: 1px solid rgb(71, 71, 71);   border-radius: 5px 5px 0px 0px;}QPushButton:hover { "
    "background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }";
const char kDirectionBar[] =
    "QWidget { background-color: transparent;}QPushButton {   color: rgb(255, 255, 255);   background-color: rgb(45, "
    "45, 45);   border: 1px solid rgb(71, 71, 71);   border-radius: 5px 5px 0px 0px;}QPushButton:hover { "
    "background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }";

// Chooses the label class of an upload pane. GifPreview needs a factory from the view services;
// without one the pane gets a plain label.
enum class PaneLabel { Plain, GifPreview, Screensaver, ObrechScreensaver };

// A pane with an edit button and a tip label of 360 x 230 (the upload windows are opened
// by the screen media part, which connects to the button). The screensaver panes' labels
// keep the mouse away from the view and never offer to change the picture.
QWidget *uploadPane(QWidget *view, const char *buttonKey, const char *buttonText, const char *tipKey,
                    const char *tipText, const char *labelKey, const char *labelText, int width, int height,
                    PaneLabel kind = PaneLabel::Plain)
{
    auto *pane = new QWidget(view);
    pane->setStyleSheet(QString::fromLatin1(kTransparent));
    pane->setMaximumHeight(300);
    auto *button = new QPushButton(LanguageUtilities::text(buttonKey, buttonText), pane);
    // The text key doubles as the object name, by which connectUploadButton() finds the button
    // again.
    button->setObjectName(QString::fromLatin1(buttonKey));
    button->setToolTip(LanguageUtilities::text(tipKey, tipText));
    button->setStyleSheet(QString::fromLatin1(kEditButton));
    const auto &preview = DeviceViewServices::instance().createGifPreviewLabel;
    QLabel *label = nullptr;
    if (kind == PaneLabel::GifPreview && preview)
        label = preview(pane);
    else if (kind == PaneLabel::Screensaver)
        label = new KXScreensaverLabel(pane, false);
    else if (kind == PaneLabel::ObrechScreensaver)
        label = new KXObrechScreensaverLabel(pane, false);
    // Reached for a plain pane and for a GIF pane without a preview factory, or whose factory
    // returned null. From here on the label is never null.
    if (!label)
        label = new QLabel(pane);
    label->setObjectName(QString::fromLatin1(labelKey));
    label->setFixedSize(360, 230);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The two arg() calls fill %1 and %2 in turn: 320 and 240 make the resolution read 320*240. A
    // translated text needs both markers as well.
    label->setText(LanguageUtilities::text(labelKey, labelText).arg(width).arg(height));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(button);
    layout->addWidget(label);
    return pane;
}

const char kScreensaverTips[] = "屏保上传注意事项：\r\n1.支持的图片分辨率：%1*%2；\r\n2.支持的图片格式：jpg、jpeg、png；\r\n3.请等待上传进度至100%后再使用；";
const char kScreensaverTipsObrech[] = "屏保上传注意事项：\r\n1.支持的图片分辨率：%1*%2；\r\n2.支持的图片格式：jpg、jpeg、png、gif；\r\n3.请等待上传进度至100%后再使用；";
const char kGifTips[] = "动图上传注意事项：\r\n1.支持的动图分辨率：%1*%2；\r\n2.支持的动图格式：gif；\r\n3.请等待上传进度至100%后再使用；";

// Builds one radio button per pair of text key and text. minimumWidth applies to the buttons; the
// column itself is at least 100 wide.
QWidget *modeColumn(QWidget *view, const QList<QPair<const char *, const char *>> &modes, int minimumWidth)
{
    auto *column = new QWidget(view);
    column->setStyleSheet(QString::fromLatin1(kTransparent));
    column->setMinimumWidth(100);
    column->setMaximumHeight(300);
    auto *layout = new QVBoxLayout(column);
    layout->setAlignment(Qt::AlignCenter);
    for (const auto &[key, text] : modes) {
        // The radios share one parent, which makes them exclusive without a button group.
        auto *radio = new QRadioButton(LanguageUtilities::text(key, text), column);
        radio->setObjectName(QString::fromLatin1(key));
        radio->setMinimumSize(minimumWidth, 36);
        radio->setMaximumHeight(72);
        // Keystroke mode is the one selected at the start; a list without that key would start
        // with nothing selected.
        radio->setChecked(QLatin1String(key) == QLatin1String("KeystrokeMode"));
        layout->addWidget(radio);
    }
    return column;
}

// The pane's edit button opens the upload window of that kind.
void connectUploadButton(KXDeviceDisplayWidget *view, QWidget *pane, const char *buttonName, int kind)
{
    // A pane without a button of that name is passed over without a message. The view is the
    // connection's context, so the connection ends with it.
    if (auto *button = pane->findChild<QPushButton *>(QString::fromLatin1(buttonName)))
        QObject::connect(button, &QPushButton::clicked, view, [view, kind] { view->openUploadWindow(kind); });
}

} // namespace

// Stacks the direction bar, the key grid and the two upload panes in one column, with the mode
// radios beside it. The mode radios and upload buttons are connected last, once the panes they act
// on exist.
void DunvelViewFamily::build()
{
    // Started here, so a click on a direction button within the click interval after building is
    // ignored too.
    d->m_directionClock.start();
    auto *bar = new QWidget(q);
    bar->setStyleSheet(QString::fromLatin1(kDirectionBar));
    d->m_leftButton = new QPushButton(q);
    d->m_rightButton = new QPushButton(q);

    // Needs both buttons to exist, as it marks the current direction by styling one of them.
    showInitialDirection();
    d->m_leftButton->setFixedSize(60, 32);
    d->m_leftButton->setText(LanguageUtilities::text("Left", "左边"));
    d->m_leftButton->setToolTip(LanguageUtilities::text("LeftToolTips", "将设备显示方向切换到左边"));
    d->m_rightButton->setFixedSize(60, 32);
    d->m_rightButton->setText(LanguageUtilities::text("Right", "右边"));
    d->m_rightButton->setToolTip(LanguageUtilities::text("RightToolTips", "将设备显示方向切换到右边"));
    QObject::connect(d->m_leftButton, &QPushButton::clicked, q, [this] { onDirectionClicked(false); });
    QObject::connect(d->m_rightButton, &QPushButton::clicked, q, [this] { onDirectionClicked(true); });
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(d->m_leftButton);
    barLayout->addWidget(d->m_rightButton);

    auto *keyArea = new QWidget(q);
    keyArea->setStyleSheet(QString::fromLatin1(kTransparent));
    // Keys are numbered row by row, four to a row: row 2, column 3 is key 11.
    keyArea->setLayout(d->createKeyGrid(3, 4, 16, QSize(76, 76), keyArea,
                                     [](int row, int column) { return row * 4 + column; }));

    QWidget *screensaver = uploadPane(q, "EditScreensaver", "编辑屏保", "EditScreensaverToolTips", "点击更换屏保",
                                      "ScreensaverToolTips", kScreensaverTips, 320, 240, PaneLabel::Screensaver);
    QWidget *gif = uploadPane(q, "EditGif", "编辑动图", "EditGifToolTips", "点击更换动图", "GifToolTips", kGifTips,
                              320, 240, PaneLabel::GifPreview);
    QWidget *modes = modeColumn(
        q, {{"ScreensaverMode", "屏保模式"}, {"KeystrokeMode", "按键模式"}, {"GifDisplayMode", "动图模式"}}, 120);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(bar);
    column->addWidget(keyArea);
    column->addWidget(screensaver);
    column->addWidget(gif);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addLayout(column);
    row->addWidget(modes);
    d->m_mainRow->addLayout(row);
    q->setStyleSheet(QString::fromLatin1(kViewStyle));
    q->connectModeButtons(modes, keyArea, screensaver, gif);
    connectUploadButton(q, screensaver, "EditScreensaver", int(DeviceViewServices::UploadWindow::Screensaver));
    connectUploadButton(q, gif, "EditGif", int(DeviceViewServices::UploadWindow::BootAnimation));
}

// A stored direction is only shown: 1 marks the right button, 0 the left, another value neither.
// Without a stored one, an open device is set to left and that is stored. With the device closed
// nothing happens and both buttons stay unstyled, which deviceOpened() takes as its sign to try
// again.
void DunvelViewFamily::showInitialDirection()
{
    const QVariant stored = Utilities::settingsValue(QStringLiteral("Direction"));
    if (stored.isValid()) {
        if (stored.toInt() == 1)
            d->m_rightButton->setStyleSheet(QString::fromLatin1(kSelectedDirection));
        else if (stored.toInt() == 0)
            d->m_leftButton->setStyleSheet(QString::fromLatin1(kSelectedDirection));
    } else if (d->m_controller && d->m_controller->isOpen()) {
        // The same call as a click on the left button makes.
        d->m_controller->setDirection(0, 1);
        Utilities::setSettingsValue(QStringLiteral("Direction"), 0);
        d->m_leftButton->setStyleSheet(QString::fromLatin1(kSelectedDirection));
    }
}

// Two empty style sheets mean that no direction has been shown yet. Once one button is marked,
// opening the device again changes nothing here.
void DunvelViewFamily::deviceOpened()
{
    // The window builds a view before it opens the view's device: a first use then finds the
    // device closed at assembly and is done here, so a direction is stored and shown at once.
    if (d->m_leftButton && d->m_rightButton && d->m_leftButton->styleSheet().isEmpty()
        && d->m_rightButton->styleSheet().isEmpty())
        showInitialDirection();
}

void DunvelViewFamily::onDirectionClicked(bool right)
{
    // Clicks that follow an accepted one too quickly are dropped. They don't restart the clock, so
    // repeated clicking doesn't lengthen the wait.
    if (d->m_directionClock.isValid() && d->m_directionClock.elapsed() < d->m_directionClickIntervalMs)
        return;
    if (d->m_controller && d->m_controller->isOpen()) {
        // The second argument runs opposite to the stored value: right sends 0 and stores 1, left
        // sends 1 and stores 0.
        d->m_controller->setDirection(0, right ? 0 : 1);
        (right ? d->m_rightButton : d->m_leftButton)->setStyleSheet(QString::fromLatin1(kSelectedDirection));
        (right ? d->m_leftButton : d->m_rightButton)->setStyleSheet(QString());
    }
    Utilities::setSettingsValue(QStringLiteral("Direction"), right ? 1 : 0);
    d->m_directionClock.restart();
}

// Like the Dunvel view but without a direction bar or a GIF pane: the keys and the screensaver
// pane share one column beside two mode radios.
void ObrechViewFamily::build()
{
    auto *keyArea = new QWidget(q);
    keyArea->setStyleSheet(QString::fromLatin1(kTransparent));
    // Three keys to a row here, so row 3, column 2 is key 11.
    QGridLayout *grid = d->createKeyGrid(4, 3, 16, QSize(76, 76), keyArea,
                                      [](int row, int column) { return row * 3 + column; });
    keyArea->setLayout(grid);
    // With a spacing of 16 this gives 362 x 352. The height is exactly four keys of 76 and three
    // gaps; the width is 102 more than three keys and two gaps need.
    keyArea->setFixedSize(3 * grid->spacing() + 314, 3 * grid->spacing() + 304);

    QWidget *screensaver = uploadPane(q, "EditScreensaver", "编辑屏保", "EditScreensaverToolTips", "点击更换屏保",
                                      "ScreensaverToolTipsObrech", kScreensaverTipsObrech, 320, 480,
                                      PaneLabel::ObrechScreensaver);
    // The slots panel heads the pane but stays hidden: the upload window is the way to a
    // new screensaver.
    if (const auto &slotsPanel = DeviceViewServices::instance().createScreensaverSlotsPanel) {
        // The factory may be unset or return null; the pane then simply has no slots panel.
        if (QLabel *panel = slotsPanel(screensaver, d->m_controller.data())) {
            panel->setObjectName(QStringLiteral("ScreensaverSlotsPanel"));
            // The cast relies on uploadPane() giving each pane a QVBoxLayout. Index 0 puts the
            // panel above the edit button.
            static_cast<QVBoxLayout *>(screensaver->layout())->insertWidget(0, panel);
            panel->hide();
        }
    }
    QWidget *modes = modeColumn(q, {{"ScreensaverMode", "屏保模式"}, {"KeystrokeMode", "按键模式"}}, 100);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(keyArea);
    column->addWidget(screensaver);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    // An expanding spacer of 115 on the left stands against the mode column on the right, which is
    // at least 100 wide.
    row->addSpacerItem(new QSpacerItem(115, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(column);
    row->addWidget(modes);
    d->m_mainRow->addLayout(row);
    q->setStyleSheet(QString::fromLatin1(kViewStyle));
    // There is no GIF pane in this view, hence the null last argument.
    q->connectModeButtons(modes, keyArea, screensaver, nullptr);
    // The button has the same name as in the Dunvel view, but the kind passed on opens this
    // family's own upload window.
    connectUploadButton(q, screensaver, "EditScreensaver", int(DeviceViewServices::UploadWindow::ObrechScreensaver));
}
