// The Scene, Device address and Style pages: frames around the editors
// of other areas, and the scene editor's forwarding.
#include "settings/kxsetting_p.h"

#include "settings/pluginspage.h"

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
    // Every scene-switch request reaches the window's sigSwitchProfile, built page or not.
    connect(SceneSwitchRequests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile), this,
            &KXSetting::sigSwitchProfile);
    auto *layout = new QHBoxLayout(d->m_scenePage);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
}

bool KXSetting::ensureScenePage() const
{
    if (d->m_profileEditor || !d->m_scenePage)
        return false;
    auto *self = const_cast<KXSetting *>(this);
    d->m_profileEditor = new KXProfileEditor(d->m_scenePage);
    d->m_profileEditor->setFixedWidth(256);
    d->m_profileEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(d->m_profileEditor, &KXProfileEditor::sigProfileItemPositionChanged, self,
            &KXSetting::sigProfileItemPositionChanged);
    connect(d->m_profileEditor, &KXProfileEditor::sigCreateProfile, self, &KXSetting::sigCreateProfile);
    connect(d->m_profileEditor, &KXProfileEditor::sigProfileAppIdentifierChanged, self,
            &KXSetting::sigProfileAppIdentifierChanged);
    connect(d->m_profileEditor, &KXProfileEditor::sigRenameProfile, self, &KXSetting::sigRenameProfile);
    connect(d->m_profileEditor, &KXProfileEditor::sigRemoveProfile, self, &KXSetting::sigRemoveProfile);
    // The editor's scene switch goes to the scene bar; the window's sigSwitchProfile tells of
    // every scene-switch request.
    connect(d->m_profileEditor, &KXProfileEditor::sigSwitchProfile, SceneSwitchRequests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&SceneSwitchRequests::sigSwitchProfile));
    d->m_profileEditor->initProfileListWidget(
        d->m_sceneListModel.isEmpty() ? Utilities::getCurrentDevice() : d->m_sceneListModel,
        d->m_sceneListModel.isEmpty() ? Utilities::getCurrentSerialNumber() : d->m_sceneListSerial);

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

    auto *layout = static_cast<QHBoxLayout *>(d->m_scenePage->layout());
    layout->addWidget(d->m_profileListScroll, 2);
    layout->addWidget(d->m_profileConfiguratorScroll, 3);
    return true;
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
    d->m_sceneListModel = modelKey;
    d->m_sceneListSerial = serialNumber;
    if (ensureScenePage())
        return;
    d->m_profileEditor->initProfileListWidget(modelKey, serialNumber);
    d->m_profileConfigurator->showSelectProfileTips();
}

void KXSetting::updateProfileEditWidgetDisplay(const ProfileInformation &profile, bool removed)
{
    d->m_editedProfile = profile;
    d->m_editedProfileRemoved = removed;
    // A list built now reads the new scene from the store; a removal asks through the list.
    if (ensureScenePage() && !removed)
        return;
    d->m_profileEditor->updateProfileListWidget(profile, removed);
}

void KXSetting::renameProfile(const ProfileInformation &profile)
{
    d->m_renamedProfile = profile;
    // An unbuilt list reads the new name from the store when it is built.
    if (!d->m_profileEditor)
        return;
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
    ensureScenePage();
    d->m_profileEditor->shareProfile(profile);
}

void KXSetting::clickEnableOBSPluginCheckBox(bool enable) { d->m_pluginsPage->setObsPluginEnabled(enable); }

void KXSetting::importPlugin(const QString &path) { d->m_pluginsPage->importPlugin(path); }

void KXSetting::addVirtualDevice()
{
    if (const auto &add = SettingsWindowServices::instance().addVirtualDevice)
        add();
}
