// The Scene, Plug-ins, Device address and Style pages: frames around the editors
// of other areas, and the scene editor's forwarding.
#include "settings/kxsetting_p.h"

#include "common/languageutilities.h"
#include "common/packagestaging.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/utilitiesmac.h"
#include "model/sceneswitchrequests.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/webenginestartup.h"
#include "sceneeditor/kxprofileconfigurator.h"
#include "sceneeditor/kxprofileeditor.h"
#include "settings/settingswindowservices.h"
#include "store/kxstorecachehandler.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QtDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

void KXSetting::buildScenePage()
{
    d->m_scenePage = new QWidget(this);
    d->m_scenePage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->m_scenePage->setStyleSheet(d->m_edition == QLatin1String("GRAVOS_DECK")
                                   ? QStringLiteral("QWidget { background-color:#323338; }")
                                   : plainPageStyle());
    d->m_profileEditor = new KXProfileEditor(d->m_scenePage);
    d->m_profileEditor->setFixedWidth(256);
    d->m_profileEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(d->m_profileEditor, &KXProfileEditor::sigProfileItemPositionChanged, this,
            &KXSetting::sigProfileItemPositionChanged);
    connect(d->m_profileEditor, &KXProfileEditor::sigCreateProfile, this, &KXSetting::sigCreateProfile);
    connect(d->m_profileEditor, &KXProfileEditor::sigProfileAppIdentifierChanged, this,
            &KXSetting::sigProfileAppIdentifierChanged);
    connect(d->m_profileEditor, &KXProfileEditor::sigRenameProfile, this, &KXSetting::sigRenameProfile);
    connect(d->m_profileEditor, &KXProfileEditor::sigRemoveProfile, this, &KXSetting::sigRemoveProfile);
    // The editor's scene switch goes to the scene bar; the window's sigSwitchProfile tells of
    // every scene-switch request.
    connect(d->m_profileEditor, &KXProfileEditor::sigSwitchProfile, SceneSwitchRequests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile));
    connect(SceneSwitchRequests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile), this,
            &KXSetting::sigSwitchProfile);
    d->m_profileEditor->initProfileListWidget(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());

    auto scrollFor = [this](QWidget *content) {
        auto *scroll = new QScrollArea(d->m_scenePage);
        scroll->setContextMenuPolicy(Qt::NoContextMenu);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        scroll->setWidget(content);
        scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(d->m_scrollAreaStyle);
        scroll->show();
        return scroll;
    };
    d->m_profileListScroll = scrollFor(d->m_profileEditor);

    d->m_profileConfigurator = new KXProfileConfigurator(d->m_scenePage);
    d->m_profileConfigurator->setFixedWidth(384);
    const QStringList running = UtilitiesMac::getAllRunningUIProcessInfo();
    d->m_profileConfigurator->initAppIdentifier(running, running);
    d->m_profileConfigurator->showSelectProfileTips();
    connect(d->m_profileEditor, &KXProfileEditor::sigSelectItem, d->m_profileConfigurator,
            &KXProfileConfigurator::showProfileConfigurator);
    connect(d->m_profileEditor, &KXProfileEditor::sigSelectItemList, d->m_profileConfigurator,
            &KXProfileConfigurator::showProfileConfiguratorList);
    connect(d->m_profileEditor, &KXProfileEditor::sigDeselectItem, d->m_profileConfigurator,
            &KXProfileConfigurator::showSelectProfileTips);
    connect(d->m_profileConfigurator, &KXProfileConfigurator::sigAppIdentifierChanged, d->m_profileEditor,
            &KXProfileEditor::onAppIdentifierChanged);
    connect(d->m_profileEditor, &KXProfileEditor::sigConflictReminder, d->m_profileConfigurator,
            &KXProfileConfigurator::onConflictDetected);
    d->m_profileConfiguratorScroll = scrollFor(d->m_profileConfigurator);

    auto *layout = new QHBoxLayout(d->m_scenePage);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addWidget(d->m_profileListScroll, 2);
    layout->addWidget(d->m_profileConfiguratorScroll, 3);
}

void KXSetting::buildPluginsPage()
{
    d->m_pluginsPage = new QWidget(this);
    if (d->m_edition == QLatin1String("GRAVOS_DECK"))
        d->m_pluginsPage->setStyleSheet(pageStyle());
    d->m_pluginsPage->setAcceptDrops(true);
    d->m_pluginsPage->installEventFilter(this);
    d->m_pluginTipsLabel = new QLabel(
        LanguageUtilities::text("ImportPluginTips",
                                QStringLiteral("将插件文件夹或者插件压缩包拖放到此界面，程序会自动加载插件")),
        d->m_pluginsPage);
    d->m_pluginTipsLabel->setWordWrap(true);
    const QString boxStyle = QStringLiteral("QCheckBox { color: rgb(255, 255, 255); }QCheckBox::indicator { width: "
                                            "18px; height: 18px; }QCheckBox:focus { outline: none; }");
    d->m_obsPluginCheckBox = new QCheckBox(
        LanguageUtilities::text("EnableOBSStudsioPlugin", QStringLiteral("启用 OBS Studsio 插件")), d->m_pluginsPage);
    d->m_obsPluginCheckBox->setFixedHeight(30);
    d->m_obsPluginCheckBox->setStyleSheet(boxStyle);
    connect(d->m_obsPluginCheckBox, &QCheckBox::clicked, this, &KXSetting::clickEnableOBSPluginCheckBox);

    d->m_pluginDebuggingCheckBox = new QCheckBox(
        LanguageUtilities::text("EnablePluginDebugging",
                                QStringLiteral("Plug-in debugging: let debuggers reach plug-in pages on 127.0.0.1:%1 "
                                               "(after a restart)"))
            .arg(WebEngineStartup::kRemoteDebuggingPort),
        d->m_pluginsPage);
    d->m_pluginDebuggingCheckBox->setObjectName(QStringLiteral("PluginDebugging"));
    d->m_pluginDebuggingCheckBox->setStyleSheet(boxStyle);
    d->m_pluginDebuggingCheckBox->setChecked(Utilities::isPluginDebuggingEnabled());
    connect(d->m_pluginDebuggingCheckBox, &QCheckBox::toggled, this,
            [](bool on) { Utilities::setPluginDebuggingEnabled(on); });

    auto *content = new QVBoxLayout;
    content->addWidget(d->m_pluginTipsLabel);
    content->addWidget(d->m_obsPluginCheckBox);
    content->addWidget(d->m_pluginDebuggingCheckBox);
    setPageFrame(d->m_pluginsPage, content);
}

void KXSetting::buildDeviceAddressPage()
{
    d->m_deviceAddressPage = new QWidget(this);
    d->m_deviceAddressPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->m_deviceAddressPage->setStyleSheet(plainPageStyle());
    auto *layout = new QHBoxLayout(d->m_deviceAddressPage);
    layout->setContentsMargins(20, 20, 20, 20);
    if (const auto &make = SettingsWindowServices::instance().createDeviceAddressForm) {
        d->m_deviceAddressWidget = make(d->m_deviceAddressPage);
        if (d->m_deviceAddressWidget) {
            d->m_deviceAddressWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(d->m_deviceAddressWidget);
        }
    }
}

// ---- The scene editor's forwarding ----

void KXSetting::initEditProfileWidget(const QString &modelKey, const QString &serialNumber)
{
    d->m_profileEditor->initProfileListWidget(modelKey, serialNumber);
    d->m_profileConfigurator->showSelectProfileTips();
}

void KXSetting::updateProfileEditWidgetDisplay(const ProfileInformation &profile, bool removed)
{
    d->m_editedProfile = profile;
    d->m_editedProfileRemoved = removed;
    d->m_profileEditor->updateProfileListWidget(profile, removed);
}

void KXSetting::renameProfile(const ProfileInformation &profile)
{
    d->m_renamedProfile = profile;
    d->m_profileEditor->renameProfile(profile);
}

void KXSetting::openEditProfileWidget()
{
    d->m_editProfileOpen = true;
    d->m_sceneButton->click();
    show();
    activateWindow();
    raise();
}

void KXSetting::shareProfile(const ProfileInformation &profile)
{
    d->m_sharedProfile = profile;
    d->m_profileEditor->shareProfile(profile);
}

void KXSetting::clickEnableOBSPluginCheckBox(bool enable)
{
    const QString fileName = QStringLiteral("com.quenby.trevix.obsstudio.doVideva");
    if (!KXStoreCacheHandler::setPluginEnabledForModel(QStringLiteral("OBS Studio"), fileName,
                                                       Utilities::getCurrentDevice(), enable))
        return;
    const QString builtIn = QDir::toNativeSeparators(QDir::cleanPath(KXPluginManager::instance()->privatePluginsPath()));
    emit sigUpdateActionList(fileName, builtIn, enable);
}

void KXSetting::importPlugin(const QString &path)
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
               QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const SettingsWindowServices &services = SettingsWindowServices::instance();
    const auto &import = archive ? services.importPluginArchive : services.importPluginFolder;
    const QPointer<KXSetting> window(this);
    const PackageImportDone done = [window](const PackageImportResult &result) {
        if (window)
            window->onPluginImportDone(result);
    };
    const QString source = QFileInfo(archive ? path : folder).absoluteFilePath();
    if (!import || !import(source, done))
        onPluginImportDone(PackageImportResult{PackageImportResult::Failed, name, Utilities::getTrevixPluginsPath(),
                                               QStringLiteral("the import did not start for ") + source});
}

void KXSetting::onPluginImportDone(const PackageImportResult &result)
{
    const QString title = LanguageUtilities::text("Tips", QStringLiteral("提示"));
    switch (result.outcome) {
    case PackageImportResult::Installed:
        // Enabled for the selected model (its entry made when needed), then loaded.
        if (!KXStoreCacheHandler::updateStoreCacheData(QStringLiteral("plugins"), QString(), result.name,
                                                       result.pluginsFolder + QLatin1Char('/') + result.name, QString(),
                                                       QStringLiteral("install")))
            qWarning().noquote() << "The imported plug-in could not be recorded in the download cache:" << result.name;
        emit sigLoadPlugin(result.name, result.pluginsFolder);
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

bool KXSetting::handlePluginPageDrop(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Refused while drops are off: the drag shows as not taken.
    if (!d->m_pluginDropImport) {
        event->ignore();
        return false;
    }
    if (type == QEvent::DragMove)
        return false;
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
        return false;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // After the drop has returned: the import may ask a question, which should not hold
        // the drag source's loop.
        const QString absolute = entry.absoluteFilePath();
        QMetaObject::invokeMethod(this, [this, absolute] { importPlugin(absolute); }, Qt::QueuedConnection);
    }
    return false;
}

void KXSetting::addVirtualDevice()
{
    if (const auto &add = SettingsWindowServices::instance().addVirtualDevice)
        add();
}
