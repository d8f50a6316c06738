// Construction, look and the seams of the action list.
#include "actionlist/kxactiontreewidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QHeaderView>
#include <QTimer>

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "actionlist/kxactiontreewidgetitemdelegate.h"
#include "actionlist/kxsearchwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"
#include "store/kxstorecachehandler.h"

using namespace ActionListRoles;

namespace {

// The hook is a function-local static, built on first use, so it can be set before any list
// exists. It starts empty, which reloadActionState tests for, and all lists in the process share
// it.
KXActionTreeWidget::ActionStateReloader &reloader()
{
    static KXActionTreeWidget::ActionStateReloader hook;
    return hook;
}
KXActionTreeWidget::InteractiveBackgroundRegistrar &registrar()
{
    static KXActionTreeWidget::InteractiveBackgroundRegistrar hook;
    return hook;
}
KXActionTreeWidget::PluginEnabledCheck defaultEnabledCheck()
{
    return [](const QString &title, const QString &fileName, const QString &modelKey) {
        return KXStoreCacheHandler::isPluginEnabled(title, fileName, modelKey);
    };
}
KXActionTreeWidget::PluginEnabledCheck &enabledCheck()
{
    // Unlike the two hooks above, this one starts filled with the store cache's check, so
    // isObsEnabledFor can call it without testing it first.
    static KXActionTreeWidget::PluginEnabledCheck hook = defaultEnabledCheck();
    return hook;
}

// The style sheet's resource path goes to the list itself, while the two row colours are handed to
// the item delegate.
struct EditionLook
{
    QString styleSheet;
    QColor pluginRowColor;
    QColor actionRowColor;
};

// The match is exact and case-sensitive, and any other value, an empty one included, falls through
// to the default look. "ondavis", for example, gets the plain sheet and plug-in rows of 45, 45,
// 45.
EditionLook lookOf(const QString &edition)
{
    if (edition == QLatin1String("GRAVOS_DECK"))
        return {QStringLiteral(":/qss/ActionTreeWidget_GRAVOS_DECK.qss"), QColor(50, 51, 56), QColor(35, 35, 35)};
    if (edition == QLatin1String("Ondavis"))
        return {QStringLiteral(":/qss/ActionTreeWidget_Ondavis.qss"), QColor(44, 3, 50), QColor(112, 41, 121)};
    return {QStringLiteral(":/qss/ActionTreeWidget.qss"), QColor(45, 45, 45), QColor(35, 35, 35)};
}
} // namespace

void KXActionTreeWidget::setActionStateReloader(ActionStateReloader hook)
{
    reloader() = std::move(hook);
}

void KXActionTreeWidget::setInteractiveBackgroundRegistrar(InteractiveBackgroundRegistrar hook)
{
    registrar() = std::move(hook);
}

void KXActionTreeWidget::setPluginEnabledCheck(PluginEnabledCheck check)
{
    // An empty check restores the default instead of being stored, because calling an empty
    // std::function throws.
    enabledCheck() = check ? std::move(check) : defaultEnabledCheck();
}

KXActionTreeWidget::KXActionTreeWidget(QWidget *parent, KXSearchWidget *searchWidget)
    : QTreeWidget(parent), m_searchWidget(searchWidget)
{
    // The stored order is read on a thread of its own while the rows are made.
    KXActionStateDatabaseManager::instance()->prefetchPluginOrder();
    connect(this, &KXActionTreeWidget::sigUpdateMyself, this, &KXActionTreeWidget::onUpdateMyself);
    connect(KXPluginManager::instance(), &KXPluginManager::updatePluginShow, this, &KXActionTreeWidget::updatePluginShow);
    // Hidden before the sheet comes: the sheet's style change lays the view out, which sizes
    // a header that is shown.
    header()->hide();
    const EditionLook look = lookOf(KXCoreConfiguration::getSoftwareUUID());
    QFile sheet(look.styleSheet);
    // When the sheet cannot be opened the list goes on without it; the edition's row colours still
    // apply, since they come from the look and not from the sheet.
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // The width has to be set before the loaders run: makeGroupRow and makeActionRow copy width()
    // into each row's size hint, giving 260 x 50 for a group and 260 x 40 for an action.
    setFixedWidth(260);
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIndentation(0);

    m_delegate = new KXActionTreeWidgetItemDelegate(look.pluginRowColor, look.actionRowColor, this, searchWidget);
    setItemDelegate(m_delegate);

    // Drags start from the list's own event handling, never from Qt's.
    setDragEnabled(false);
    // This mode also stops the view from accepting drops, so code that wants them has to switch
    // them on after this call.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Without tracking, itemEntered would come only while a mouse button is held, and the NEW
    // marks' handler connected below would miss plain hovering.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);

    m_newIndicatorSaveTimer = new QTimer(this);
    m_newIndicatorSaveTimer->setSingleShot(true);
    m_newIndicatorSaveTimer->setInterval(150);
    connect(m_newIndicatorSaveTimer, &QTimer::timeout, this, &KXActionTreeWidget::flushPendingNewIndicatorStates);
    connect(this, &QTreeWidget::itemEntered, this, &KXActionTreeWidget::handleNewIndicatorItemEntered);

    m_modelLists = ActionListModelLists::make();

    loadPrivatePlugins();
    loadThirdPartyPlugins();
    loadThemePlugins();
    // Ordering comes after the three loaders because it works on the top-level rows they made.
    restorePluginOrder();

    // The search widget may be null. It learns of the list only once the rows are loaded and in
    // order.
    if (m_searchWidget)
        m_searchWidget->setActionTreeWidget(this);
}

KXActionTreeWidget::~KXActionTreeWidget()
{
    // The save timer is a child of this list and dies with it, so marks still waiting for its
    // timeout are written here, while the members are still alive.
    flushPendingNewIndicatorStates();
}

void KXActionTreeWidget::onUpdateMyself()
{
    update();
}

QString KXActionTreeWidget::builtinPluginsRoot()
{
    // The folder the plug-in manager scans for built-in plug-ins: Resources/plugins one level
    // above the program's folder, unless it was pointed elsewhere before its first scan.
    QString root = QDir::cleanPath(KXPluginManager::instance()->privatePluginsPath());
    return QDir::toNativeSeparators(root);
}

QString KXActionTreeWidget::customCategoryName() const
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
}

QTreeWidgetItem *KXActionTreeWidget::makeGroupRow(const QString &iconPath, const QString &displayText,
                                                   const QStringList &devices)
{
    // The 0 is the item type, not a parent: the row belongs to the caller until it is inserted
    // into a tree.
    auto *row = new QTreeWidgetItem(0);
    if (width() >= 0)
        row->setData(0, Qt::SizeHintRole, QSize(width(), 50));
    row->setData(0, IsGroupRole, true);
    row->setData(0, IconPathRole, iconPath);
    row->setData(0, DisplayTextRole, displayText);
    // Action rows keep their JSON object under this role; false here means a reader converting it
    // to an object gets an empty one.
    row->setData(0, ActionEntryRole, false);
    row->setData(0, DeviceListRole, devices);
    return row;
}

QJsonObject KXActionTreeWidget::languageTexts(const QString &languageFile)
{
    QFile file(languageFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse gives a null document, which is no object, so bad JSON ends like a
    // missing file: empty texts, and the rows use the manifest's own.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

QTreeWidgetItem *KXActionTreeWidget::makeActionRow(const QJsonObject &action, const QJsonObject &manifest,
                                                    const QString &pluginsRoot, const QString &folderName,
                                                    const QJsonObject &languageTexts)
{
    const QString typeId = action.value(QStringLiteral("UUID")).toString();
    // Name and tooltip fall back separately. With a translated "Name" but no "Tooltip" in the
    // entry, the row shows the translated name with the manifest's tooltip.
    const QJsonObject texts = languageTexts.value(typeId).toObject();
    QString name = texts.value(QStringLiteral("Name")).toString();
    if (name.isEmpty())
        name = action.value(QStringLiteral("Name")).toString();
    QString tooltip = texts.value(QStringLiteral("Tooltip")).toString();
    if (tooltip.isEmpty())
        tooltip = action.value(QStringLiteral("Tooltip")).toString();
    auto *row = new QTreeWidgetItem(0);
    if (width() >= 0)
        row->setData(0, Qt::SizeHintRole, QSize(width(), 40));
    row->setData(0, IsGroupRole, false);
    // Root "/p", folder "a" and icon "img/x.png" give "/p/a/img/x.png". An action without an icon
    // gets the folder's path with a trailing separator, not an empty string.
    row->setData(0, IconPathRole,
                 QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName + QLatin1Char('/')
                                          + action.value(QStringLiteral("Icon")).toString()));
    row->setData(0, DisplayTextRole, name);
    row->setData(0, ActionEntryRole, action);
    row->setData(0, PluginManifestRole, manifest);
    row->setData(0, PluginRootRole, pluginsRoot);
    row->setData(0, PluginFolderRole, folderName);
    row->setData(0, Qt::ToolTipRole, tooltip);
    return row;
}

// The row is recognised by its display text, so it must have been made with the same
// customCategoryName(). The result is null while no top-level row carries that text.
QTreeWidgetItem *KXActionTreeWidget::findCustomRow() const
{
    const QString custom = customCategoryName();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        if (row->data(0, DisplayTextRole).toString() == custom)
            return row;
    }
    return nullptr;
}

bool KXActionTreeWidget::isObsEnabledForCurrentDevice()
{
    return isObsEnabledFor(QString());
}

bool KXActionTreeWidget::isObsEnabledFor(const QString &modelKey)
{
    return enabledCheck()(QStringLiteral("OBS Studio"), QStringLiteral("com.quenby.trevix.obsstudio.doVideva"), modelKey);
}

void KXActionTreeWidget::registerInteractiveBackground(const QJsonObject &manifest, const QString &root,
                                                       const QString &folder)
{
    // Calls made before a registrar is set are dropped, not kept for it.
    if (registrar())
        registrar()(manifest, root, folder);
}

void KXActionTreeWidget::reloadActionState()
{
    // The search widget is passed on as the constructor got it, so the hook has to expect null.
    if (reloader())
        reloader()(this, m_searchWidget);
}
