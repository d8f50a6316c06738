// The General page: version and update check, language, the device's name, start at login,
// maintenance buttons, automatic detection, the theme-card switch, the on-screen virtual
// device and the maker's line.
#include "settings/kxsetting_p.h"
#include "settings/virtualdevicerow.h"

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
    // Bounded replaces an index outside the list by fallback, Unbounded keeps it, and Fixed starts
    // from entry 0 whatever is stored.
    enum Kind { Bounded, Unbounded, Fixed } kind = Bounded;
    // Read by fillLanguageComboBox for Bounded alone; usesCommonList also takes the value 1 as the
    // mark of the common list.
    int fallback = 0;
};

// Edition names are compared whole and case-sensitively, so VONTREL, VONTREL_ru and VONTREL_zh_CN
// fall under three different rules. A name found in none of the tests, an empty one included, gets
// the common list's rule.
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
    // Index 8 is the ninth entry, as indexes count from 0.
    if (edition == QLatin1String("ESCARO"))
        return {LanguageRule::Bounded, 8};
    if (ownLists.contains(edition))
        return {LanguageRule::Bounded, 0};
    // The common list and the editions that extend it.
    return {LanguageRule::Bounded, 1};
}

bool usesCommonList(const QString &edition)
{
    // The fallback value doubles as the marker here. An edition with its own list must therefore
    // not be given fallback 1, or fillLanguageComboBox would apply the Chinese-only case to it as
    // well.
    return languageRule(edition).fallback == 1;
}

// Hover and both selected states get the same colours as the plain row, so pointing at or clicking
// a row does not change its look. A single arg call fills all the %1 places at once.
QString treeStyle(const QString &background)
{
    const QString rule = QStringLiteral("color: rgb(230, 230, 230); background-color: %1; border: none;").arg(background);
    return QStringLiteral("QTreeWidget { %1 outline: none; } QTreeWidget::item { %1 } QTreeWidget::item:hover { %1 }"
                          " QTreeWidget::item:selected:active { %1 } QTreeWidget::item:selected:!active { %1 }")
        .arg(rule);
}

} // namespace

// Works out the entry to show in three steps: the edition's rule, the Chinese-only device, then
// the language the interface really uses. The combo box must exist before the call, and the stored
// language is read but not written.
void KXSetting::fillLanguageComboBox()
{
    const int stored = Utilities::getLanguage(d->m_edition);
    const QString shownLanguage = LanguageUtilities::instance()->getLanguageString();
    QList<EditionLanguageOrder::Entry> entries = EditionLanguageOrder::entries(d->m_edition);
    const LanguageRule rule = languageRule(d->m_edition);
    // A stored index that names no language of the list starts the interface in English.
    const bool storedNamesNone = stored < 0 || stored >= entries.size();
    // With ten entries and 12 stored, Unbounded keeps 12, Fixed takes 0 and ESCARO takes 8. With 3
    // stored, Bounded and Unbounded both keep 3.
    int chosen = stored;
    if (rule.kind == LanguageRule::Fixed)
        chosen = 0;
    else if (rule.kind == LanguageRule::Bounded && storedNamesNone)
        chosen = rule.fallback;
    // The Varnok Pro offers Chinese alone, but only while the interface is in Chinese: the
    // one entry could not show another language, so the edition's list stays then.
    if (usesCommonList(d->m_edition) && DeviceModelRecords::of(Utilities::getCurrentDevice()).hasChineseOnlyLanguage()
        && shownLanguage == QLatin1String("zh_CN")) {
        // The single entry carries shownLanguage as its code and chosen is 0, so the search below
        // finds them equal and leaves the choice alone, even when the stored index was outside the
        // full list.
        entries = {EditionLanguageOrder::Entry{shownLanguage, QStringLiteral("中文")}};
        chosen = 0;
    }
    // The box shows the language the interface is in, when the list has it, rather than the
    // edition's fallback for a stored index past the list.
    if (storedNamesNone && (chosen < 0 || chosen >= entries.size() || entries.at(chosen).code != shownLanguage)) {
        // When no code matches, chosen stays as the rule left it. For an unbounded edition that
        // can be past the end, and the combo box then shows no selection.
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).code == shownLanguage)
                chosen = i;
        }
    }
    QStringList names;
    for (const EditionLanguageOrder::Entry &entry : std::as_const(entries))
        names.append(entry.nativeName);
    // Only the user's pick in the box is stored (switchLanguage): building the page keeps the
    // stored language as it is.
    setupComboBox(d->m_languageComboBox, names, 15);
    d->m_languageComboBox->setCurrentIndex(chosen);
    // Holds the index worked out for the box, which can differ from the stored one when that names
    // no entry.
    d->m_languageIndex = chosen;
    // Connected after setCurrentIndex, which would otherwise emit currentIndexChanged and run
    // switchLanguage while the page is being built.
    connect(d->m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
}

// Creates the widgets first, as children of the page, which owns them, then puts them into the
// layout and at last hides some. The position on the page follows the layout code at the end, not
// the order of creation. The edition must be set before the call, since it decides texts, colours
// and visibility.
void KXSetting::buildGeneralPage()
{
    d->m_generalPage = new QWidget(this);
    d->m_generalPage->setStyleSheet(pageStyle());
    QWidget *page = d->m_generalPage;
    // This helper and the one for buttons capture the page pointer by value and give their widgets
    // the same height of 30, so that the parts of a row line up.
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
    const bool troskel = d->m_edition == QLatin1String("TROSKEL");

    d->m_versionTitleLabel = label("SoftwareVersion_", QStringLiteral("软件版本："));
    QString version = Utilities::getSoftwareVersion();
    // A version 1.2 is shown as O1.2 in this edition; only the label's text changes.
    if (d->m_edition == QLatin1String("QUEMO"))
        version.prepend(QLatin1Char('O'));
    d->m_versionLabel = new QLabel(version, page);
    d->m_versionLabel->setFixedHeight(30);
    d->m_versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A QLabel has no clicked signal; through the filter KXSetting sees the label's events before
    // the label does.
    d->m_versionLabel->installEventFilter(this);
    d->m_checkUpdateButton = button("CheckForUpdates", QStringLiteral("检查更新..."));
    d->m_checkUpdateButton->setObjectName(QStringLiteral("checkUpdateButton"));
    connect(d->m_checkUpdateButton, &QPushButton::clicked, this, &KXSetting::checkForUpdates);

    d->m_languageLabel = label("Language_", QStringLiteral("语言："));
    d->m_languageComboBox = new QComboBox(page);
    fillLanguageComboBox();
    // Hidden only after filling, so the box and m_languageIndex are set up in this edition too.
    if (d->m_edition == QLatin1String("PELTRIN_TM_GRID")) {
        d->m_languageLabel->hide();
        d->m_languageComboBox->hide();
    }

    d->m_deviceNameLabel = label("DeviceName_", QStringLiteral("设备命名："));
    d->m_deviceNameEdit = new QLineEdit(page);
    d->m_deviceNameEdit->setFixedHeight(30);
    // The limit also applies to setText: a display name of 40 characters appears here cut to its
    // first 32.
    d->m_deviceNameEdit->setMaxLength(32);
    d->m_deviceNameEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { color: white; background-color: rgb(61, 61, 61); border: none; padding: 0 6px; "
        "selection-background-color: rgb(0, 120, 255); }"));
    // editingFinished comes on Return or when the field loses focus, not at each key, and setText
    // does not emit it. Refreshing the row therefore does not save the name again.
    connect(d->m_deviceNameEdit, &QLineEdit::editingFinished, this, &KXSetting::saveCurrentDeviceDisplayName);
    d->m_restoreNameButton = button("RestoreDefault", QStringLiteral("恢复默认"));
    d->m_restoreNameButton->setCursor(Qt::PointingHandCursor);
    d->m_restoreNameButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(0, 120, 255); background: transparent; border: none; padding: 0 4px; } "
        "QPushButton:hover { color: rgb(70, 160, 255); }"));
    connect(d->m_restoreNameButton, &QPushButton::clicked, this, &KXSetting::resetCurrentDeviceDisplayName);
    d->m_forgetDeviceButton = button("ForgetDevice", QStringLiteral("忘记设备"));
    connect(d->m_forgetDeviceButton, &QPushButton::clicked, this, &KXSetting::forgetCurrentDevice);
    // Has to follow the creation of the label, the edit and both buttons: the method tests only
    // the edit for null, then uses all four.
    refreshDeviceNameRow();

    d->m_screenStateCheckBox = new QCheckBox(
        LanguageUtilities::text("ScreenShutDownState", QStringLiteral("屏幕熄屏后设备保持常亮")), page);
    d->m_screenStateCheckBox->setStyleSheet(QStringLiteral("color: white;"));
    // The device is looked up at the moment of the toggle, so the state goes to the device current
    // then, not to the one current when the page was built.
    connect(d->m_screenStateCheckBox, &QCheckBox::toggled, this,
            [](bool on) { Utilities::saveScreenDeviceState(Utilities::getCurrentDevice(), on); });

    d->m_bootUpTree = new QTreeWidget(page);
    d->m_bootUpTree->setHeaderHidden(true);
    d->m_bootUpTree->setRootIsDecorated(false);
    d->m_bootUpTree->setExpandsOnDoubleClick(false);
    d->m_bootUpTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_bootUpTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_bootUpTree->setAnimated(true);
    d->m_bootUpTree->setMinimumHeight(30);
    // Room for two rows of 30, the start-at-login row and its child; with both scroll bars off, a
    // third row would be cut off.
    d->m_bootUpTree->setMaximumHeight(60);
    const QString treeBackground =
        d->m_edition == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#323338") : QStringLiteral("rgb(48, 48, 48)");
    d->m_bootUpTree->setStyleSheet(treeStyle(treeBackground));
    auto setUpItem = [this](QTreeWidgetItem *item, const char *key, const QString &fallback, const char *tipKey,
                            const QString &tip) {
        item->setText(0, LanguageUtilities::text(key, fallback));
        item->setToolTip(0, LanguageUtilities::text(tipKey, tip));
        item->setSizeHint(0, QSize(d->m_bootUpTree->width(), 30));
        item->setForeground(0, QColor(230, 230, 230));
        item->setBackground(0, QColor(48, 48, 48));
    };
    d->m_powerOnItem = new QTreeWidgetItem(d->m_bootUpTree);
    setUpItem(d->m_powerOnItem, "PowerOn", QStringLiteral("开机启动"), "PowerOnToolTips",
              QStringLiteral("系统启动时自动启动软件"));
    d->m_powerOnItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // A child of the start-at-login row, because minimizing at the start depends on that row being
    // checked.
    d->m_minimizeItem = new QTreeWidgetItem(d->m_powerOnItem);
    setUpItem(d->m_minimizeItem, "Minimize", QStringLiteral("最小化"), "MinimizeToolTips",
              QStringLiteral("启动时最小化到系统托盘"));
    Qt::ItemFlags minimizeFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // The child can be clicked only if its parent is checked at this point. An item without a
    // check state reads as 0, which is Qt::Unchecked, and leaves the child disabled.
    if (d->m_powerOnItem->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
        minimizeFlags |= Qt::ItemIsEnabled;
    d->m_minimizeItem->setFlags(minimizeFlags);
    // The root shows no arrow and a double click does not unfold it, so the child row has to be
    // opened from code.
    d->m_powerOnItem->setExpanded(true);
    connect(d->m_bootUpTree, &QTreeWidget::itemClicked, this, &KXSetting::bootUpItemClicked);

    d->m_productUsageCheckBox =
        new QCheckBox(LanguageUtilities::text("ProductUsageStatement", QStringLiteral("产品使用声明")), page);
    setupCheckBoxLook(d->m_productUsageCheckBox);
    // The stored flag means the opposite of the box: a ticked box stands for "ask no more" being
    // false. Both the reading here and the writing in the slot negate it, and they must stay in
    // step.
    d->m_productUsageCheckBox->setChecked(!Utilities::getParnoxAskNoMoreStatement());
    d->m_productUsageCheckBox->setVisible(d->m_edition == QLatin1String("Parnox"));
    // clicked comes from the user's action alone, so a setChecked from code does not write the
    // setting, unlike toggled on the other boxes.
    connect(d->m_productUsageCheckBox, &QCheckBox::clicked, this,
            [](bool checked) { Utilities::setParnoxAskNoMoreStatement(!checked); });

    d->m_userGuideButton = button("UseGuiDance", QStringLiteral("操作指引"));
    connect(d->m_userGuideButton, &QPushButton::clicked, this, [this] { OpenUserGuiDance(); });
    d->m_resetDeviceButton = button("resetCurrentDevBtn", QStringLiteral("重置当前设备"));
    d->m_resetDeviceButton->setObjectName(QStringLiteral("resetDeviceButton"));
    connect(d->m_resetDeviceButton, &QPushButton::clicked, this, [this] { ResetCurrentDev(); });
    d->m_openFolderButton = button("OpenApplicationFolder", QStringLiteral("打开应用文件夹"));
    connect(d->m_openFolderButton, &QPushButton::clicked, this, &KXSetting::openCacheFolder);
    d->m_resetDataButton = button("ResetData", QStringLiteral("重置数据"));
    d->m_resetDataButton->setObjectName(QStringLiteral("resetDataButton"));
    connect(d->m_resetDataButton, &QPushButton::clicked, this, &KXSetting::resetApplicationData);

    d->m_autoDetectCheckBox =
        new QCheckBox(LanguageUtilities::text("AutomaticallyDetect", QStringLiteral("自动检测并提示")), page);
    setupCheckBoxLook(d->m_autoDetectCheckBox);
    // Set before the connection, as toggled also fires for changes made by code and would write
    // the value just read back to the settings.
    d->m_autoDetectCheckBox->setChecked(Utilities::isAutomaticallyDetect());
    connect(d->m_autoDetectCheckBox, &QCheckBox::toggled, this, [](bool on) { Utilities::setAutomaticallyDetect(on); });

    // "Themes" and the lower-cased "Card", with a blank between them unless the UI is Chinese.
    const QString themes = LanguageUtilities::text("Themes", QStringLiteral("主题"));
    // Lower-cased because the word stands second in the joined text: "Themes" and "Card" give
    // "Themes card", while the Chinese words are joined without a blank.
    const QString card = LanguageUtilities::text("Card", QStringLiteral("卡片")).toLower();
    const bool chinese = LanguageUtilities::instance()->getLanguageString().startsWith(QLatin1String("zh"));
    // The emptiness test must come before back(), which may not be called on an empty string. A
    // first word that already ends in a space gets no second one.
    const bool blank = !themes.isEmpty() && !card.isEmpty() && !themes.back().isSpace() && !chinese;
    d->m_themeCardsCheckBox = new QCheckBox(themes + (blank ? QStringLiteral(" ") : QString()) + card, page);
    d->m_themeCardsCheckBox->setObjectName(QStringLiteral("themeCardsCheckBox"));
    d->m_themeCardsCheckBox->setFixedHeight(30);
    QFont themeFont = d->m_themeCardsCheckBox->font();
    themeFont.setPointSize(9);
    d->m_themeCardsCheckBox->setFont(themeFont);
    d->m_themeCardsCheckBox->setStyleSheet(QStringLiteral("QCheckBox { color: white; spacing: 6px; }"));
    // Off until the user has switched it on once. The key must be the same as the one written in
    // the slot below.
    d->m_themeCardsCheckBox->setChecked(Utilities::settingsValue(QStringLiteral("Tolvane/ShowThemeCards"), false).toBool());
    d->m_themeCardsCheckBox->hide();
    connect(d->m_themeCardsCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        // Stored before the signal goes out, so a directly connected slot that reads the setting
        // already finds the new value.
        Utilities::setSettingsValue(QStringLiteral("Tolvane/ShowThemeCards"), on);
        emit sigThemeCardsVisibilityChanged(on);
    });

    // The on-screen virtual device: kept in the device picker, toggled by its hot key.
    d->m_virtualDeviceRow = new VirtualDeviceRow(page);
    connect(d->m_virtualDeviceRow, &VirtualDeviceRow::sigKept, this, &KXSetting::addVirtualDevice);
    // Passed straight on from the row, without a slot of this class in between.
    connect(d->m_virtualDeviceRow, &VirtualDeviceRow::sigHotKeyPressed, this, &KXSetting::sigHotKeyToVirtualTrevix);

    d->m_poweredByLabel = new QLabel(page);
    d->m_poweredByLabel->setAlignment(Qt::AlignCenter);
    // The address can be replaced through the settings; the default applies when the key is
    // absent.
    const QString makerUrl = Utilities::settingsValue(QStringLiteral("Edition/MakerUrl"),
                                                         QStringLiteral("https://www.belmora.example"))
                                 .toString();
    d->m_poweredByLabel->setText(LanguageUtilities::text("PoweredBy",
                                                         QStringLiteral("Powered By  <a style=\"color: white; ;\" href=\"%1\">Belmora</a>"))
                                  .arg(makerUrl.toHtmlEscaped()));
    d->m_poweredByLabel->setOpenExternalLinks(true);
    // The tooltip gets the address as it was read, so the user can see where the link leads before
    // opening it.
    d->m_poweredByLabel->setToolTip(makerUrl);
    d->m_poweredByLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                              | Qt::LinksAccessibleByKeyboard);
    d->m_poweredByLabel->setVisible(d->m_edition == QLatin1String("Quenby") || d->m_edition == QLatin1String("QARNDovrin"));

    auto *content = new QVBoxLayout;
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->addWidget(d->m_versionTitleLabel, 0);
    versionRow->addWidget(d->m_versionLabel, 0);
    // The stretch of 1 gives the button the width the two labels leave over.
    versionRow->addWidget(d->m_checkUpdateButton, 1);
    // A hidden widget takes no room in a layout, so a stretch fills the button's place and keeps
    // the two labels at the left.
    if (troskel) {
        d->m_checkUpdateButton->hide();
        versionRow->addStretch();
    }
    content->addLayout(versionRow);
    content->addLayout(makeRow(d->m_languageLabel, d->m_languageComboBox));
    // The button is added to the row that makeRow returns, so it stands to the right of the edit
    // and keeps its natural width.
    QHBoxLayout *nameRow = makeRow(d->m_deviceNameLabel, d->m_deviceNameEdit);
    nameRow->addWidget(d->m_restoreNameButton, 0);
    content->addLayout(nameRow);
    // The order in this list is the order from top to bottom. Hidden widgets are included and
    // leave no gap; when shown later they appear at their place here.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             d->m_forgetDeviceButton, d->m_screenStateCheckBox, d->m_bootUpTree, d->m_productUsageCheckBox, d->m_userGuideButton,
             d->m_resetDeviceButton, d->m_openFolderButton, d->m_resetDataButton, d->m_autoDetectCheckBox, d->m_themeCardsCheckBox,
             d->m_virtualDeviceRow})
        content->addWidget(widget);
    // Takes up the spare height, which keeps the maker's line at the bottom of the content.
    content->addStretch();
    content->addWidget(d->m_poweredByLabel);
    content->addSpacing(10);
    setPageFrame(page, content);
    // The frame's own stretch goes after the last spacing; the row order above is the page's.
    d->m_userGuideButton->hide();
    // The casts give the list one element type, which the loop needs to deduce it. The widgets are
    // hidden, not deleted, so refreshDeviceNameRow can go on using them.
    for (QWidget *hidden : {static_cast<QWidget *>(d->m_deviceNameLabel), static_cast<QWidget *>(d->m_deviceNameEdit),
                            static_cast<QWidget *>(d->m_restoreNameButton), static_cast<QWidget *>(d->m_forgetDeviceButton),
                            static_cast<QWidget *>(d->m_screenStateCheckBox)})
        hidden->hide();
}

// Brings the name row in line with the current model key and serial number, so it has to run again
// after either changes. It returns at once while the edit does not exist.
void KXSetting::refreshDeviceNameRow()
{
    if (!d->m_deviceNameEdit)
        return;
    // The name from the core configuration goes along as the third argument, the default for the
    // display name.
    d->m_deviceNameEdit->setText(Utilities::getDeviceDisplayName(d->m_currentModelKey, d->m_currentSerialNumber,
                                                              KXCoreConfiguration::getDeviceInfoName(d->m_currentModelKey)));
    // Without a model key there is no device to name or forget, so the whole row and the forget
    // button are disabled. The serial number plays no part in this.
    const bool named = !d->m_currentModelKey.isEmpty();
    d->m_deviceNameLabel->setEnabled(named);
    d->m_deviceNameEdit->setEnabled(named);
    d->m_restoreNameButton->setEnabled(named);
    d->m_forgetDeviceButton->setEnabled(named);
}
