// The dialog's form: construction, port types, the IAP device list, docking and closing.
#include "iap/iapupdate.h"

#include "controller/bringtoforeground.h"
#include "iap/iapdialogreporter.h"
#include "os/screenfit.h"
#include "language/languageutilities.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QString defaultAppStartAddress(int productId, int vendorId)
{
    return productId == 0x0009 && vendorId == 0x2100 ? QStringLiteral("08005000") : QStringLiteral("08004000");
}

}

void IAPUpDate::buildForm()
{
    m_usartRates = {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200",
                    "128000", "230400", "256000", "460800", "921600", "1228800", "1382400"};
    m_canRates = {"1Mbit", "500Kbit", "250Kbit", "125Kbit"};
    m_spiRates = {"13.5MHz", "6.75MHz", "3.375MHz", "1.6875MHz", "0.84375MHz"};
    m_i2cRates = {"1M", "400K", "200K", "100K", "50K", "10K"};
    m_informationBox = [this](const QString &title, const QString &text) {
        QMessageBox::information(this, title, text, QMessageBox::Ok);
    };

    setWindowTitle(translated(QStringLiteral("IAP Upgrade"), QStringLiteral("IAP Upgrade")));
    if (m_mainWindow)
        connect(this, &IAPUpDate::sigAppendLog, m_mainWindow, &bringToForeground::AppendLog, Qt::QueuedConnection);
    connect(this, &IAPUpDate::sigStartClicked, this, &IAPUpDate::onStartClicked);
    if (parentWidget()) {
        parentWidget()->installEventFilter(this);
        adjustPosition();
    }
    setWindowFlags(windowFlags() | Qt::Tool);
    resize(380, 280);

    portTypeBox = new QComboBox(this);
    portNameBox = new QComboBox(this);
    baudRateBox = new QComboBox(this);
    addressEdit = new QLineEdit(this);
    appStartAddressEdit = new QLineEdit(this);
    crcVerifyCheck = new QCheckBox(QString(), this);
    portNameLabel = new QLabel(translated(QStringLiteral("Port Name: "), QStringLiteral("Port Name: ")), this);
    IAPbtnStart_ = new QPushButton(translated(QStringLiteral("Download"), QStringLiteral("Download")), this);

    appStartAddressEdit->setText(defaultAppStartAddress(productId, vendorId));
    emit sigAppendLog(m_logWindow, QStringLiteral("IAP device PID %1, VID %2; application start address %3")
                                       .arg(productId)
                                       .arg(vendorId)
                                       .arg(appStartAddressEdit->text()));
    portTypeBox->addItems({"USART", "USB", "CAN", "SPI", "I2C"});
    portNameBox->addItem(QString());
    baudRateBox->addItem(QStringLiteral("115200"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Port Type: "), portTypeBox);
    form->addRow(portNameLabel, portNameBox);
    form->addRow(QStringLiteral("Baud Rate: "), baudRateBox);
    form->addRow(QStringLiteral("Address(0x): "), addressEdit);
    form->addRow(QStringLiteral("App Start Address(0x): "), appStartAddressEdit);
    form->addRow(QStringLiteral("CRC Verify after download: "), crcVerifyCheck);
    firmwareFileEdit = new QLineEdit(this);
    firmwareFileEdit->setPlaceholderText(QStringLiteral("Firmware file (*.bin)"));
    auto *browse = new QPushButton(translated(QStringLiteral("Browse..."), QStringLiteral("Browse...")), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, translated(QStringLiteral("Choose Firmware"), QStringLiteral("Choose Firmware")),
                                                          firmwareFileEdit->text(), QStringLiteral("Firmware (*.bin)"));
        if (!file.isEmpty())
            firmwareFileEdit->setText(QDir::toNativeSeparators(file));
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(firmwareFileEdit, 1);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("Firmware File: "), fileRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(IAPbtnStart_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    connect(IAPbtnStart_, &QPushButton::clicked, this, &IAPUpDate::onStartClicked);

    connect(portTypeBox, &QComboBox::currentIndexChanged, this, &IAPUpDate::onPortTypeChanged);
    // USB is the one port the native IAP writes through.
    portTypeBox->setCurrentText(QStringLiteral("USB"));
    onPortTypeChanged(portTypeBox->currentIndex());
}

void IAPUpDate::onPortTypeChanged(int index)
{
    const QString type = portTypeBox->itemText(index);
    baudRateBox->clear();
    portNameBox->clear();
    if (type == QLatin1String("USART")) {
        portNameLabel->setText(translated(QStringLiteral("Port Name: "), QStringLiteral("Port Name: ")));
        addressEdit->setEnabled(false);
        crcVerifyCheck->setEnabled(false);
        baudRateBox->addItems(m_usartRates);
        baudRateBox->setCurrentText(QStringLiteral("115200"));
    } else if (type == QLatin1String("USB")) {
        portNameLabel->setText(translated(QStringLiteral("USB Device: "), QStringLiteral("USB Device: ")));
        addressEdit->setEnabled(false);
        crcVerifyCheck->setEnabled(true);
        QString report;
        portNameBox->addItems(RunProcessGetData(report).deviceList);
    } else if (type == QLatin1String("CAN") || type == QLatin1String("SPI")) {
        addressEdit->setEnabled(false);
        baudRateBox->addItems(type == QLatin1String("CAN") ? m_canRates : m_spiRates);
    } else {
        portNameLabel->setText(translated(QStringLiteral("Port Name:"), QStringLiteral("Port Name:")));
        addressEdit->setEnabled(true);
        crcVerifyCheck->setEnabled(true);
        if (type == QLatin1String("I2C"))
            baudRateBox->addItems(m_i2cRates);
    }
}

IAPArgs IAPUpDate::RunProcessGetData(QString &report)
{
    IAPArgs args;
    const QStringList devices = enumerateUsbDevices(vendorId, productId);
    QStringList lines{QStringLiteral("deviceList Count: %1").arg(devices.size())};
    for (const QString &device : devices) {
        lines << QStringLiteral("device: %1;").arg(device);
        args.deviceList << device;
    }
    report = lines.join(QLatin1Char('\n'));
    qDebug().noquote() << "Native IAPData: " << report;
    emit sigAppendLog(m_logWindow, QStringLiteral("IAP NativeGetData: ") + report);
    return args;
}

IAPArgs IAPUpDate::GetIAPData(const QString &firmwareFile, QString &report)
{
    IAPArgs args = RunProcessGetData(report);
    args.portType = portTypeBox->currentText();
    args.address = addressEdit->text();
    args.appStartAddress = appStartAddressEdit->text();
    args.baudRate = baudRateBox->currentText();
    args.crcVerify = crcVerifyCheck->isChecked();
    args.firmwareFile = firmwareFile;
    args.vendorId = vendorId;
    args.productId = productId;
    args.portName = portNameBox->currentText();
    qDebug() << "GetIAPData";
    return args;
}

void IAPUpDate::DefaultUsbProfileChose()
{
    if (m_mainWindow && m_mainWindow->flashController().selection().selectedProfile.method == SupportedDeviceRow::Iap) {
        productId = m_mainWindow->flashController().selection().selectedProfile.pid;
        vendorId = m_mainWindow->flashController().selection().selectedProfile.vid;
    }
    portTypeBox->setCurrentText(QStringLiteral("USB"));
    onPortTypeChanged(portTypeBox->currentIndex());
    const QString wanted = m_mainWindow ? m_mainWindow->flashController().GetSelectedDeviceSerialOrPath() : QString();
    const int index = wanted.isEmpty() ? -1 : portNameBox->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    portNameBox->setCurrentIndex(index >= 0 ? index : 0);
    crcVerifyCheck->setChecked(true);
}

void IAPUpDate::closeEvent(QCloseEvent *event)
{
    // A run in flight reports to this dialog until it ends.
    if (m_nativeIapRunning || iapProcess) {
        emit sigAppendLog(m_logWindow, QStringLiteral("IAP is running, close ignored."));
        event->ignore();
        return;
    }
    if (m_mainWindow && m_mainWindow->iapCheckBox)
        m_mainWindow->iapCheckBox->setChecked(false);
    QWidget::closeEvent(event);
}

bool IAPUpDate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        adjustPosition();
    return QWidget::eventFilter(watched, event);
}

void IAPUpDate::adjustPosition()
{
    if (const QWidget *parent = parentWidget()) {
        const QRect frame = parent->geometry();
        QPoint corner(frame.right(), frame.top());
        // Docked at the window's right edge, but never past the screen's: on a narrow screen
        // it overlaps the window instead.
        if (const QScreen *screen = parent->screen())
            corner = ScreenFit::insidePosition(QRect(corner, frameGeometry().size()), screen->availableGeometry());
        move(corner);
    }
}
