// What a key tells the plug-in of its action, through the plug-in server's senders
// (PluginEventSender). While a multi-action item is selected the key speaks for that item.
#include "keys/kxactioncanvaslabel.h"

#include "actions/builtinactiontypes.h"
#include "actions/plugineventsender.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
#include "keys/actionsecrets.h"
#include "scenes/kxprofilemanager.h"

namespace {

QString withoutHyphens(QString id)
{
    return id.remove(QLatin1Char('-'));
}

PluginEventSender *plugins()
{
    return PluginEventSender::instance();
}

// The title values of a multi-action item's current state.
struct ItemTitle
{
    QString title;
    QString family;
    int size = 8;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool show = true;
    QString alignment;
    QString colour;
};

ItemTitle itemTitle(const QJsonObject &item)
{
    const QJsonArray states = item.value(QStringLiteral("States")).toArray();
    const int index = item.value(QStringLiteral("State")).toInt();
    const QJsonObject state = index >= 0 && index < states.size() ? states.at(index).toObject() : QJsonObject();
    ItemTitle title;
    title.title = state.value(QStringLiteral("Title")).toString();
    title.family = state.value(QStringLiteral("FontFamily")).toString();
    if (title.family.isEmpty())
        title.family = Utilities::getSoftwareDefaultFontFamily();
    const QJsonValue size = state.value(QStringLiteral("FontSize"));
    if (size.isString())
        title.size = size.toString().toInt();
    else if (!size.isUndefined())
        title.size = size.toInt();
    if (title.size == 0)
        title.size = 8;
    const QString style = state.value(QStringLiteral("FontStyle")).toString();
    title.bold = style.contains(QLatin1String("Bold"));
    title.italic = style.contains(QLatin1String("Italic"));
    title.underline = state.value(QStringLiteral("FontUnderline")).toBool();
    title.show = state.value(QStringLiteral("ShowTitle")).toBool(true);
    title.alignment = state.value(QStringLiteral("TitleAlignment")).toString();
    if (title.alignment.isEmpty())
        title.alignment = QStringLiteral("bottom");
    const QColor colour = QColor::fromString(state.value(QStringLiteral("TitleColor")).toString());
    title.colour = colour.isValid() ? colour.name() : QStringLiteral("#ffffff");
    return title;
}

bool itemEventsAllowed(const QString &uuid, const QStringList &uuids)
{
    if (uuids.isEmpty())
        return true;
    static const QStringList kinds{
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"), QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"), QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"), QStringLiteral("com.quenby.trevix.multiactions.random")};
    return kinds.contains(uuid);
}

// One item of a multi-action that an item event speaks for.
struct ChosenItem
{
    QJsonObject object;
    QString uuid;
    QString context;
    QJsonObject settings;
    int state = 0;
    int width = 0;
    int height = 0;
};

// The items with a type id (all, or those of the listed ids) in the order of Actions.
void forChosenItems(const ActionData &action, const QStringList &uuids,
                    const std::function<void(const ChosenItem &)> &send)
{
    if (!itemEventsAllowed(action.UUID, uuids))
        return;
    for (const QJsonValue &value : action.Actions) {
        ChosenItem item;
        item.object = value.toObject();
        item.uuid = item.object.value(QStringLiteral("UUID")).toString();
        if (item.uuid.isEmpty() || (!uuids.isEmpty() && !uuids.contains(item.uuid)))
            continue;
        item.context = withoutHyphens(item.object.value(QStringLiteral("ActionID")).toString());
        item.settings = ActionSecrets::withoutSecrets(item.uuid, item.object.value(QStringLiteral("Settings")).toObject());
        item.state = item.object.value(QStringLiteral("State")).toInt();
        item.width = item.object.value(QStringLiteral("Width")).toInt();
        item.height = item.object.value(QStringLiteral("Height")).toInt();
        send(item);
    }
}

} // namespace

QString KXActionCanvasLabel::getActionUUID() const
{
    if (m_selectedItem == -1)
        return m_action.UUID;
    return getMultiActionItemData(m_selectedItem).value(QStringLiteral("UUID")).toString();
}

QString KXActionCanvasLabel::getActionID() const
{
    if (m_selectedItem == -1)
        return m_action.ActionID;
    return getMultiActionItemData(m_selectedItem).value(QStringLiteral("ActionID")).toString();
}

void KXActionCanvasLabel::setActionID(const QString &id)
{
    if (m_selectedItem == -1) {
        changeAction([&](ActionData &action) { action.ActionID = id; });
        storeAction();
        return;
    }
    if (m_selectedItem >= 0 && m_selectedItem < m_action.Actions.size()) {
        QJsonObject item = getMultiActionItemData(m_selectedItem);
        item.insert(QStringLiteral("ActionID"), id);
        setMultiActionItemData(item, m_selectedItem);
    }
}

QString KXActionCanvasLabel::getContext()
{
    if (m_action.UUID.isEmpty())
        return QString();
    if (getActionID().isEmpty())
        setActionID(KXProfileManager::instance()->getTheUniqueActionID());
    return withoutHyphens(getActionID());
}

QString KXActionCanvasLabel::getThisContext()
{
    if (m_action.UUID.isEmpty())
        return QString();
    return withoutHyphens(m_action.ActionID);
}

void KXActionCanvasLabel::setPropertyInspectorContext(const QString &context)
{
    if (!m_propertyInspectorContext.isEmpty())
        propertyInspectorDidDisappear();
    m_propertyInspectorContext = context;
}

QJsonObject KXActionCanvasLabel::pluginSettings() const
{
    return ActionSecrets::withoutSecrets(getActionUUID(), getSettings(-2));
}

void KXActionCanvasLabel::willAppear()
{
    plugins()->willAppear(getActionUUID(), getContext(), getCurrentDeviceUUID(), pluginSettings(), m_column, m_row,
                         m_controller, getState(-2), isInMultiAction(), m_thisSerialNumber, getTouchbarWidth(),
                         getTouchbarHeight());
}

void KXActionCanvasLabel::willDisappear()
{
    plugins()->willDisappear(getActionUUID(), getContext(), getCurrentDeviceUUID(), pluginSettings(), m_column, m_row,
                            getState(-2), isInMultiAction(), m_controller, m_thisSerialNumber, getTouchbarWidth(),
                            getTouchbarHeight());
}

void KXActionCanvasLabel::pluginDeleteAction()
{
    plugins()->deleteAction(getActionUUID(), getContext(), getCurrentDeviceUUID(), pluginSettings(), m_column, m_row,
                           getState(-2), isInMultiAction(), m_controller, m_thisSerialNumber, getTouchbarWidth(),
                           getTouchbarHeight());
}

void KXActionCanvasLabel::titleParametersDidChange()
{
    plugins()->titleParametersDidChange(
        getActionUUID(), getContext(), getCurrentDeviceUUID(), pluginSettings(), m_column, m_row, getState(-2),
        getTitle(-1, -2), getTitleFontFramily(-1, -2), getTitleFontSize(-1, -2), getTitleItalicState(-1, -2),
        getTitleBoldState(-1, -2), getTitleUnderlineState(-1, -2), getShowTitleState(-1, -2),
        getTitleAlignment(-1, -2), getTitleColor(-1, -2).name(), m_controller, m_thisSerialNumber,
        getTouchbarWidth(), getTouchbarHeight());
}

void KXActionCanvasLabel::keyDown()
{
    plugins()->keyDown(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(), m_column,
                      m_row, getState(-2), isInMultiAction(), m_thisSerialNumber, getTouchbarWidth(),
                      getTouchbarHeight());
}

void KXActionCanvasLabel::keyUp()
{
    plugins()->keyUp(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(), m_column,
                    m_row, getState(-2), isInMultiAction(), m_thisSerialNumber, getTouchbarWidth(),
                    getTouchbarHeight());
}

void KXActionCanvasLabel::keyDown(const QPoint &point, bool left)
{
    plugins()->keyDown(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(), m_column,
                      m_row, getState(-2), isInMultiAction(), m_thisSerialNumber, point, left, getTouchbarWidth(),
                      getTouchbarHeight());
}

void KXActionCanvasLabel::keyUp(const QPoint &point, bool left)
{
    plugins()->keyUp(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(), m_column,
                    m_row, getState(-2), isInMultiAction(), m_thisSerialNumber, point, left, getTouchbarWidth(),
                    getTouchbarHeight());
}

void KXActionCanvasLabel::sendDeviceCoordinates(const QPoint &point, bool left)
{
    plugins()->sendDeviceCoordinates(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller,
                                    pluginSettings(), m_column, m_row, getState(-2), isInMultiAction(),
                                    m_thisSerialNumber, point, left, getTouchbarWidth(), getTouchbarHeight());
}

void KXActionCanvasLabel::dialDown()
{
    plugins()->dialDown(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(),
                       m_column, m_row, m_thisSerialNumber, getTouchbarWidth(), getTouchbarHeight());
}

void KXActionCanvasLabel::dialUp()
{
    plugins()->dialUp(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(), m_column,
                     m_row, m_thisSerialNumber, getTouchbarWidth(), getTouchbarHeight());
}

void KXActionCanvasLabel::dialRotate(int ticks, bool pressed)
{
    plugins()->dialRotate(getActionUUID(), getContext(), getCurrentDeviceUUID(), pluginSettings(), m_column, m_row,
                         ticks, pressed, m_thisSerialNumber, getTouchbarWidth(), getTouchbarHeight());
}

void KXActionCanvasLabel::TouchTap(int x, int y, int row, bool hold)
{
    plugins()->touchTap(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_controller, pluginSettings(),
                       m_column, row, x, y, m_thisSerialNumber, hold, QJsonObject(), getTouchbarWidth(),
                       getTouchbarHeight());
}

bool KXActionCanvasLabel::screenTouchPoint(int &x, int &y) const
{
    const QString model = getCurrentDeviceUUID();
    if (!DeviceModelRecords::of(model).isGrelpScreen())
        return false;
    const QSize image = Utilities::getDeviceSize(model, m_controller, m_tmpMotionGraphImage.size(), m_largeButton ? 1 : 0);
    const int n = Utilities::mapToSoftwareLocation(QString::fromUtf8(ModelKeys::Grelp), m_location) - 1;
    const int column = n % 5;
    const int row = n / 5;
    x = image.height() / 2 + column * 163 + 55;
    y = image.width() / 2 + row * 163 + 29;
    return true;
}

void KXActionCanvasLabel::keyDownCord()
{
    int x = 0, y = 0;
    if (screenTouchPoint(x, y))
        plugins()->keyDownCord(getCurrentDeviceUUID(), m_controller, pluginSettings(), x, y, QSize(854, 480),
                              isInMultiAction(), m_thisSerialNumber);
}

void KXActionCanvasLabel::keyUpCord()
{
    int x = 0, y = 0;
    if (screenTouchPoint(x, y))
        plugins()->keyUpCord(getCurrentDeviceUUID(), m_controller, pluginSettings(), x, y, QSize(854, 480),
                            isInMultiAction(), m_thisSerialNumber);
}

void KXActionCanvasLabel::propertyInspectorDidAppear()
{
    plugins()->propertyInspectorDidAppear(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_thisSerialNumber);
}

void KXActionCanvasLabel::propertyInspectorDidDisappear()
{
    plugins()->propertyInspectorDidDisappear(getActionUUID(), getContext(), getCurrentDeviceUUID(), m_thisSerialNumber);
}

void KXActionCanvasLabel::sendToPlugin(const QString &message)
{
    plugins()->sendToPlugin(getActionUUID(), getContext(), message);
}

void KXActionCanvasLabel::sendToPropertyInspector(const QString &message)
{
    plugins()->sendToPropertyInspector(m_propertyInspectorContext, getContext(), message);
}

void KXActionCanvasLabel::willAppearMultiActionItems(const QStringList &uuids)
{
    forChosenItems(m_action, uuids, [this](const ChosenItem &item) {
        plugins()->willAppear(item.uuid, item.context, getCurrentDeviceUUID(), item.settings, m_column, m_row,
                             m_controller, item.state, true, m_thisSerialNumber, item.width, item.height);
    });
}

void KXActionCanvasLabel::willDisappearMultiActionItems(const QStringList &uuids)
{
    forChosenItems(m_action, uuids, [this](const ChosenItem &item) {
        plugins()->willDisappear(item.uuid, item.context, getCurrentDeviceUUID(), item.settings, m_column, m_row,
                                item.state, true, m_controller, m_thisSerialNumber, item.width, item.height);
    });
}

void KXActionCanvasLabel::titleParametersDidChangeMultiActionItems(const QStringList &uuids)
{
    forChosenItems(m_action, uuids, [this](const ChosenItem &item) {
        const ItemTitle title = itemTitle(item.object);
        plugins()->titleParametersDidChange(item.uuid, item.context, getCurrentDeviceUUID(), item.settings, m_column,
                                           m_row, item.state, title.title, title.family, title.size, title.italic,
                                           title.bold, title.underline, title.show, title.alignment, title.colour,
                                           m_controller, m_thisSerialNumber, item.width, item.height);
    });
}
