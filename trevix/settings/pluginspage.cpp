#include "settings/pluginspage.h"

#include "common/languageutilities.h"
#include "common/packagestaging.h"
#include "common/utilities.h"
#include "kxlibrary/custommessagebox.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/webenginestartup.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"
#include "store/kxstorecachehandler.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

PluginsPage::PluginsPage(KXSetting *window, const QString &style)
    : QObject(window), m_window(window), m_page(new QWidget(window))
{
    if (!style.isEmpty())
        m_page->setStyleSheet(style);
    m_page->setAcceptDrops(true);
    m_tips = new QLabel(
        LanguageUtilities::text("ImportPluginTips",
                                QStringLiteral("将插件文件夹或者插件压缩包拖放到此界面，程序会自动加载插件")),
        m_page);
    m_tips->setWordWrap(true);
    const QString boxStyle = QStringLiteral("QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: "
                                            "18px; height: 18px; }QCheckBox:focus { outline: none; }");
    m_obs = new QCheckBox(
        LanguageUtilities::text("EnableOBSStudsioPlugin", QStringLiteral("启用 OBS Studsio 插件")), m_page);
    m_obs->setFixedHeight(30);
    m_obs->setStyleSheet(boxStyle);

    m_debugging = new QCheckBox(
        LanguageUtilities::text("EnablePluginDebugging",
                                QStringLiteral("Plug-in debugging: let debuggers reach plug-in pages on 127.0.0.1:%1 "
                                               "(after a restart)"))
            .arg(WebEngineStartup::kRemoteDebuggingPort),
        m_page);
    m_debugging->setObjectName(QStringLiteral("PluginDebugging"));
    m_debugging->setStyleSheet(boxStyle);
    m_debugging->setChecked(Utilities::isPluginDebuggingEnabled());

    auto *content = new QVBoxLayout;
    content->addWidget(m_tips);
    content->addWidget(m_obs);
    content->addWidget(m_debugging);
    KXSetting::setPageFrame(m_page, content);
}

void PluginsPage::wire()
{
    m_page->installEventFilter(this);
    connect(m_obs, &QCheckBox::clicked, this, &PluginsPage::setObsPluginEnabled);
    connect(m_debugging, &QCheckBox::toggled, this, [](bool on) { Utilities::setPluginDebuggingEnabled(on); });
}

bool PluginsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The page still gets every event.
    if (watched == m_page)
        handleDrop(event);
    return QObject::eventFilter(watched, event);
}

void PluginsPage::setObsPluginEnabled(bool enable)
{
    const QString fileName = QStringLiteral("com.quenby.trevix.obsstudio.doVideva");
    if (!KXStoreCacheHandler::setPluginEnabledForModel(QStringLiteral("OBS Studio"), fileName,
                                                       Utilities::getCurrentDevice(), enable)) {
        // Nothing was recorded: the box does not claim otherwise.
        m_obs->setChecked(!enable);
        return;
    }
    const QString builtIn = QDir::toNativeSeparators(QDir::cleanPath(KXPluginManager::instance()->privatePluginsPath()));
    emit m_window->sigUpdateActionList(fileName, builtIn, enable);
}

void PluginsPage::importPlugin(const QString &path)
{
    QString folder = path;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const bool archive = path.endsWith(QLatin1String(".doVideva.zip"));
    QString name;
    if (archive)
        name = QFileInfo(path).completeBaseName();
    else if (folder.endsWith(QLatin1String(".doVideva")) || folder.endsWith(QLatin1String(".polvekPlugin")))
        name = QFileInfo(folder).fileName();
    else
        return;
    if (QFileInfo::exists(Utilities::getTrevixPluginsPath() + QLatin1Char('/') + name)
        && CustomMessageBox::showQuestion(
               LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Tips", QStringLiteral("提示")),
               LanguageUtilities::text("FindTheSamePlugin", QStringLiteral("插件目录中已存在相同插件，是否继续？")),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const SettingsWindowServices &services = SettingsWindowServices::instance();
    const auto &import = archive ? services.importPluginArchive : services.importPluginFolder;
    const QPointer<PluginsPage> page(this);
    const PackageImportDone done = [page](const PackageImportResult &result) {
        if (page)
            page->onImportDone(result);
    };
    const QString source = QFileInfo(archive ? path : folder).absoluteFilePath();
    if (!import || !import(source, done))
        onImportDone(PackageImportResult{PackageImportResult::Failed, name, Utilities::getTrevixPluginsPath(),
                                               QStringLiteral("the import did not start for ") + source});
}

void PluginsPage::onImportDone(const PackageImportResult &result)
{
    const QString title = LanguageUtilities::text("Tips", QStringLiteral("提示"));
    switch (result.outcome) {
    case PackageImportResult::Installed:
        // Enabled for the selected model (its entry made when needed), then loaded.
        if (!KXStoreCacheHandler::updateStoreCacheData(QStringLiteral("plugins"), QString(), result.name,
                                                       result.pluginsFolder + QLatin1Char('/') + result.name, QString(),
                                                       QStringLiteral("install")))
            qWarning().noquote() << "The imported plug-in could not be recorded in the download cache:" << result.name;
        emit m_window->sigLoadPlugin(result.name, result.pluginsFolder);
        return;
    case PackageImportResult::NotNewer:
        CustomMessageBox::showInformation(
            LanguageUtilities::instance(), nullptr, title,
            LanguageUtilities::text("ImportPluginNotNewer",
                                    QStringLiteral("插件未导入：其版本不比已安装的插件新。")),
            QMessageBox::Ok);
        return;
    case PackageImportResult::Failed:
        qWarning().noquote() << "The plug-in" << result.name << "was not imported:" << result.reason;
        CustomMessageBox::showWarning(
            LanguageUtilities::instance(), nullptr, title,
            LanguageUtilities::text("ImportPluginFailed", QStringLiteral("插件导入失败，已安装的插件保持不变。")),
            QMessageBox::Ok);
        return;
    }
}

void PluginsPage::handleDrop(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return;
    // Refused while drops are off: the drag shows as not taken.
    if (!m_dropImport) {
        event->ignore();
        return;
    }
    if (type == QEvent::DragMove)
        return;
    auto *drop = static_cast<QDropEvent *>(event);
    const QMimeData *data = drop->mimeData();
    // One local file or folder; its URL decoded (percent-encoded names included). Several
    // items are no single plug-in.
    QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() && data && !data->text().trimmed().isEmpty())
        urls.append(QUrl(data->text().trimmed()));
    const QString path = urls.size() == 1 && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
    const QFileInfo entry(path);
    const bool acceptable =
        !path.isEmpty()
        && ((entry.isFile() && path.endsWith(QLatin1String(".doVideva.zip")))
            || (entry.isDir() && (path.endsWith(QLatin1String(".doVideva")) || path.endsWith(QLatin1String(".doVideva/")))));
    if (!acceptable) {
        drop->ignore();
        return;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // After the drop has returned: the import may ask a question, which should not hold
        // the drag source's loop.
        const QString absolute = entry.absoluteFilePath();
        QMetaObject::invokeMethod(this, [this, absolute] { importPlugin(absolute); }, Qt::QueuedConnection);
    }
}
