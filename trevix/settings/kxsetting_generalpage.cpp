// The General page: version and update check, language, the device's name, start at login,
// maintenance buttons, automatic detection, the theme-card switch and the maker's line.
#include "settings/kxsetting.h"

#include "common/editionlanguageorder.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index shown for a stored index L in a list of n entries: L while it is inside the list,
// else the edition's fallback; unbounded editions keep L even past the end.
struct LanguageRule
{
    enum Kind { Bounded, Unbounded, Fixed } kind = Bounded;
    int fallback = 0;
};

LanguageRule languageRule(const QString &edition)
{
    static const QStringList fixed{QStringLiteral("VONTREL_ru"), QStringLiteral("IBRECDeck")};
    static const QStringList unbounded{QStringLiteral("VONTREL"),    QStringLiteral("BARSKO"),
                                       QStringLiteral("PELTRIN_TM_GRID"), QStringLiteral("QARNDovrin"),
                                       QStringLiteral("Lochvale"),   QStringLiteral("sovane")};
    static const QStringList ownLists{QStringLiteral("Kobbel"),       QStringLiteral("Bexlin"),
                                      QStringLiteral("OrvoRavlinTC"), QStringLiteral("QuenbyQOVW"),
                                      QStringLiteral("VONTREL_zh_CN"), QStringLiteral("GRAVOS_DECK"),
                                      QStringLiteral("Olvestra"),     QStringLiteral("TROSKEL"),
                                      QStringLiteral("trevixRavlin"), QStringLiteral("QUEMO"),
                                      QStringLiteral("VENTIK-ONE")};
    if (fixed.contains(edition))
        return {LanguageRule::Fixed, 0};
    if (unbounded.contains(edition))
        return {LanguageRule::Unbounded, 0};
    if (edition == QLatin1String("ESCARO"))
        return {LanguageRule::Bounded, 8};
    if (ownLists.contains(edition))
        return {LanguageRule::Bounded, 0};
    // The common list and the editions that extend it.
    return {LanguageRule::Bounded, 1};
}

bool usesCommonList(const QString &edition)
{
    return languageRule(edition).fallback == 1;
}

QString treeStyle(const QString &background)
{
    const QString rule = QStringLiteral("color: rgb(230, 230, 230); background-color: %1; border: none;").arg(background);
    return QStringLiteral("QTreeWidget { %1 outline: none; } QTreeWidget::item { %1 } QTreeWidget::item:hover { %1 }"
                          " QTreeWidget::item:selected:active { %1 } QTreeWidget::item:selected:!active { %1 }")
        .arg(rule);
}

} // namespace

void KXSetting::fillLanguageComboBox()
{
    const int stored = Utilities::getLanguage(m_edition);
    QStringList names;
    for (const EditionLanguageOrder::Entry &entry : EditionLanguageOrder::entries(m_edition))
        names.append(entry.nativeName);
    const LanguageRule rule = languageRule(m_edition);
    int chosen = stored;
    if (rule.kind == LanguageRule::Fixed)
        chosen = 0;
    else if (rule.kind == LanguageRule::Bounded && (stored < 0 || stored >= names.size()))
        chosen = rule.fallback;
    if (usesCommonList(m_edition) && DeviceModelRecords::of(Utilities::getCurrentDevice()).hasChineseOnlyLanguage()) {
        names = QStringList{QStringLiteral("中文")};
        chosen = 0;
    }
    Utilities::saveLanguage(chosen);
    setupComboBox(m_languageComboBox, names, 15);
    m_languageComboBox->setCurrentIndex(chosen);
    m_languageIndex = chosen;
    connect(m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
}

void KXSetting::buildGeneralPage()
{
    m_generalPage = new QWidget(this);
    m_generalPage->setStyleSheet(pageStyle());
    QWidget *page = m_generalPage;
    auto label = [page](const char *key, const QString &fallback) {
        auto *made = new QLabel(LanguageUtilities::text(key, fallback), page);
        made->setFixedHeight(30);
        return made;
    };
    auto button = [page](const char *key, const QString &fallback) {
        auto *made = new QPushButton(LanguageUtilities::text(key, fallback), page);
        made->setFixedHeight(30);
        return made;
    };
    const bool troskel = m_edition == QLatin1String("TROSKEL");

    m_versionTitleLabel = label("SoftwareVersion_", QStringLiteral("软件版本："));
    QString version = Utilities::getSoftwareVersion();
    if (m_edition == QLatin1String("QUEMO"))
        version.prepend(QLatin1Char('O'));
    m_versionLabel = new QLabel(version, page);
    m_versionLabel->setFixedHeight(30);
    m_versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_versionLabel->installEventFilter(this);
    m_checkUpdateButton = button("CheckForUpdates", QStringLiteral("检查更新..."));
    m_checkUpdateButton->setObjectName(QStringLiteral("checkUpdateButton"));
    connect(m_checkUpdateButton, &QPushButton::clicked, this, &KXSetting::checkForUpdates);

    m_languageLabel = label("Language_", QStringLiteral("语言："));
    m_languageComboBox = new QComboBox(page);
    fillLanguageComboBox();
    if (m_edition == QLatin1String("PELTRIN_TM_GRID")) {
        m_languageLabel->hide();
        m_languageComboBox->hide();
    }

    m_deviceNameLabel = label("DeviceName_", QStringLiteral("设备命名："));
    m_deviceNameEdit = new QLineEdit(page);
    m_deviceNameEdit->setFixedHeight(30);
    m_deviceNameEdit->setMaxLength(32);
    m_deviceNameEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { color: white; background-color: rgb(61, 61, 61); border: none; padding: 0 6px; "
        "selection-background-color: rgb(0, 120, 255); }"));
    connect(m_deviceNameEdit, &QLineEdit::editingFinished, this, &KXSetting::saveCurrentDeviceDisplayName);
    m_restoreNameButton = button("RestoreDefault", QStringLiteral("恢复默认"));
    m_restoreNameButton->setCursor(Qt::PointingHandCursor);
    m_restoreNameButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(0, 120, 255); background: transparent; border: none; padding: 0 4px; } "
        "QPushButton:hover { color: rgb(70, 160, 255); }"));
    connect(m_restoreNameButton, &QPushButton::clicked, this, &KXSetting::resetCurrentDeviceDisplayName);
    m_forgetDeviceButton = button("ForgetDevice", QStringLiteral("忘记设备"));
    connect(m_forgetDeviceButton, &QPushButton::clicked, this, &KXSetting::forgetCurrentDevice);
    refreshDeviceNameRow();

    m_screenStateCheckBox = new QCheckBox(
        LanguageUtilities::text("ScreenShutDownState", QStringLiteral("屏幕熄屏后设备保持常亮")), page);
    m_screenStateCheckBox->setStyleSheet(QStringLiteral("color: white;"));
    connect(m_screenStateCheckBox, &QCheckBox::toggled, this,
            [](bool on) { Utilities::saveScreenDeviceState(Utilities::getCurrentDevice(), on); });

    m_bootUpTree = new QTreeWidget(page);
    m_bootUpTree->setHeaderHidden(true);
    m_bootUpTree->setRootIsDecorated(false);
    m_bootUpTree->setExpandsOnDoubleClick(false);
    m_bootUpTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bootUpTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bootUpTree->setAnimated(true);
    m_bootUpTree->setMinimumHeight(30);
    m_bootUpTree->setMaximumHeight(60);
    const QString treeBackground =
        m_edition == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#323338") : QStringLiteral("rgb(48, 48, 48)");
    m_bootUpTree->setStyleSheet(treeStyle(treeBackground));
    auto setUpItem = [this](QTreeWidgetItem *item, const char *key, const QString &fallback, const char *tipKey,
                            const QString &tip) {
        item->setText(0, LanguageUtilities::text(key, fallback));
        item->setToolTip(0, LanguageUtilities::text(tipKey, tip));
        item->setSizeHint(0, QSize(m_bootUpTree->width(), 30));
        item->setForeground(0, QColor(230, 230, 230));
        item->setBackground(0, QColor(48, 48, 48));
    };
    m_powerOnItem = new QTreeWidgetItem(m_bootUpTree);
    setUpItem(m_powerOnItem, "PowerOn", QStringLiteral("开机启动"), "PowerOnToolTips",
              QStringLiteral("系统启动时自动启动软件"));
    m_powerOnItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    m_minimizeItem = new QTreeWidgetItem(m_powerOnItem);
    setUpItem(m_minimizeItem, "Minimize", QStringLiteral("最小化"), "MinimizeToolTips",
              QStringLiteral("启动时最小化到系统托盘"));
    Qt::ItemFlags minimizeFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    if (m_powerOnItem->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
        minimizeFlags |= Qt::ItemIsEnabled;
    m_minimizeItem->setFlags(minimizeFlags);
    m_powerOnItem->setExpanded(true);
    connect(m_bootUpTree, &QTreeWidget::itemClicked, this, &KXSetting::bootUpItemClicked);

    m_productUsageCheckBox =
        new QCheckBox(LanguageUtilities::text("ProductUsageStatement", QStringLiteral("产品使用声明")), page);
    setupCheckBoxLook(m_productUsageCheckBox);
    m_productUsageCheckBox->setChecked(!Utilities::getParnoxAskNoMoreStatement());
    m_productUsageCheckBox->setVisible(m_edition == QLatin1String("Parnox"));
    connect(m_productUsageCheckBox, &QCheckBox::clicked, this,
            [](bool checked) { Utilities::setParnoxAskNoMoreStatement(!checked); });

    m_userGuideButton = button("UseGuiDance", QStringLiteral("操作指引"));
    connect(m_userGuideButton, &QPushButton::clicked, this, [this] { OpenUserGuiDance(); });
    m_resetDeviceButton = button("resetCurrentDevBtn", QStringLiteral("重置当前设备"));
    m_resetDeviceButton->setObjectName(QStringLiteral("resetDeviceButton"));
    connect(m_resetDeviceButton, &QPushButton::clicked, this, [this] { ResetCurrentDev(); });
    m_openFolderButton = button("OpenApplicationFolder", QStringLiteral("打开应用文件夹"));
    connect(m_openFolderButton, &QPushButton::clicked, this, &KXSetting::openCacheFolder);
    m_resetDataButton = button("ResetData", QStringLiteral("重置数据"));
    connect(m_resetDataButton, &QPushButton::clicked, this, &KXSetting::resetApplicationData);

    m_autoDetectCheckBox =
        new QCheckBox(LanguageUtilities::text("AutomaticallyDetect", QStringLiteral("自动检测并提示")), page);
    setupCheckBoxLook(m_autoDetectCheckBox);
    m_autoDetectCheckBox->setChecked(Utilities::isAutomaticallyDetect());
    connect(m_autoDetectCheckBox, &QCheckBox::toggled, this, [](bool on) { Utilities::setAutomaticallyDetect(on); });

    // "Themes" and the lower-cased "Card", with a blank between them unless the UI is Chinese.
    const QString themes = LanguageUtilities::text("Themes", QStringLiteral("主题"));
    const QString card = LanguageUtilities::text("Card", QStringLiteral("卡片")).toLower();
    const bool chinese = LanguageUtilities::instance()->getLanguageString().startsWith(QLatin1String("zh"));
    const bool blank = !themes.isEmpty() && !card.isEmpty() && !themes.back().isSpace() && !chinese;
    m_themeCardsCheckBox = new QCheckBox(themes + (blank ? QStringLiteral(" ") : QString()) + card, page);
    m_themeCardsCheckBox->setObjectName(QStringLiteral("themeCardsCheckBox"));
    m_themeCardsCheckBox->setFixedHeight(30);
    QFont themeFont = m_themeCardsCheckBox->font();
    themeFont.setPointSize(9);
    m_themeCardsCheckBox->setFont(themeFont);
    m_themeCardsCheckBox->setStyleSheet(QStringLiteral("QCheckBox { color: white; spacing: 6px; }"));
    m_themeCardsCheckBox->setChecked(Utilities::settingsValue(QStringLiteral("Tolvane/ShowThemeCards"), false).toBool());
    m_themeCardsCheckBox->hide();
    connect(m_themeCardsCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        Utilities::setSettingsValue(QStringLiteral("Tolvane/ShowThemeCards"), on);
        emit sigThemeCardsVisibilityChanged(on);
    });

    m_poweredByLabel = new QLabel(page);
    m_poweredByLabel->setAlignment(Qt::AlignCenter);
    const QString makerUrl = Utilities::settingsValue(QStringLiteral("Edition/MakerUrl"),
                                                         QStringLiteral("https://www.belmora.example"))
                                 .toString();
    m_poweredByLabel->setText(QStringLiteral("Powered By  <a style=\"color: white; ;\" href=\"%1\">Belmora</a>")
                                  .arg(makerUrl.toHtmlEscaped()));
    m_poweredByLabel->setOpenExternalLinks(true);
    m_poweredByLabel->setToolTip(makerUrl);
    m_poweredByLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                              | Qt::LinksAccessibleByKeyboard);
    m_poweredByLabel->setVisible(m_edition == QLatin1String("Quenby") || m_edition == QLatin1String("QARNDovrin"));

    auto *content = new QVBoxLayout;
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->addWidget(m_versionTitleLabel, 0);
    versionRow->addWidget(m_versionLabel, 0);
    versionRow->addWidget(m_checkUpdateButton, 1);
    if (troskel) {
        m_checkUpdateButton->hide();
        versionRow->addStretch();
    }
    content->addLayout(versionRow);
    content->addLayout(makeRow(m_languageLabel, m_languageComboBox));
    QHBoxLayout *nameRow = makeRow(m_deviceNameLabel, m_deviceNameEdit);
    nameRow->addWidget(m_restoreNameButton, 0);
    content->addLayout(nameRow);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_forgetDeviceButton, m_screenStateCheckBox, m_bootUpTree, m_productUsageCheckBox, m_userGuideButton,
             m_resetDeviceButton, m_openFolderButton, m_resetDataButton, m_autoDetectCheckBox, m_themeCardsCheckBox})
        content->addWidget(widget);
    content->addStretch();
    content->addWidget(m_poweredByLabel);
    content->addSpacing(10);
    setPageFrame(page, content);
    // The frame's own stretch goes after the last spacing; the row order above is the page's.
    m_userGuideButton->hide();
    for (QWidget *hidden : {static_cast<QWidget *>(m_deviceNameLabel), static_cast<QWidget *>(m_deviceNameEdit),
                            static_cast<QWidget *>(m_restoreNameButton), static_cast<QWidget *>(m_forgetDeviceButton),
                            static_cast<QWidget *>(m_screenStateCheckBox)})
        hidden->hide();
}

void KXSetting::refreshDeviceNameRow()
{
    if (!m_deviceNameEdit)
        return;
    m_deviceNameEdit->setText(Utilities::getDeviceDisplayName(m_currentModelKey, m_currentSerialNumber,
                                                              KXCoreConfiguration::getDeviceInfoName(m_currentModelKey)));
    const bool named = !m_currentModelKey.isEmpty();
    m_deviceNameLabel->setEnabled(named);
    m_deviceNameEdit->setEnabled(named);
    m_restoreNameButton->setEnabled(named);
    m_forgetDeviceButton->setEnabled(named);
}
