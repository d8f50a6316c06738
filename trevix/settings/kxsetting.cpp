// The settings window: the singleton, the construction order, the tab bar, the page row, the
// window's looks per edition and the set-ups the pages share.
#include "settings/kxsetting_p.h"

#include "settings/pluginspage.h"
#include "settings/screenshotoptionspage.h"

#include "actions/keyboardlayoutsetting.h"
#include "common/customstyleitemdelegate.h"
#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "settings/settingswindowservices.h"
#include "store/updates/kxupdatecheckversion.h"
#include "store/updates/updater.h"
#include "store/updates/updaterfirmware.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parts buildNextPart() builds: tab bar and General page, the Device page's two halves,
// the other pages, and the window's layout.
constexpr int kParts = 5;

// The window now registered, set by the constructor and cleared by the destructor. The QPointer
// also turns null by itself if the window is deleted.
QPointer<KXSetting> &currentSettingWindow()
{
    static QPointer<KXSetting> window;
    return window;
}

// Read once, in buildStylePage(), so a factory set after that part is built has no effect on the
// window.
KXSetting::StylePageFactory &stylePageFactory()
{
    static KXSetting::StylePageFactory factory;
    return factory;
}

// A resource that cannot be opened gives an empty sheet, and the controls then keep the look they
// inherit.
QString readStyleResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The checked tab has the colour pageStyle() gives the pages of the same edition, so the tab runs
// into its page. Change the two together.
QString windowStyle(const QString &background, const QString &checked)
{
    return QStringLiteral("QWidget { background-color: %1; }"
                          "QLabel { color: white; background-color: %1; }"
                          "QToolButton { color: rgb(150, 150, 150); text-align: left; background-color: %1; border: none;"
                          " border-top-left-radius: 5px; border-top-right-radius: 5px; }"
                          "QToolButton:hover { color: white; background-color: rgb(70, 70, 70); }"
                          "QToolButton:checked { color: rgb(230, 230, 230); background-color: %2; }")
        .arg(background, checked);
}

} // namespace

// The keyboard layout choice the key actions and device views read and set: the Device
// page's operating-system combo box, while the window exists.
class SettingsLayoutChoice : public KeyboardLayoutSetting
{
public:
    explicit SettingsLayoutChoice(QComboBox *box) : m_box(box) { KeyboardLayoutSetting::setInstance(this); }
    ~SettingsLayoutChoice() override
    {
        // Another choice may have registered itself since; that one must stay.
        if (KeyboardLayoutSetting::instance() == this)
            KeyboardLayoutSetting::setInstance(nullptr);
    }
    QString currentText() const override { return m_box ? m_box->currentText() : QString(); }
    // A change goes through the combo box's own handler: stored, then told to the views.
    void setCurrentText(const QString &text) override
    {
        if (m_box)
            m_box->setCurrentText(text);
    }

private:
    // Turns null when the combo box is deleted; the text then reads as empty and setting it does
    // nothing.
    QPointer<QComboBox> m_box;
};

// Gives null when there is no window and no maker is set. A window still being built counts as
// missing here, so the maker is called for it too and is expected to finish it.
KXSetting *KXSetting::GetInstance()
{
    // The main window makes its settings window on first need, and finishes one it is
    // building in parts.
    if (!currentSettingWindow() || !currentSettingWindow()->isBuilt()) {
        if (const auto &make = SettingsWindowServices::instance().makeWindow)
            make();
    }
    return currentSettingWindow();
}

void KXSetting::setStylePageFactory(StylePageFactory factory) { stylePageFactory() = std::move(factory); }

// Builds the whole window in one go: the first four calls return true and the fifth returns false,
// which ends the loop.
KXSetting::KXSetting(QWidget *parent) : KXSetting(InParts::Yes, parent)
{
    while (buildNextPart()) {
    }
}

// Makes the shell only: the shared state, the update helpers and the window's look. The caller
// must go on calling buildNextPart() until it returns false before the pages can be used.
KXSetting::KXSetting(InParts, QWidget *parent) : QWidget(parent), d(std::make_unique<KXSettingPrivate>())
{
    // Registered before any part is built, so that GetInstance() can find the unfinished window.
    currentSettingWindow() = this;
    installLogoFollowUp();
    d->m_currentModelKey = Utilities::getCurrentDevice();
    d->m_currentSerialNumber = Utilities::getCurrentSerialNumber();
    d->m_edition = KXCoreConfiguration::getSoftwareUUID();

    d->m_updateChecker = new kxUpdateCheckVersion(this);
    d->m_comboBoxStyle = readStyleResource(QStringLiteral(":/qss/QComboBox.qss"));
    d->m_scrollAreaStyle = readStyleResource(QStringLiteral(":/qss/QScrollArea.qss"));
    d->m_sliderStyle = readStyleResource(QStringLiteral(":/qss/QSlider.qss"));

    // Both updaters are made without a parent, so the destructor has to dispose of them.
    d->m_updater = new Updater(nullptr);
    connect(d->m_updater, &Updater::sigStartInstallNewVersion, this, &KXSetting::sigStartInstallNewVersion);
    d->m_updater->hide();
    d->m_updaterFirmware = new UpdaterFirmware(nullptr);
    connect(d->m_updaterFirmware, &UpdaterFirmware::sigStartTheFirmwareUpgrade, d->m_updateChecker,
            [this](const QString &name) {
                // The checker must know the device before the upgrade starts. A name that is not
                // in the map gives an empty entry.
                d->m_updateChecker->setDevice(d->m_firmwareCheckDevices.value(name));
                d->m_updateChecker->runUpgradeFirmware(QString(name));
            });
    d->m_updaterFirmware->hide();

    // The window stays top-level whatever parent it was given.
    setParent(nullptr);
    // Comes after setParent(), which resets the window flags when it changes the parent.
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowTitle(LanguageUtilities::text("Setting", QStringLiteral("设置")));
    setFixedSize(700, 570);
    // The window's sheet comes before its children, so each is polished once with it rather
    // than again when a sheet set on the finished tree re-polishes it whole.
    setStyleSheet(d->m_edition == QLatin1String("GRAVOS_DECK")
                      ? windowStyle(QStringLiteral("#2C2D31"), QStringLiteral("#323338"))
                      : windowStyle(QStringLiteral("rgb(25, 25, 25)"), QStringLiteral("rgb(48, 48, 48)")));
}

bool KXSetting::isBuilt() const { return d->m_partsBuilt == kParts; }

// Builds one part a call and tells whether more remain, so a caller can do other work in between.
// The order is fixed: the last part lays out what the earlier ones made. Calls after the fifth
// build nothing and return false.
bool KXSetting::buildNextPart()
{
    switch (d->m_partsBuilt) {
    case 0:
        buildTabBar();
        buildGeneralPage();
        break;
    case 1:
        buildDevicePage(DevicePageHalf::First);
        break;
    case 2:
        buildDevicePage(DevicePageHalf::Second);
        break;
    case 3:
        buildScenePage();
        d->m_pluginsPage =
            new PluginsPage(this, d->m_edition == QLatin1String("GRAVOS_DECK") ? pageStyle() : QString());
        d->m_pluginsPage->wire();
        buildDeviceAddressPage();
        d->m_screenshotPage = new ScreenshotOptionsPage(this);
        d->m_screenshotPage->wire();
        buildStylePage();
        break;
    case 4:
        assemblePages();
        break;
    default:
        return false;
    }
    // Counted after the part is done, so isBuilt() stays false while the fifth is still in the
    // making.
    ++d->m_partsBuilt;
    return !isBuilt();
}

// Puts every page side by side in one row. Hidden widgets take no room in a layout, so with one
// page visible the row works like a stack. Needs the first four parts, since their buttons and
// pages are used here without a check.
void KXSetting::assemblePages()
{
    auto *pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->setSpacing(0);
    for (QWidget *page : {d->m_generalPage, d->m_devicePage, d->m_scenePage, d->m_screenshotPage->page(),
                          d->m_pluginsPage->page(), d->m_deviceAddressPage, d->m_keycapSkinWidget,
                          d->m_fontStyleWidget}) {
        // The keycap skin and style pages are optional and may be null.
        if (page)
            pageRow->addWidget(page);
    }
    pageRow->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(d->m_tabBarHolder);
    d->m_tabBarHolder = nullptr; // the window's layout owns it now
    layout->addLayout(pageRow);

    d->m_generalButton->setChecked(true);
    d->m_generalPage->show();
    const QList<QPair<QToolButton *, QWidget *>> others{
        {d->m_deviceButton, d->m_devicePage},
        {d->m_sceneButton, d->m_scenePage},
        {d->m_pluginsButton, d->m_pluginsPage->page()},
        {d->m_deviceAddressButton, d->m_deviceAddressPage},
        {d->m_screenshotButton, d->m_screenshotPage->page()},
        {d->m_styleButton, d->m_fontStyleWidget}};
    for (const auto &pair : others) {
        pair.first->setChecked(false);
        if (pair.second)
            pair.second->hide();
    }
    // Hidden apart from the list above, which leaves this page out; its tab button has been hidden
    // since buildTabBar().
    if (d->m_keycapSkinWidget)
        d->m_keycapSkinWidget->hide();

    if (d->m_edition == QLatin1String("QUEMO")) {
        d->m_resetDeviceButton->hide();
        d->m_screenshotButton->hide();
    }
    // Comes last because it needs the Device page's combo box; from here on the key actions and
    // device views reach that box.
    d->m_layoutChoice = std::make_unique<SettingsLayoutChoice>(d->m_osComboBox);
}

KXSetting::~KXSetting()
{
    // A Device page left half built: its rows' layout has no owner yet; nor has the tab bar's
    // before the pages are assembled.
    delete d->m_devicePageContent;
    delete d->m_tabBarHolder;
    // Goes before the pages, so that the keyboard layout setting no longer points to it when its
    // combo box is deleted.
    d->m_layoutChoice.reset();
    if (d->m_updater) {
        d->m_updater->close();
        // Deleted once the event loop runs again, while the firmware updater below goes at once.
        d->m_updater->deleteLater();
        d->m_updater = nullptr;
    }
    delete d->m_updaterFirmware;
    // Cleared before the pages are deleted, so that none of them finds this half-gone window
    // through the pointer. A newer window that has registered itself stays.
    if (currentSettingWindow() == this)
        currentSettingWindow() = nullptr;
    // The pages go in the order Qt would delete them, but while the window's state is still
    // there: a page that signals the window as it goes finds it whole.
    delete layout();
    // A deleted child takes itself off the list, so the first entry is a new one each time.
    // Reading the live list also copes with a child that deletes a sibling.
    while (!children().isEmpty())
        delete children().constFirst();
}

// Makes the tab buttons and their bar. The bar waits in a holder layout without a parent, since
// the window gets its own layout only in assemblePages().
void KXSetting::buildTabBar()
{
    // All buttons share one slot, which tells them apart by sender().
    auto makeButton = [this](const char *key, const QString &fallback) {
        auto *button = new QToolButton(this);
        button->setFixedSize(100, 24);
        button->setCheckable(true);
        button->setText(LanguageUtilities::text(key, fallback));
        connect(button, &QToolButton::clicked, this, &KXSetting::onToolButtonClicked);
        return button;
    };
    d->m_generalButton = makeButton("General", QStringLiteral("通用"));
    d->m_deviceButton = makeButton("Device", QStringLiteral("设备"));
    d->m_sceneButton = makeButton("Scene", QStringLiteral("场景"));
    d->m_pluginsButton = makeButton("Plugins", QStringLiteral("插件"));
    d->m_deviceAddressButton = makeButton("DeviceAddress", QStringLiteral("设备地址"));
    d->m_screenshotButton = makeButton("ScreenSettingButton", QStringLiteral("截图设置"));
    d->m_screenshotButton->hide();
    // Made here, ahead of the other pages; without a maker the pointer stays null and the later
    // code skips it.
    if (const auto &make = SettingsWindowServices::instance().createKeycapSkinPage)
        d->m_keycapSkinWidget = make(this, d->m_currentDevice);
    d->m_keycapSkinButton = makeButton("KeyCap Skin", QStringLiteral("KeyCap Skin"));
    // Hidden but still put in the bar and the group, because tabButtons() and pages() are matched
    // by index.
    d->m_keycapSkinButton->hide();
    d->m_styleButton = makeButton("Style", QStringLiteral("样式"));

    d->m_tabButtonGroup = new QButtonGroup(this);
    d->m_tabButtonGroup->setExclusive(true);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 0, 0);
    bar->setSpacing(0);
    for (QToolButton *button : tabButtons()) {
        d->m_tabButtonGroup->addButton(button);
        bar->addWidget(button);
    }
    bar->addStretch();
    d->m_tabBarHolder = new QVBoxLayout;
    d->m_tabBarHolder->setContentsMargins(0, 0, 0, 0);
    d->m_tabBarHolder->addLayout(bar);
}

// Leaves the window without a style page if no factory is set or the factory returns null; the
// Style tab is there all the same, with nothing to show.
void KXSetting::buildStylePage()
{
    const StylePageFactory &make = stylePageFactory();
    if (!make)
        return;
    d->m_fontStyleWidget = make(this);
    if (!d->m_fontStyleWidget)
        return;
    d->m_fontStyleWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page's sheet replaces its maker's. Under the window's sheet a replaced sheet does not
    // reach the page's inner widgets, so the page takes it while outside the window.
    d->m_fontStyleWidget->setParent(nullptr);
    d->m_fontStyleWidget->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"));
    // Between the two setParent() calls nothing owns the page; this gives it back to the window.
    d->m_fontStyleWidget->setParent(this);
}

// The order is that of the bar from left to right, and it must match pages() entry for entry: the
// device address button and its page are both at index 5.
QList<QToolButton *> KXSetting::tabButtons() const
{
    return {d->m_generalButton,       d->m_screenshotButton, d->m_deviceButton, d->m_sceneButton, d->m_pluginsButton,
            d->m_deviceAddressButton, d->m_keycapSkinButton, d->m_styleButton};
}

// A page that was not made stays in the list as null. Left out, it would shift those after it:
// without the keycap skin entry the style page would move from 7 to 6. Needs the fourth part
// built, as the plugins and screenshot pages are called here.
QList<QWidget *> KXSetting::pages() const
{
    return {d->m_generalPage,        d->m_screenshotPage->page(), d->m_devicePage,
            d->m_scenePage,          d->m_pluginsPage->page(),    d->m_deviceAddressPage,
            d->m_keycapSkinWidget,   d->m_fontStyleWidget};
}

void KXSetting::onToolButtonClicked()
{
    const QList<QToolButton *> buttons = tabButtons();
    const QList<QWidget *> shown = pages();
    // Any sender that is no other tab button counts as the device address button.
    int chosen = int(buttons.indexOf(qobject_cast<QToolButton *>(sender())));
    if (chosen < 0)
        chosen = int(buttons.indexOf(d->m_deviceAddressButton));
    // Runs before the scene page is made visible below.
    if (shown.at(chosen) == d->m_scenePage)
        ensureScenePage();
    for (int i = 0; i < buttons.size(); ++i) {
        // The exclusive group does not let its checked button be unchecked directly, but checking
        // the chosen one unchecks it. So one button is left checked even when the sender was no
        // tab button.
        buttons.at(i)->setChecked(i == chosen);
        if (QWidget *page = shown.at(i))
            page->setVisible(i == chosen);
    }
}

void KXSetting::setupComboBox(QComboBox *box, const QStringList &items, int maxVisibleItems)
{
    box->setFixedHeight(30);
    for (const QString &item : items)
        box->addItem(QIcon(), item);
    box->setMaxVisibleItems(maxVisibleItems);
    box->setItemDelegate(new CustomStyleItemDelegate(box));
    // The list's window is the combo box's popup container, not the settings window, so these
    // flags touch the popup alone.
    if (QWidget *popup = box->view()->window()) {
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        popup->setAttribute(Qt::WA_TranslucentBackground);
    }
    // Read from the resources once in the constructor and shared by the boxes set up here.
    box->setStyleSheet(d->m_comboBoxStyle);
}

// Sets look and step; range and value are left to the caller.
void KXSetting::setupSlider(QSlider *slider)
{
    slider->setFixedHeight(30);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    slider->setSingleStep(1);
    slider->setOrientation(Qt::Horizontal);
    slider->setStyleSheet(d->m_sliderStyle);
}

void KXSetting::setupCheckBoxLook(QCheckBox *box)
{
    box->setFixedHeight(30);
    QFont font = box->font();
    font.setPointSize(9);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; spacing: 6px;  }"));
}

// The row comes back without an owner, so the caller must add it to a layout. The control takes
// all the spare width; without a label it fills the row.
QHBoxLayout *KXSetting::makeRow(QLabel *label, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (label) {
        label->setFixedHeight(30);
        row->addWidget(label, 0);
    }
    row->addWidget(control, 1);
    return row;
}

// Call it once a page's rows are complete: the stretch pushes them to the top, and a row added
// later would land below it. The page must not have a layout yet, as Qt refuses a second one. The
// side stretches keep the content centred.
void KXSetting::setPageFrame(QWidget *page, QVBoxLayout *content)
{
    content->addStretch();
    auto *frame = new QHBoxLayout(page);
    frame->setContentsMargins(20, 20, 20, 20);
    frame->addStretch();
    frame->addLayout(content);
    frame->addStretch();
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString KXSetting::plainPageStyle() { return QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"); }

// The background repeats the checked tab's colour from the window's sheet, per edition.
QString KXSetting::pageStyle() const
{
    const QString background = d->m_edition == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#323338")
                                                                          : QStringLiteral("rgb(48, 48, 48)");
    return QStringLiteral("QWidget { background-color: %1; }"
                          "QPushButton { color: white; background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122);"
                          " border-radius: 5px 5px 0px 0px; padding: 2px; }"
                          "QPushButton:hover { background-color: rgb(70, 70, 70); }"
                          "QPushButton:disabled { color: rgb(122, 122, 122); }"
                          "QPushButton:focus { outline: none; }")
        .arg(background);
}

bool KXSetting::eventFilter(QObject *watched, QEvent *event)
{
    // The version label still gets every event.
    if (watched == d->m_versionLabel && event->type() == QEvent::MouseButtonDblClick)
        emit sigShowDebuggerWindow();
    return QWidget::eventFilter(watched, event);
}

void KXSetting::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }

void KXSetting::showEvent(QShowEvent *event)
{
    // Asked afresh on each show, since the current device may have changed after the constructor
    // read it. Qt also sends this event when a minimised window is restored.
    updateDisplay(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    QWidget::showEvent(event);
}
