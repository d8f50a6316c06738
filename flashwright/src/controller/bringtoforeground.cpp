#include "bringtoforeground.h"

#include "iap/iapupdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/textwindow.h"
#include "widgets/widgettab1.h"

static void initFlashwrightImageResources()
{
    Q_INIT_RESOURCE(flashwrightimages);
}

bringToForeground::bringToForeground(QWidget *parent, FlashwrightController &controller)
    : QWidget(parent)
    , m_controller(controller)
{
    initFlashwrightImageResources();
    // Log lines cross threads with their window pointer.
    qRegisterMetaType<TextWindow *>("TextWindow*");

    setMinimumSize(800, 490);
    setMaximumSize(800, 490);

    InitTabWidgetLayoutAndconnectTypeLabelUI();
    InitcomboBoxUSBHIDCheckUI();
    InitDefault1Layout();
    InitCheckConnectTimer_textWindow_globalPos();
    imagePathField->setText(m_controller.firmwareImagePath());
    ImgChoseFileBtnClick();

    // In local-image mode the path the field shows is the one burnt: a typed path is taken
    // (and checked) when the user presses Return or Upgrade.
    connect(startButton, &QPushButton::clicked, this, [this] {
        if (!m_controller.isLocalImageMode() || m_controller.takeFirmwareImagePath(imagePathField->text()))
            m_controller.onStartClicked();
    }, Qt::DirectConnection);
    connect(imagePathField, &QLineEdit::returnPressed, this,
            [this] { m_controller.takeFirmwareImagePath(imagePathField->text()); });
    connect(logCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked) {
            qDebug() << "Checkbox is checked.";
            showLogWindow();
        } else {
            qDebug() << "Checkbox is unchecked.";
            logWindow->hide();
        }
    }, Qt::DirectConnection);

    createIapDialog();
    connectController();

    if (isLaunchMode())
        applyReducedFace();
    applyLayoutDirection();
}

bringToForeground::~bringToForeground()
{
    delete logWindow;
    m_controller.setIapRunAvailable(false);
}

void bringToForeground::connectController()
{
    FlashwrightController *c = &m_controller;
    connect(c, &FlashwrightController::sigLogEntry, this, [this](const QString &text) {
        if (logWindow)
            logWindow->showEntry(text);
    });
    connect(c, &FlashwrightController::sigSetStateTitle, this, &bringToForeground::onSetStateTitle);
    connect(c, &FlashwrightController::sigSetPVIDState, this, &bringToForeground::onSetPVIDState);
    connect(c, &FlashwrightController::sigProgressChanged, this, &bringToForeground::onSetprogressBarValue);
    connect(c, &FlashwrightController::sigStartEnabledChanged, startButton, &QPushButton::setEnabled);
    connect(c, &FlashwrightController::sigDeviceCheckChanged, this, &bringToForeground::showDeviceCheck);
    connect(c, &FlashwrightController::sigDetectedDevicesChanged, this, &bringToForeground::showDetectedDevices);
    connect(c, &FlashwrightController::sigSelectionChanged, this, &bringToForeground::refreshUpgradeMethodUi);
    connect(c, &FlashwrightController::sigDeviceStatusChanged, this, &bringToForeground::showDeviceStatus);
    connect(c, &FlashwrightController::sigDeviceStatusColorChanged, this, &bringToForeground::setDeviceStatusColor);
    connect(c, &FlashwrightController::sigDeviceModelChanged, this, [this](const QString &model) {
        modelLabel->setText(flashwrightText("Device Model", QStringLiteral("Model: ")) + model);
    });
    connect(c, &FlashwrightController::sigUpgradeReadyChanged, this, &bringToForeground::showUpgradeReady);
    connect(c, &FlashwrightController::sigDevicesScanned, this, &bringToForeground::refreshLaunchNotice);
    connect(c, &FlashwrightController::sigLocalImageModeChanged, this, &bringToForeground::showLocalImageMode);
    connect(c, &FlashwrightController::sigFirmwareImagePathChanged, imagePathField, &QLineEdit::setText);
    connect(c, &FlashwrightController::sigWarning, this, [this](const QString &text) { showWarningDialog(text, this); });
    connect(c, &FlashwrightController::sigLanguageChanged, this, &bringToForeground::RefreshLanguageUI);
    connect(devicePicturePage, &WidgetTab1::sigLocalImageModeRequested, c, &FlashwrightController::enableLocalImageMode);
    // The choice the status lines and the run read.
    connect(writeTypeBox, &QComboBox::currentTextChanged, c, &FlashwrightController::setWriteTypeText);
    m_controller.setWriteTypeText(writeTypeBox->currentText());
}

void bringToForeground::createIapDialog()
{
    auto *dialog = new IAPUpDate(-1, -1, QString(), parentWidget() ? parentWidget() : this, this, logWindow,
                                 m_controller.deviceAccess());
    dialog->hide();
    FlashwrightController *c = &m_controller;
    IAPUpDate::MainWindowHooks hooks;
    hooks.setProgress = [c](int value) { c->onSetprogressBarValue(value); };
    hooks.setStateTitle = [c](const QString &title) { c->setStateTitle(title); };
    hooks.reportTerminalBurnStart = [c] { c->reportTerminalBurnStart(); };
    hooks.startCheckConnectTimer = [c] { c->StartCheckConnectTimer(); };
    hooks.translate = [](const QString &english, const QString &chinese) {
        return LanguageUtilities::instance()->getTranslation(english, chinese);
    };
    hooks.hiddenMode = m_controller.isHidden();
    dialog->setMainWindowHooks(hooks);
    connect(dialog, &IAPUpDate::iapFinished, c, &FlashwrightController::onIapFinished);
    connect(c, &FlashwrightController::sigIapDeviceChanged, dialog, [dialog](int vendorId, int productId) {
        dialog->productId = productId;
        dialog->vendorId = vendorId;
    });
    connect(c, &FlashwrightController::sigIapDevicePrepared, dialog, &IAPUpDate::DefaultUsbProfileChose);
    connect(c, &FlashwrightController::sigIapStartRequested, dialog, &IAPUpDate::sigStartClicked);
    iapDialog = dialog;
    m_controller.setIapRunAvailable(dialog->startButton() != nullptr);
}

void bringToForeground::onSetprogressBarValue(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    if (progressBar)
        progressBar->setValue(clamped);
    if (devicePicturePage)
        devicePicturePage->onSetPicJD(clamped);
}

void bringToForeground::onSetStateTitle(const QString &title)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString key = texts->translationKeyForText(title);
    const QString shown = key.isEmpty() ? title : texts->getTranslation(key, title);
    if (!statusTitle)
        return;
    statusTitle->setProperty("statusTranslationKey", key);
    statusTitle->setText(flashwrightText("Current Status", QStringLiteral("Status: ")) + shown);
}

void bringToForeground::onSetPVIDState(const QString &text)
{
    if (upgradeMethodLabel)
        upgradeMethodLabel->setText(text);
    qDebug() << "Text set: " << text;
}

void bringToForeground::AppendLog(TextWindow *window, const QString &text)
{
    // There is one log window: the controller writes the file copy and the window shows it.
    if (window && window != logWindow)
        window->showEntry(text);
    m_controller.AppendLog(text);
}

void bringToForeground::showDeviceCheck(bool running)
{
    if (deviceSelector)
        deviceSelector->setEnabled(running && !m_controller.selection().detectedDevices.isEmpty());
}

void bringToForeground::showUpgradeReady(bool ready)
{
    startButton->setEnabled(ready);
    // Hovering the grey button says what it waits for.
    startButton->setToolTip(ready ? QString()
                                  : flashwrightText("NoDeviceToUpgrade",
                                                    QStringLiteral("No device to upgrade was found. Connect the device and try again.")));
}

void bringToForeground::showDetectedDevices()
{
    const DeviceSelection &selection = m_controller.selection();
    const QList<DetectedDevice> &devices = selection.detectedDevices;
    {
        // The refill is no choice of the user's.
        const QSignalBlocker blocker(deviceSelector);
        deviceSelector->clear();
        if (!devices.isEmpty()) {
            int chosen = 0;
            for (int i = 0; i < devices.size(); ++i) {
                const DetectedDevice &device = devices.at(i);
                deviceSelector->addItem(device.displayName, device.key);
                deviceSelector->setItemData(i, device.displayName, Qt::ToolTipRole);
                if (device.key == selection.selectedDeviceKey)
                    chosen = i;
            }
            deviceSelector->setPopupListHeight(int(qMin<qsizetype>(devices.size(), 8)) * 26);
            deviceSelector->setEnabled(m_controller.isDeviceCheckRunning());
            deviceSelector->setCurrentIndex(chosen);
        } else {
            deviceSelector->addItem(flashwrightText("No device", QStringLiteral("No device found")));
            deviceSelector->setEnabled(false);
        }
    }
}

void bringToForeground::showDeviceStatus(const QString &title, Qt::GlobalColor color)
{
    if (deviceStatusLabel)
        deviceStatusLabel->setText(title);
    setDeviceStatusColor(color);
}

void bringToForeground::showLocalImageMode()
{
    if (imagePathField)
        imagePathField->setVisible(true);
    if (imageChooserButton)
        imageChooserButton->setVisible(true);
}
