#include "support/diagnosticsexportdialog.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const char *const kStyleTemplate =
    "QWidget { background-color: %1; }QLabel { color: white; background: transparent; }"
    "QCheckBox { color: white; background: transparent; spacing: 6px; }"
    "QCheckBox:disabled { color: rgb(120, 120, 120); }"
    "QPushButton { color: rgb(255, 255, 255); background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122); "
    "border-radius: 5px; padding: 2px; }QPushButton:hover { background-color: rgb(70, 70, 70); }"
    "QPushButton:pressed { background-color: rgb(40, 40, 40); }"
    "QPushButton:disabled { color: rgb(120, 120, 120); border-color: rgb(80, 80, 80); }"
    "QPushButton:focus { outline: none; }";

// Claims a staging folder of its own: two exports within one second get "_2", "_3", ...
// instead of mixing their files in one folder. mkdir fails on an existing folder, so the
// claim holds even against another export running at the same moment.
QString createUniqueFolder(const QString &root, const QString &name)
{
    QDir rootDir(root);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString candidate = attempt == 1 ? name : name + QLatin1Char('_') + QString::number(attempt);
        if (QFileInfo::exists(root + QLatin1Char('/') + candidate)
            || QFileInfo::exists(root + QLatin1Char('/') + candidate + QStringLiteral(".zip")))
            continue;
        if (rootDir.mkdir(candidate))
            return root + QLatin1Char('/') + candidate;
        if (!rootDir.exists())
            break;
    }
    return QString();
}

} // namespace

int copyRecentFiles(const QString &source, const QString &pattern, int maximum, const QString &destination)
{
    const QDir sourceDir(source);
    if (!sourceDir.exists())
        return 0;
    QDir().mkpath(destination);
    // Links are left out: one in "logs" or "dumps" could point at any file of the user, and
    // the archive goes to support.
    const QFileInfoList entries =
        sourceDir.entryInfoList(QStringList{pattern}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    int copied = 0;
    for (const QFileInfo &entry : entries) {
        if (copied >= maximum)
            break;
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::copy(entry.absoluteFilePath(), destination + QLatin1Char('/') + entry.fileName()))
            ++copied;
        else
            qWarning() << "copyRecentFiles: copy failed:" << entry.absoluteFilePath();
    }
    return copied;
}

QString collectDiagnostics(bool logs, bool dumps, bool linkLoss)
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString root = appData + QStringLiteral("/support");
    const QString name = QStringLiteral("Diagnostics_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    QString staging;
    if (QDir().mkpath(root))
        staging = createUniqueFolder(root, name);
    if (staging.isEmpty()) {
        qWarning() << "collectDiagnostics: create staging dir failed:" << root + QLatin1Char('/') + name;
        return QString();
    }
    if (logs)
        copyRecentFiles(appData + QStringLiteral("/logs"), QStringLiteral("*.txt"), 10, staging + QStringLiteral("/logs"));
    if (dumps)
        copyRecentFiles(appData + QStringLiteral("/dumps"), QStringLiteral("*.dmp"), 10, staging + QStringLiteral("/dumps"));
    if (linkLoss && QFileInfo(appData + QStringLiteral("/linkloss/loss.txt")).isFile())
        copyRecentFiles(appData + QStringLiteral("/linkloss"), QStringLiteral("loss.txt"), 10, staging + QStringLiteral("/linkloss"));

    QFile info(staging + QStringLiteral("/info.txt"));
    if (info.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QString body = QStringLiteral("Software: ") + KXCoreConfiguration::getSoftwareName() + QStringLiteral("\r\n")
                             + QStringLiteral("Version: ") + Utilities::getSoftwareVersion() + QStringLiteral("\r\n")
                             + QStringLiteral("OS: ") + QSysInfo::prettyProductName() + QStringLiteral("\r\n")
                             + QStringLiteral("Time: ")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("\r\n");
        info.write(body.toUtf8());
    }
    return staging;
}

DiagnosticsExportDialog::DiagnosticsExportDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(LanguageUtilities::text("ExportDiagnostics", QStringLiteral("导出诊断信息")));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setFixedSize(340, 240);
    const bool gravos = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK");
    setStyleSheet(QString::fromLatin1(kStyleTemplate).arg(gravos ? QStringLiteral("#323338") : QStringLiteral("rgb(48, 48, 48)")));

    tipsLabel = new QLabel(LanguageUtilities::text("ExportDiagnosticsTips", QStringLiteral("请勾选需要打包的内容")), this);
    tipsLabel->setAlignment(Qt::AlignCenter);

    logsCheck = new QCheckBox(LanguageUtilities::text("DiagnosticLogs", QStringLiteral("运行日志")), this);
    dumpsCheck = new QCheckBox(LanguageUtilities::text("DiagnosticDumps", QStringLiteral("崩溃转储文件")), this);
    linkLossCheck = new QCheckBox(LanguageUtilities::text("DiagnosticLinkLossRecords", QStringLiteral("设备断联记录")), this);
    QFont checkFont = logsCheck->font();
    checkFont.setPointSize(9);
    logsCheck->setChecked(true);
    dumpsCheck->setChecked(true);
    linkLossCheck->setChecked(false);
    for (QCheckBox *box : {logsCheck, dumpsCheck, linkLossCheck}) {
        box->setFont(checkFont);
        connect(box, &QCheckBox::toggled, this, &DiagnosticsExportDialog::updateExportButtonState);
    }

    statusLabel = new QLabel(this);
    statusLabel->setAlignment(Qt::AlignCenter);
    statusLabel->setWordWrap(true);

    exportButton = new QPushButton(LanguageUtilities::text("ExportDiagnosticsPackage", QStringLiteral("打包导出")), this);
    exportButton->setFixedSize(88, 30);
    connect(exportButton, &QPushButton::clicked, this, &DiagnosticsExportDialog::onExportClicked);
    closeButton = new QPushButton(LanguageUtilities::text("Close", QStringLiteral("关闭")), this);
    closeButton->setFixedSize(64, 30);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    updateExportButtonState();

    watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, &DiagnosticsExportDialog::onCollectFinished);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(tipsLabel);
    layout->addWidget(logsCheck);
    layout->addWidget(dumpsCheck);
    layout->addWidget(linkLossCheck);
    layout->addWidget(statusLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void DiagnosticsExportDialog::updateExportButtonState()
{
    exportButton->setEnabled(logsCheck->isChecked() || dumpsCheck->isChecked() || linkLossCheck->isChecked());
}

void DiagnosticsExportDialog::onExportClicked()
{
    const bool logs = logsCheck->isChecked();
    const bool dumps = dumpsCheck->isChecked();
    const bool linkLoss = linkLossCheck->isChecked();
    if (!logs && !dumps && !linkLoss)
        return;
    busy = true;
    for (QWidget *control : std::initializer_list<QWidget *>{exportButton, closeButton, logsCheck, dumpsCheck, linkLossCheck})
        control->setEnabled(false);
    statusLabel->setText(LanguageUtilities::text("PackagingInProgress", QStringLiteral("正在打包...")));
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), collectDiagnostics, logs, dumps, linkLoss));
}

void DiagnosticsExportDialog::onCollectFinished()
{
    const QString staging = watcher->future().result();
    if (staging.isEmpty()) {
        resetAfterFailure();
        return;
    }
    const QString archive = staging + QStringLiteral(".zip");
    packer = new ZipManager(ZipManager::ZipLibrary, this);
    connect(packer, &ZipManager::packageFinish, this, [this, staging, archive](const QString &) {
        QDir(staging).removeRecursively();
        statusLabel->setText(LanguageUtilities::text("PackageSuccessful", QStringLiteral("打包成功")));
        Utilities::openFileUrl(QFileInfo(archive).absolutePath());
        if (packer)
            packer->deleteLater();
        accept();
    });
    connect(packer, &ZipManager::packageError, this, [this, staging, archive](const QString &error) {
        qWarning() << "DiagnosticsExportDialog: zip failed:" << error;
        QFile::remove(archive);
        QDir(staging).removeRecursively();
        resetAfterFailure();
        if (packer)
            packer->deleteLater();
    });
    QFile::remove(archive);
    if (packerSetup)
        packerSetup(*packer, archive);
    packer->package(archive, staging, true, QString(), 137);
}

void DiagnosticsExportDialog::resetAfterFailure()
{
    busy = false;
    for (QCheckBox *box : {logsCheck, dumpsCheck, linkLossCheck})
        box->setEnabled(true);
    closeButton->setEnabled(true);
    updateExportButtonState();
    statusLabel->setText(LanguageUtilities::text("PackageFailed", QStringLiteral("打包失败")));
}

void DiagnosticsExportDialog::closeEvent(QCloseEvent *event)
{
    if (busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DiagnosticsExportDialog::reject()
{
    if (busy)
        return;
    QDialog::reject();
}
