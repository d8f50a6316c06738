// The upgrade window: controls, layouts, both faces and the reactions of the controls.
#include "bringtoforeground.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "os/screenfit.h"
#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/customtabwidget.h"
#include "widgets/textwindow.h"
#include "widgets/widgettab1.h"

namespace {

// The layout is made without a parent, so it belongs to whichever layout or widget it is added to
// later. Spacing is zero: gaps between items come from the margins or from an explicit addSpacing
// or setSpacing by the caller.
QHBoxLayout *row(Qt::Alignment alignment, const QMargins &margins = QMargins())
{
    auto *box = new QHBoxLayout;
    box->setAlignment(alignment);
    box->setContentsMargins(margins);
    box->setSpacing(0);
    return box;
}

// The widgets must already exist when the list is built, and they stand in the row in list order,
// which Qt mirrors in a right-to-left language.
QHBoxLayout *rowWith(Qt::Alignment alignment, std::initializer_list<QWidget *> widgets, const QMargins &margins = QMargins())
{
    QHBoxLayout *box = row(alignment, margins);
    for (QWidget *widget : widgets)
        box->addWidget(widget);
    return box;
}

// The vertical counterpart of row(), with the same ownership; only here can the caller choose the
// spacing between entries.
QVBoxLayout *column(Qt::Alignment alignment, const QMargins &margins = QMargins(), int spacing = 0)
{
    auto *box = new QVBoxLayout;
    box->setAlignment(alignment);
    box->setContentsMargins(margins);
    box->setSpacing(spacing);
    return box;
}

// The size given here is a starting value. InitDefault1Layout later overrides the width of the
// three captions, once all of them exist and can be measured.
QLabel *fixedLabel(const QString &text, int width, int height)
{
    auto *label = new QLabel(text);
    label->setFixedSize(width, height);
    // From the edge away from its box: the left one, the right one when the window is mirrored.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

CustomComboBox *fixedComboBox(int width, int height)
{
    auto *box = new CustomComboBox;
    box->setFixedSize(width, height);
    return box;
}

// The width a caption needs in the widest of the languages, so the layout holds whichever
// language the box switches to.
int widestCaption(const QWidget *widget, const char *key, const QString &defaultText, int atLeast)
{
    // Measured with the font the widget has at the time of the call, so a later font change is not
    // followed and needs a new call.
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QFontMetrics metrics(widget->font());
    // Starting from the floor means the result is never below atLeast, even with an empty language
    // list. With atLeast 60, captions of 48 and 75 pixels give 75, while 48 and 52 give 60.
    int widest = atLeast;
    for (const QString &code : texts->languageCodes())
        widest = std::max(widest, metrics.horizontalAdvance(texts->getTranslation(QString::fromUtf8(key), defaultText, code)));
    return widest;
}

// Added to measured caption widths so that a text does not touch its neighbour; doubled, it
// separates the labels at the bottom of the window.
constexpr int kCaptionGap = 6;
// The rule's distance from the left column, and the narrowest the notice may become.
constexpr int kRuleIndent = 15;
// The upgrade method line under the notice uses this limit too, so both shrink together.
constexpr int kNoticeMinimumWidth = 180;
// What a combo box keeps for its drop-down arrow and frame beside its text.
constexpr int kComboArrowRoom = 28;
// Room left free on each side of the start button's caption.
constexpr int kStartCaptionMargin = 6;

// Must match the name inside the tip letter for letter: refreshLaunchNotice looks for it there to
// keep it on one line. A translation that spells it differently is shown unchanged.
const QString kUdevRuleName = QStringLiteral("70-trevix-devices.rules");
const QString kUdevRuleTipDefault = QStringLiteral(
    "If the device is not found, install the udev rule 70-trevix-devices.rules; otherwise, the upgrade will not "
    "be possible.");

// The rule's file name is one word on the screen: a line may break before or after it, not at
// its hyphens (word joiners around them; the hyphens themselves stay).
QString keepFileNameWhole(QString text, const QString &fileName)
{
    // Each hyphen gains a joiner on both sides: the 23 characters of 70-trevix-devices.rules, with
    // two hyphens, become 27. The result is for display only, since it no longer equals the real
    // file name.
    QString joined = fileName;
    joined.replace(QLatin1Char('-'), QStringLiteral("\u2060-\u2060"));
    return text.replace(fileName, joined);
}

} // namespace

// Has to run before InitDefault1Layout, which fills devicePicturePage, places connectTypeLabel
// and, through InitMainLayout, adds tabRow to the window.
void bringToForeground::InitTabWidgetLayoutAndconnectTypeLabelUI()
{
    tabRow = row(Qt::AlignTop | Qt::AlignHCenter);
    tabWidget = new CustomTabWidget;
    // Qt requires a replacement tab bar to be set before the first tab is added, so this stays
    // ahead of addTab.
    tabWidget->setTabBar(new CustomTabBar(tabWidget));
    tabWidget->setFixedSize(780, 385);
    // The top margin is taken from the window's height at this moment, so the window must have its
    // size by now. A height of 600 gives 600 - 385 - 100 = 115 above the tabs; a later resize does
    // not update it.
    tabRow->setContentsMargins(0, height() - tabWidget->height() - 100, 0, 0);
    tabRow->addWidget(tabWidget);

    // Created without a parent, because addTab below hands the page to the tab widget.
    devicePicturePage = new WidgetTab1(nullptr);
    devicePicturePage->setBackgroundRole(QPalette::Base);
    devicePicturePage->setForegroundRole(QPalette::Text);
    devicePicturePage->setAutoFillBackground(true);
    tabWidget->addTab(devicePicturePage, flashwrightText("Flash the image", QStringLiteral("Flash Image")));

    // Wide enough for the longest caption of the languages ("Language:").
    connectTypeLabel = fixedLabel(flashwrightText("ConnectType", QStringLiteral("Connect:")), 72, 27);
}

// Rebuilds the list from the controller's two flags and selects the first entry. It serves both
// the first fill and the return from a method fixed by the profile, so it must not rely on what
// the box held before.
void bringToForeground::fillWriteTypeBox()
{
    writeTypeBox->clear();
    const bool usb = m_controller.isUsbWriteTypeEnabled();
    const bool hid = m_controller.isHidWriteTypeEnabled();
    // USB is also the fallback, so the box is never empty: both flags give USB and HID, HID alone
    // gives only HID, and neither gives USB.
    if (usb || !hid)
        writeTypeBox->addItem(QStringLiteral("USB"));
    if (hid)
        writeTypeBox->addItem(QStringLiteral("HID"));
    // The popup is exactly as high as its rows, so this has to follow the last addItem.
    writeTypeBox->setPopupListHeight(writeTypeBox->count() * CustomComboBox::RowHeight);
    writeTypeBox->setCurrentIndex(0);
}

// Must precede InitDefault1Layout, which puts the box into the first row and reads its text for
// the upgrade method line.
void bringToForeground::InitcomboBoxUSBHIDCheckUI()
{
    writeTypeBox = fixedComboBox(61, 27);
    fillWriteTypeBox();
}

// Creates nearly all controls from left to right, then the bottom of the window, and ends by
// calling InitMainLayout. It needs devicePicturePage, connectTypeLabel and writeTypeBox to exist.
// Widgets are made without a parent and get one when their layout is installed on the page or the
// window.
void bringToForeground::InitDefault1Layout()
{
    // Left column: connection, language and device rows.
    auto *leftColumn = column(Qt::AlignTop, QMargins(15, 15, 0, 0), 7);
    leftColumn->addLayout(rowWith(Qt::AlignTop, {connectTypeLabel, writeTypeBox}));

    languageLabel = fixedLabel(flashwrightText("Language", QStringLiteral("Language:")), 72, 27);
    languageBox = fixedComboBox(100, 27);
    InitLanguageComboBoxUI();
    leftColumn->addLayout(rowWith(Qt::AlignTop, {languageLabel, languageBox}));

    deviceLabel = fixedLabel(flashwrightText("Device", QStringLiteral("Device:")), 72, 27);
    // 160 is the lower limit for the width computed next: a longest text of 150 pixels gives 150 +
    // 28 = 178, while one of 120 is raised to 132 and gives 132 + 28 = 160.
    deviceSelector = fixedComboBox(160, 27);
    // Wide enough for "No device found" in every language, beside the drop-down arrow.
    deviceSelector->setFixedWidth(
        widestCaption(deviceSelector, "No device", QStringLiteral("No device found"), 160 - kComboArrowRoom) + kComboArrowRoom);
    // The opened list may be wider than the closed box, which leaves more room for long entries.
    deviceSelector->view()->setMinimumWidth(220);
    // This entry carries no item data. It is added before currentIndexChanged is connected below,
    // so the selection it causes does not reach the controller.
    deviceSelector->addItem(flashwrightText("No device", QStringLiteral("No device found")));
    deviceSelector->setEnabled(false);
    // The three captions share one column as wide as the longest of them in any language.
    const int captionWidth = std::max({widestCaption(connectTypeLabel, "ConnectType", QStringLiteral("Connect:"), 60),
                                       widestCaption(languageLabel, "Language", QStringLiteral("Language:"), 60),
                                       widestCaption(deviceLabel, "Device", QStringLiteral("Device:"), 60)})
                             + kCaptionGap;
    // Replaces the width of 72 that each label got at creation, so the boxes beside them start at
    // the same position.
    for (QLabel *caption : {connectTypeLabel, languageLabel, deviceLabel})
        caption->setFixedWidth(captionWidth);
    connect(deviceSelector, &QComboBox::currentIndexChanged, this, &bringToForeground::onDeviceSelectionChanged);
    devicePicturePage->setDeviceSelector(deviceSelector);
    leftColumn->addLayout(rowWith(Qt::AlignTop, {deviceLabel, deviceSelector}));

    // Rule column.
    ruleColumn = new QVBoxLayout;
    // This row must stay the first entry of ruleColumn and must be a layout: applyReducedFace
    // fetches it with itemAt(0)->layout() to change its left margin.
    auto *ruleRow = row(Qt::AlignTop, QMargins(kRuleIndent, 50, 0, 0));
    auto *verticalRule = new QFrame;
    verticalRule->setFrameShape(QFrame::VLine);
    verticalRule->setFrameShadow(QFrame::Plain);
    verticalRule->setLineWidth(1);
    verticalRule->setFixedHeight(256);
    verticalRule->setStyleSheet(QStringLiteral("color: rgb(179,179,179);"));
    ruleRow->addWidget(verticalRule);
    ruleColumn->setContentsMargins(0, 0, 0, 0);
    ruleColumn->addLayout(ruleRow);

    // Notice column.
    // It takes the room the other columns leave in the language shown, up to 280, and wraps.
    auto *noticeColumn = column(Qt::AlignVCenter);
    // The text depends on the launch mode and the current selection, so it is only right for this
    // moment; in launch mode refreshLaunchNotice rewrites it.
    noticeLabel = new QLabel(noticeText());
    noticeLabel->setWordWrap(true);
    noticeLabel->setMinimumWidth(kNoticeMinimumWidth);
    noticeLabel->setMaximumWidth(280);
    noticeLabel->setFixedHeight(110);
    // Expanding lets the label grow from its minimum of 180 to its maximum of 280, while the
    // height stays fixed however the text wraps.
    noticeLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *noticeRow = row(Qt::Alignment());
    noticeRow->addWidget(noticeLabel);
    noticeColumn->addLayout(noticeRow);
    upgradeMethodLabel = new QLabel(flashwrightText("UpgradeMethod", QStringLiteral("    Upgrade method:")));
    upgradeMethodLabel->setWordWrap(true);
    upgradeMethodLabel->setMinimumWidth(kNoticeMinimumWidth);
    upgradeMethodLabel->setMaximumWidth(280);
    upgradeMethodLabel->setFixedHeight(50);
    upgradeMethodLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    noticeColumn->addWidget(upgradeMethodLabel);
    // The caption names the method the connection box holds, unless the device's profile
    // chose it (refreshUpgradeMethodUi writes that one).
    const auto showChosenMethod = [this] {
        // A property that was never set reads as false, so until refreshUpgradeMethodUi takes over
        // the box, the method counts as chosen by the user.
        if (!writeTypeBox->property("profileManagedMethod").toBool())
            upgradeMethodLabel->setText(flashwrightText("UpgradeMethod", QStringLiteral("    Upgrade method:")) + QLatin1Char(' ')
                                        + writeTypeBox->currentText());
    };
    connect(writeTypeBox, &QComboBox::currentTextChanged, this, showChosenMethod);
    // The box was filled before the connection existed, so no signal has written the caption yet;
    // this first call does it.
    showChosenMethod();

    // Partition column.
    // The fixed columns to the left leave the partition column less room than a left margin
    // of 170 needs for the check box caption, which would be cut off: 20 keeps it whole in every language.
    const int partitionIndent = 20;
    auto *partitionColumn = column(Qt::AlignTop);
    partitionCheckBox = new QCheckBox(flashwrightText("Select partition and flash", QStringLiteral("Flash selected partitions")));
    auto *partitionRow = row(Qt::AlignTop, QMargins(partitionIndent, 20, 0, 0));
    partitionRow->addWidget(partitionCheckBox);
    partitionColumn->addLayout(partitionRow);
    partitionColumn->addSpacing(7);
    // Kept as a member, unlike the vertical rule, because applyReducedFace hides it together with
    // the check box above it.
    partitionRule = new QFrame;
    partitionRule->setFrameShape(QFrame::HLine);
    partitionRule->setFrameShadow(QFrame::Sunken);
    partitionRule->setFixedWidth(160);
    auto *horizontalRuleRow = row(Qt::AlignRight, QMargins(0, 0, 20, 0));
    horizontalRuleRow->addStretch();
    horizontalRuleRow->addWidget(partitionRule);
    partitionColumn->addLayout(horizontalRuleRow);
    // Pointers to the members let one loop create and store all five boxes. This list, the names
    // below and the loop's limit of 5 must stay in step; their order is also the order on the
    // screen.
    QCheckBox **partitions[] = {&splBox, &envBox, &osBox, &rodataBox, &dataBox};
    const char *names[] = {"spl", "env", "os", "rodata", "data"};
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(names[i]));
        // The boxes start ticked, locked and hidden. The handler below changes only whether they
        // are visible, not their ticks or whether they can be used.
        box->setChecked(true);
        box->setEnabled(false);
        box->setVisible(false);
        *partitions[i] = box;
        auto *boxRow = row(Qt::AlignTop, QMargins(partitionIndent, 5, 0, 0));
        boxRow->addWidget(box);
        partitionColumn->addLayout(boxRow);
    }
    connect(partitionCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        const bool show = state == Qt::Checked;
        for (QCheckBox *box : {splBox, envBox, osBox, rodataBox, dataBox})
            box->setVisible(show);
        qDebug() << (show ? "Checkbox is checked." : "Checkbox is unchecked.");
    });

    auto *topRow = row(Qt::AlignTop);
    topRow->addLayout(leftColumn);
    topRow->addLayout(ruleColumn);
    topRow->addLayout(noticeColumn);
    topRow->addLayout(partitionColumn);

    deviceStatusLabel = new QLabel(flashwrightText("Device not detected", QStringLiteral("No device found")));
    // The label must exist by now, because setDeviceStatusColor returns without effect when it is
    // null.
    setDeviceStatusColor(Qt::blue);
    auto *statusRow = row(Qt::AlignRight, QMargins(0, 0, 15, 0));
    statusRow->addWidget(deviceStatusLabel);

    restartCheckBox = new QCheckBox(
        flashwrightText("Restart the device after a successful flash", QStringLiteral("Restart after flash")));
    // The default tick is what refreshUpgradeMethodUi remembers when an HID OTA profile is
    // selected before the user has changed it. An explicitly hidden widget stays hidden when the
    // page is shown.
    restartCheckBox->setChecked(true);
    restartCheckBox->setVisible(false);
    auto *restartRow = row(Qt::AlignLeft | Qt::AlignBottom, QMargins(15, 0, 0, 15));
    restartRow->addWidget(restartCheckBox);

    iapCheckBox = new QCheckBox(flashwrightText("IAPSet", QStringLiteral("IAP upgrade")));
    // The tick only opens and closes the IAP dialog, through onIAPStateChanged; unticking it in
    // refreshUpgradeMethodUi takes the same path.
    connect(iapCheckBox, &QCheckBox::stateChanged, this, &bringToForeground::onIAPStateChanged);
    auto *iapRow = row(Qt::AlignLeft | Qt::AlignBottom, QMargins(15, 0, 0, 15));
    iapRow->addWidget(iapCheckBox);

    auto *page = column(Qt::Alignment());
    page->addLayout(topRow);
    page->addLayout(statusRow);
    page->addLayout(restartRow);
    page->addLayout(iapRow);
    // From here the page owns the nested layouts, and the widgets in them become its children. Qt
    // keeps the first layout of a widget, so the page must not have one already.
    devicePicturePage->setLayout(page);

    // Bottom of the window.
    modelLabel = new QLabel(flashwrightText("Device Model", QStringLiteral("Model: ")));
    modelLabel->setFixedWidth(150);
    serverVersionLabel = new QLabel(flashwrightText("Server Firmware Version", QStringLiteral("Server firmware: ")));
    // Wide enough for its caption in every language, with a gap before the status.
    serverVersionLabel->setFixedWidth(
        widestCaption(serverVersionLabel, "Server Firmware Version", QStringLiteral("Server firmware: "), 200 - kCaptionGap) + kCaptionGap);
    statusTitle = new QLabel;
    onSetStateTitle(flashwrightText("Status.Ready", QStringLiteral("Ready")));
    logCheckBox = new QCheckBox(flashwrightText("Log", QStringLiteral("Log")));

    startButton = new QPushButton;
    startButton->setContentsMargins(0, 0, 0, 0);
    // The size has to be fixed before ApplyStartButtonStyle runs, since it measures the caption
    // against the button's width.
    startButton->setFixedSize(115, 55);
    ApplyStartButtonStyle();

    imagePathField = new QLineEdit;
    imagePathField->setFixedSize(585, 27);
    // Hidden along with its chooser button below; hidden widgets take no room in the image row.
    imagePathField->setVisible(false);
    imageChooserButton = new QPushButton;
    imageChooserButton->setFixedSize(30, 27);
    imageChooserButton->setStyleSheet(QStringLiteral(
        "QPushButton {    border-image: url(:/images/ChoseFile.png); /* normal */}QPushButton:hover {    border-image: "
        "url(:/images/IsChoseFile.png); /* hovered */}QPushButton:pressed {    border-image: "
        "url(:/images/ChoseFileClick.png); /* pressed */}"));
    imageChooserButton->setVisible(false);

    progressBar = new QProgressBar;
    // Left to right in every language: mirrored, Qt's own style draws the percentage only over
    // the filled part, so a right-to-left bar would show no "0%" (nor most of "37%").
    progressBar->setLayoutDirection(Qt::LeftToRight);
    progressBar->setFixedWidth(780);
    // With this range the value set on the bar is directly the percentage.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);

    // Comes last because it places every control created above, and a null widget cannot be added
    // to a layout.
    InitMainLayout();
}

// Stacks three rows in the window: the tabs, the progress bar, and a bottom row with the image
// path and information on the left and the start button on the right. It must run only once, as it
// installs the window's own layout.
void bringToForeground::InitMainLayout()
{
    auto *progressRow = row(Qt::AlignCenter, QMargins(0, 0, 0, 8));
    progressRow->addWidget(progressBar);

    auto *imageRow = row(Qt::AlignLeft, QMargins(10, 0, 0, 0));
    imageRow->addWidget(imagePathField);
    imageRow->addSpacing(5);
    imageRow->addWidget(imageChooserButton);

    auto *labels = row(Qt::AlignBottom, QMargins(10, 0, 0, 15));
    // Apart and each from its left edge, also in a right-to-left language, where the texts
    // would otherwise meet at the boundary of two labels.
    labels->setSpacing(2 * kCaptionGap);
    // AlignAbsolute stops Qt from turning AlignLeft into the right edge when the window is
    // mirrored.
    for (QLabel *label : {modelLabel, serverVersionLabel, statusTitle})
        label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    labels->addWidget(modelLabel);
    labels->addWidget(serverVersionLabel);
    labels->addWidget(statusTitle);
    auto *logRow = row(Qt::AlignRight | Qt::AlignBottom, QMargins(0, 0, 10, 15));
    logRow->addWidget(logCheckBox);
    auto *information = row(Qt::Alignment());
    information->addLayout(labels);
    // The stretch takes the free width and so pushes the log check box to the far end of the row.
    information->addStretch();
    information->addLayout(logRow);

    auto *leftPart = column(Qt::Alignment());
    leftPart->addLayout(imageRow);
    leftPart->addLayout(information);
    auto *startRow = row(Qt::AlignRight, QMargins(0, 0, 10, 10));
    startRow->addWidget(startButton);
    auto *bottomRow = row(Qt::Alignment());
    bottomRow->addLayout(leftPart);
    bottomRow->addLayout(startRow);

    // Passing the window installs this as its layout, which makes the controls outside the tab
    // page children of the window.
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addLayout(tabRow);
    content->addLayout(progressRow);
    content->addLayout(bottomRow);
}

// Sets caption, font size and pictures together from the current language, so it can be called
// again after a language change. Calling it before the button exists does nothing.
void bringToForeground::ApplyStartButtonStyle()
{
    if (!startButton)
        return;
    // The pictures are the button's face only; its caption is the language table's text,
    // as large as fits on the button. Without a device to upgrade the button is grey.
    const QString caption = flashwrightText("UpgradeButton", QStringLiteral("Upgrade"));
    startButton->setText(caption);
    // A copy used for measuring only. It is bold because the style sheet draws bold text, which is
    // wider than normal text.
    QFont font = startButton->font();
    font.setBold(true);
    int pixelSize = 18;
    // Tries 18 down to 11 pixels against 115 - 2 * 6 = 103 pixels of room and stops at the first
    // size that fits. If none does, the loop ends with 10, which is used without being measured.
    for (; pixelSize > 10; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetrics(font).horizontalAdvance(caption) <= startButton->width() - 2 * kStartCaptionMargin)
            break;
    }
    // The size found has to go into the style sheet, because the measuring font is not set on the
    // button.
    const QString text = QStringLiteral("color: white; font-weight: bold; font-size: %1px;").arg(pixelSize);
    // Appended to either sheet below. The background shorthand also clears the picture, so a
    // disabled button is plain grey.
    const QString disabled = QStringLiteral("QPushButton:disabled { background: rgb(180, 180, 180); border-radius: 8px; }");
    const QString current = LanguageUtilities::instance()->languageString();
    // The language selects only the set of pictures; in both branches the caption is the button's
    // own text.
    if (current == QLatin1String("zh_CN") || current == QLatin1String("zh_HK")) {
        startButton->setStyleSheet(QStringLiteral(
            "QPushButton {    border: none;    background-image: url(:/images/Button.png); %1}QPushButton:hover {    "
            "background-image: url(:/images/IsButton.png);}QPushButton:pressed {    background-image: "
            "url(:/images/ClickButton.png);}").arg(text) + disabled);
    } else {
        startButton->setStyleSheet(QStringLiteral(
            "QPushButton {    border: none;    background-image: url(:/images/ENButton.png); %1}QPushButton:hover {    "
            "background-image: url(:/images/ENIsButton.png);}QPushButton:pressed {    background-image: "
            "url(:/images/ENClickButton.png);}").arg(text) + disabled);
    }
}

// Brings the controls in line with the selected profile and boot loader, and may be called
// repeatedly. Dynamic properties on the widgets record what the last call did, so the user's own
// choices are saved once on entering a fixed method and restored once on leaving it.
void bringToForeground::refreshUpgradeMethodUi()
{
    if (!writeTypeBox)
        return;
    const int method = m_controller.selection().selectedProfile.method;
    const bool hidOta = method == VPID::HidOta;
    const bool managed = writeTypeBox->property("profileManagedMethod").toBool();
    const QString methodCaption = flashwrightText("UpgradeMethod", QStringLiteral("    Upgrade method:"));

    // A boot loader is burnt over its own connection, whatever the box held: the box and the
    // caption show that one (HID for 33c3:8899, USB for 33c3:6677).
    const int bootloaderState = m_controller.selection().selectedBootloaderState;
    // HID OTA and IAP profiles take precedence over the boot loader. States 0 and 1 count as a
    // boot loader, shown as HID and USB; other values leave the box alone. An IAP profile with
    // state 1 therefore shows IAP.
    const bool bootloader = !hidOta && method != VPID::Iap && (bootloaderState == 0 || bootloaderState == 1);
    if (method == VPID::Iap || hidOta || bootloader) {
        const QString transport = hidOta                  ? QStringLiteral("HID OTA")
                                  : method == VPID::Iap   ? QStringLiteral("IAP")
                                  : bootloaderState == 1 ? QStringLiteral("USB")
                                                          : QStringLiteral("HID");
        // Saved only on entering, and before the box is cleared. A second call would otherwise
        // store the fixed text, such as IAP, as the user's choice.
        if (!managed)
            savedWriteTypeText = writeTypeBox->currentText();
        // On first entry the property is still false, so clearing and refilling the box also
        // triggers the caption handler; the text set at the end of this branch is the one that
        // remains.
        writeTypeBox->clear();
        writeTypeBox->addItem(transport);
        writeTypeBox->setPopupListHeight(CustomComboBox::RowHeight);
        // HID OTA is longer than the other entries and needs the wider box; the branch below sets
        // the width back to 61.
        writeTypeBox->setFixedSize(hidOta ? 100 : 61, 27);
        writeTypeBox->setEnabled(false);
        writeTypeBox->setProperty("profileManagedMethod", true);
        writeTypeBox->setToolTip(bootloader ? flashwrightText("Connection is defined by the boot loader.",
                                                              QStringLiteral("The boot loader is upgraded over its own connection."))
                                            : flashwrightText("Upgrade method is defined by the device profile.",
                                                              QStringLiteral("Upgrade method is defined by the device profile.")));
        if (upgradeMethodLabel)
            upgradeMethodLabel->setText(methodCaption + QLatin1Char(' ') + transport);
    } else if (managed) {
        // The list is rebuilt first, as the flags may have changed in the meantime. If the saved
        // entry is no longer offered, findText gives -1 and the first entry stays: a saved HID
        // becomes USB when only USB is enabled.
        fillWriteTypeBox();
        const int saved = writeTypeBox->findText(savedWriteTypeText, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (saved >= 0)
            writeTypeBox->setCurrentIndex(saved);
        writeTypeBox->setFixedSize(61, 27);
        writeTypeBox->setEnabled(true);
        writeTypeBox->setToolTip(QString());
        // Reset only after the box is refilled, which keeps the caption handler quiet during the
        // change; the caption is therefore written by hand just below.
        writeTypeBox->setProperty("profileManagedMethod", false);
        if (upgradeMethodLabel)
            upgradeMethodLabel->setText(methodCaption + QLatin1Char(' ') + writeTypeBox->currentText());
    }

    if (iapCheckBox) {
        // Unticking emits stateChanged only if the box was ticked, and that hides the dialog
        // through onIAPStateChanged. The direct hide below also covers a dialog that is open while
        // the box is unticked.
        iapCheckBox->setEnabled(!hidOta);
        if (hidOta)
            iapCheckBox->setChecked(false);
    }
    if (hidOta && iapDialog)
        iapDialog->hide();
    if (partitionCheckBox) {
        partitionCheckBox->setEnabled(!hidOta);
        partitionCheckBox->setToolTip(hidOta ? flashwrightText("HID OTA writes the complete BIN image.",
                                                               QStringLiteral("HID OTA writes the complete BIN image."))
                                             : QString());
    }
    if (restartCheckBox) {
        // Tells whether the previous call was for HID OTA; unset reads as false.
        const bool requiresReset = restartCheckBox->property("otaRequiresReset").toBool();
        // Only the change of state acts. An unticked box is remembered and ticked on entering HID
        // OTA, left alone by further calls, and unticked again on leaving.
        if (hidOta && !requiresReset) {
            restartCheckBox->setProperty("previousResetChecked", restartCheckBox->isChecked());
            restartCheckBox->setChecked(true);
        } else if (!hidOta && requiresReset) {
            restartCheckBox->setChecked(restartCheckBox->property("previousResetChecked").toBool());
        }
        // Must follow both branches above, which compare the old value with the new one.
        restartCheckBox->setProperty("otaRequiresReset", hidOta);
        restartCheckBox->setEnabled(!hidOta);
        restartCheckBox->setToolTip(hidOta ? flashwrightText("HID OTA resets after successful CRC verification.",
                                                             QStringLiteral("HID OTA resets after successful CRC verification."))
                                           : QString());
    }
}

// Builds the text anew on each call from the launch mode and the controller's selection, without
// touching a label.
QString bringToForeground::noticeText() const
{
    // Started by the app for a device: "being upgraded" only once the device is there.
    const DeviceSelection &selection = m_controller.selection();
    // A boot loader counts as a device here, even while the list of detected devices is empty.
    // This case must be tested before the general launch text, which would otherwise cover it.
    if (isLaunchMode() && selection.detectedDevices.isEmpty() && !selection.bootloaderFound)
        return flashwrightText("WaitingForDevice",
                               QStringLiteral("Looking for the device to upgrade. Make sure it is connected."));
    if (isLaunchMode())
        return flashwrightText("MustKnow_arouse", QStringLiteral("The device firmware is being upgraded. Do not unplug the device until the upgrade is complete."));
    return flashwrightText("MustKnow",
                           QStringLiteral("Notice:\n1. Do not unplug the device or close this program while it upgrades.\n2. The device restarts by itself afterwards."));
}

// Reduces the window to the notice, the device status, the bottom labels and the progress bar. The
// controls are hidden, not deleted, so code that reads or sets them keeps working.
// InitDefault1Layout must have run, since the pointers are used unchecked.
void bringToForeground::applyReducedFace()
{
    for (QWidget *control : std::initializer_list<QWidget *>{iapCheckBox, restartCheckBox, connectTypeLabel, writeTypeBox,
                                                             languageLabel, languageBox, deviceLabel, deviceSelector,
                                                             partitionCheckBox, partitionRule, logCheckBox, startButton})
        control->setVisible(false);
    if (QWidget *tabButton = tabWidget->tabBar())
        tabButton->setVisible(false);
    // The left margin grows from 15 to 200, moving the rule and the notice towards the middle now
    // that the left column is empty.
    if (!ruleColumn->isEmpty())
        ruleColumn->itemAt(0)->layout()->setContentsMargins(200, 50, 0, 0);
    // Overrides the earlier width limits of 180 to 280 and the height of 110, because the launch
    // notice also carries the udev tip.
    noticeLabel->setFixedSize(480, 250);
    refreshLaunchNotice();
}

// Outside launch mode this does nothing. The whole text is composed anew, so repeated calls do not
// add the tip twice, and the notice follows a device that has appeared since.
void bringToForeground::refreshLaunchNotice()
{
    // One paragraph: the udev tip follows the notice on its line, wrapped with it.
    if (noticeLabel && isLaunchMode())
        noticeLabel->setText(noticeText() + QLatin1Char(' ')
                             + keepFileNameWhole(flashwrightText("UdevRuleTip", kUdevRuleTipDefault), kUdevRuleName));
}

// Runs after InitDefault1Layout, because the log window is given the log check box.
void bringToForeground::InitCheckConnectTimer_textWindow_globalPos()
{
    // The device check's timer belongs to the controller, which starts it.
    windowPosition = mapToGlobal(QPoint(0, 0));
    qDebug() << "Window position on screen:" << windowPosition;
    // Without a parent the log window is a top-level window of its own, which can stand outside
    // this one.
    logWindow = new TextWindow(nullptr);
    logWindow->setLogCheckBox(logCheckBox);
    // Only a provisional place below the window; showLogWindow computes the real one.
    logWindow->move(windowPosition.x(), windowPosition.y() + height());
    logWindow->hide();
}

// Works out size and position on each call, so the log window follows a main window that was moved
// to another place or screen.
void bringToForeground::showLogWindow()
{
    // At construction the window had no place on the screen yet: the log window goes below
    // where the window is when it is asked for.
    QScreen *screen = window()->screen();
    // A valid logWindowScreenArea takes precedence over the screen the window is on. With neither,
    // the log window keeps its present size and position.
    const QRect available = logWindowScreenArea.isValid() ? logWindowScreenArea
                                                          : (screen ? screen->availableGeometry() : QRect());
    if (available.isValid()) {
        // Beside the window, never over its controls; shorter where the screen leaves less room.
        const QMargins frame = ScreenFit::frameMargins(logWindow);
        // The placement is computed with frames included, so the frame is added to the size limits
        // and taken off the result. Margins of 8, 8, 31 and 8 (left, right, top, bottom) make
        // extra 16 by 39, and an outer size of 796 by 339 leaves 780 by 300 for the content.
        const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QRect outer = TextWindow::placementBeside(window()->frameGeometry(), logWindow->maximumSize() + extra,
                                                        logWindow->minimumSize() + extra, available);
        // Qt's resize counts the content without the frame, while move places the frame's corner;
        // that is why only the size is reduced.
        logWindow->resize(outer.size() - extra);
        logWindow->move(outer.topLeft());
    }
    logWindow->show();
    // Done after show(), since Qt can report a real frame only for a window that has been shown.
    ScreenFit::keepInside(logWindow);
}

// Only makes the connection; the work happens in chooseLocalImage. A second call would connect
// twice, and each click would then open the dialog twice.
void bringToForeground::ImgChoseFileBtnClick()
{
    connect(imageChooserButton, &QPushButton::clicked, this, &bringToForeground::chooseLocalImage, Qt::DirectConnection);
}

// Lets the user pick an image and passes its path to the controller. The start folder is the last
// one used, then Documents, then the home folder, which also replaces a remembered folder that no
// longer exists.
void bringToForeground::chooseLocalImage()
{
    QString start = m_controller.loadLastDir();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Not every home has a Documents folder.
    if (start.isEmpty() || !QDir(start).exists())
        start = QDir::homePath();
    const int method = m_controller.selection().selectedProfile.method;
    // The dialog preselects the first filter, so IAP and HID OTA profiles start with BIN files and
    // the others with IMG files; all filters stay available.
    const bool binFirst = method == VPID::Iap || method == VPID::HidOta;
    QFileDialog dialog(this, QStringLiteral("Chose UpDate File."), start,
                       binFirst ? QStringLiteral("BIN files (*.bin);;IMG files (*.img);;All files (*.*)")
                                : QStringLiteral("IMG files (*.img);;BIN files (*.bin);;All files (*.*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The check for an empty list makes the first() call further down valid.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!accepted) {
        // Cancelling also remembers the folder the user had browsed to, so the next dialog opens
        // there.
        m_controller.saveLastDir(dialog.directory().absolutePath());
        qDebug() << "No file chosen";
        return;
    }
    // The chosen file's folder, also when a full path to another folder was typed.
    const QString chosen = dialog.selectedFiles().first();
    // Saved before the image is handed over, so the folder is remembered whatever the controller
    // makes of the file.
    m_controller.saveLastDir(QFileInfo(chosen).absolutePath());
    qDebug() << "File chosen:" << chosen;
    m_controller.takeFirmwareImagePath(chosen);
}

void bringToForeground::onIAPStateChanged(int state)
{
    // The check box can change before a dialog exists; the tick is then kept without further
    // effect.
    if (!iapDialog)
        return;
    iapDialog->setVisible(state == Qt::Checked);
}

void bringToForeground::onDeviceSelectionChanged(int index)
{
    // Qt reports -1 when the box is emptied, which is not a choice by the user and must not change
    // the selection.
    if (index < 0)
        return;
    // The device is identified by the item's data, not its visible text, so entries must be added
    // with their data. The "No device found" entry has none and passes an empty string.
    m_controller.selectDevice(deviceSelector->itemData(index).toString());
}

// Red, blue and dark green each have a light and a dark shade that stay readable on the page's
// background; other colours are used as they are. The style sheet fixes the shade, so it must be
// chosen again when the palette changes.
void bringToForeground::setDeviceStatusColor(Qt::GlobalColor color)
{
    if (!deviceStatusLabel)
        return;
    // Lightness runs from 0 to 255 and 128 splits it: a white base of 255 takes the darker shades,
    // a base of 40 the lighter ones.
    const bool dark = QApplication::palette().color(QPalette::Base).lightness() < 128;
    QString name;
    switch (color) {
    case Qt::red:
        name = dark ? QStringLiteral("#ff8a80") : QStringLiteral("#b42318");
        break;
    case Qt::blue:
        name = dark ? QStringLiteral("#80baff") : QStringLiteral("#175eb5");
        break;
    case Qt::darkGreen:
        name = dark ? QStringLiteral("#78df91") : QStringLiteral("#167339");
        break;
    default:
        name = QColor(color).name();
        break;
    }
    deviceStatusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(name));
}

void bringToForeground::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Palette changes can arrive while the window is still being built, before the label exists.
    // The controller keeps the plain colour, from which the matching shade is picked again.
    if (event->type() == QEvent::PaletteChange && deviceStatusLabel)
        setDeviceStatusColor(m_controller.deviceStatusColor());
}

// Drops the message without a trace when the controller is hidden, so callers cannot assume that
// the user has seen it. showWarningBox shows it in either case.
void bringToForeground::showWarningDialog(const QString &text, QWidget *parent)
{
    if (!m_controller.isHidden())
        showWarningBox(text, parent);
}

void bringToForeground::showWarningBox(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, flashwrightText("Warning", QStringLiteral("Warning")), text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Blocks the caller until the box is closed, but runs an event loop meanwhile: timers and
    // signals still arrive, and state may have changed when it returns.
    box.exec();
}
