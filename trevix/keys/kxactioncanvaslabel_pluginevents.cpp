// What a key tells the plug-in of its action, through the plug-in server's senders
// (PluginEventSender). While a multi-action item is selected the key speaks for that item.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/builtinactiontypes.h"
#include "actions/plugineventsender.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/actionsecrets.h"
#include "scenes/kxprofilemanager.h"

namespace {

// Contexts are action ids without hyphens, "a1-b2" becoming "a1b2", while the stored ActionID
// keeps them. An id must pass through here before it is compared with a context.
QString withoutHyphens(QString id)
{
    return id.remove(QLatin1Char('-'));
}

PluginEventSender *plugins()
{
    return PluginEventSender::instance();
}

// The key as its own events describe it: its context is made on first use and the settings
// lose the text of a password action.
PluginEventContext keyEvent(KXActionCanvasLabel &key)
{
    PluginEventContext event = key.pluginEventContext();
    event.context = key.getContext();
    // The action's type id goes in with the settings, so it must still be set at this point.
    event.settings = ActionSecrets::withoutSecrets(event.actionUUID, event.settings);
    return event;
}

// A screen touch names the device only: no action, and no context is made for it.
PluginEventContext screenTouchEvent(const KXActionCanvasLabel &key)
{
    PluginEventContext event = key.pluginEventContext();
    event.settings = ActionSecrets::withoutSecrets(event.actionUUID, event.settings);
    // Cleared only after the settings were filtered, since the filter takes the type id.
    event.actionUUID.clear();
    event.context.clear();
    return event;
}

// The title values of a multi-action item's current state.
PluginTitleParameters itemTitle(const QJsonObject &item)
{
    const QJsonArray states = item.value(QStringLiteral("States")).toArray();
    const int index = item.value(QStringLiteral("State")).toInt();
    // A state index outside the list gives an empty object, and each value below then falls back
    // to its default: title shown, size 8, bottom, white.
    const QJsonObject state = index >= 0 && index < states.size() ? states.at(index).toObject() : QJsonObject();
    PluginTitleParameters title;
    title.title = state.value(QStringLiteral("Title")).toString();
    title.fontFamily = state.value(QStringLiteral("FontFamily")).toString();
    if (title.fontFamily.isEmpty())
        title.fontFamily = Utilities::getSoftwareDefaultFontFamily();
    title.fontSize = 8;
    // The size may be stored as text or as a number. "12" gives 12; text that is no number gives
    // 0, which the check below turns into 8.
    const QJsonValue size = state.value(QStringLiteral("FontSize"));
    if (size.isString())
        title.fontSize = size.toString().toInt();
    else if (!size.isUndefined())
        title.fontSize = size.toInt();
    if (title.fontSize == 0)
        title.fontSize = 8;
    const QString style = state.value(QStringLiteral("FontStyle")).toString();
    // One string carries both flags, so "Bold Italic" sets bold and italic. The match is
    // case-sensitive.
    title.bold = style.contains(QLatin1String("Bold"));
    title.italic = style.contains(QLatin1String("Italic"));
    title.underline = state.value(QStringLiteral("FontUnderline")).toBool();
    title.showTitle = state.value(QStringLiteral("ShowTitle")).toBool(true);
    title.alignment = state.value(QStringLiteral("TitleAlignment")).toString();
    if (title.alignment.isEmpty())
        title.alignment = QStringLiteral("bottom");
    const QColor colour = QColor::fromString(state.value(QStringLiteral("TitleColor")).toString());
    // name() gives the #rrggbb form, so a transparency in the stored colour is not passed on.
    title.color = colour.isValid() ? colour.name() : QStringLiteral("#ffffff");
    return title;
}

// An empty list means no filter, and the items of any action qualify. With a list, only the items
// of the container actions named below are looked at.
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

// The items with a type id (all, or those of the listed ids) in the order of Actions; each
// event speaks for its item on the key's device and place.
void forChosenItems(const KXActionCanvasLabel &key, const ActionData &action, const QStringList &uuids,
                    const std::function<void(const QJsonObject &item, const PluginEventContext &event)> &send)
{
    if (!itemEventsAllowed(action.UUID, uuids))
        return;
    // Taken once for the whole loop; each item starts from a copy, which is how the key's device
    // and place reach its event.
    const PluginEventContext ofKey = key.pluginEventContext();
    for (const QJsonValue &value : action.Actions) {
        const QJsonObject item = value.toObject();
        PluginEventContext event = ofKey;
        event.actionUUID = item.value(QStringLiteral("UUID")).toString();
        // An entry without a type id is skipped even when no list was given.
        if (event.actionUUID.isEmpty() || (!uuids.isEmpty() && !uuids.contains(event.actionUUID)))
            continue;
        // Unlike getContext, this makes no id: an item stored without an ActionID is sent with an
        // empty context.
        event.context = withoutHyphens(item.value(QStringLiteral("ActionID")).toString());
        // Filtered by the item's own type id, not by that of the action that holds it.
        event.settings =
            ActionSecrets::withoutSecrets(event.actionUUID, item.value(QStringLiteral("Settings")).toObject());
        event.state = item.value(QStringLiteral("State")).toInt();
        event.isInMultiAction = true;
        event.width = item.value(QStringLiteral("Width")).toInt();
        event.height = item.value(QStringLiteral("Height")).toInt();
        send(item, event);
    }
}

} // namespace

QString KXActionCanvasLabel::getActionUUID() const
{
    return d->model.settings().addressedUuid();
}

QString KXActionCanvasLabel::getActionID() const
{
    return d->model.settings().addressedActionId();
}

// Writes the id to whatever the key currently speaks for: its own action, which is changed and
// then stored, or the selected item, which is rewritten in its place in the list.
void KXActionCanvasLabel::setActionID(const QString &id)
{
    if (d->model.settings().addressesOwn()) {
        changeAction([&](ActionData &action) { action.ActionID = id; });
        storeAction();
        return;
    }
    const int index = d->model.settings().selectedItem();
    // With a selection outside the list the id is dropped without a word, and a getContext that
    // asked for it returns an empty string.
    if (index >= 0 && index < d->model.settings().itemCount())
        setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("ActionID"), id), index);
}

// Not a plain getter: the first call for an action without an id makes one and stores it, so even
// building an event can write the key's settings. A key without an action returns an empty string
// and gets no id, and this test looks at the key's own action even while an item is selected.
QString KXActionCanvasLabel::getContext()
{
    if (d->model.settings().action().UUID.isEmpty())
        return QString();
    if (getActionID().isEmpty())
        setActionID(KXProfileManager::instance()->getTheUniqueActionID());
    // Read again rather than taken from the new id, so the context matches what was really set.
    return withoutHyphens(getActionID());
}

// The context of the key's own action whatever item is selected. It never makes an id, so it may
// be empty for a key that has an action.
QString KXActionCanvasLabel::getThisContext()
{
    if (d->model.settings().action().UUID.isEmpty())
        return QString();
    return withoutHyphens(d->model.settings().action().ActionID);
}

void KXActionCanvasLabel::setPropertyInspectorContext(const QString &context)
{
    // The disappearance has to be told before the context is overwritten, while the old one is
    // still set. It is told for every non-empty old context, even when the new one is equal; the
    // appearance is left to the caller.
    if (!d->propertyInspectorContext.isEmpty())
        propertyInspectorDidDisappear();
    d->propertyInspectorContext = context;
}

void KXActionCanvasLabel::willAppear()
{
    plugins()->willAppear(keyEvent(*this));
}

void KXActionCanvasLabel::willDisappear()
{
    plugins()->willDisappear(keyEvent(*this));
}

void KXActionCanvasLabel::pluginDeleteAction()
{
    plugins()->deleteAction(keyEvent(*this));
}

void KXActionCanvasLabel::titleParametersDidChange()
{
    // Building the event may make and store an id, so this happens before the title values are
    // read.
    const PluginEventContext event = keyEvent(*this);
    PluginTitleParameters title;
    title.title = getTitle(-1, -2);
    title.fontFamily = getTitleFontFramily(-1, -2);
    title.fontSize = getTitleFontSize(-1, -2);
    title.italic = getTitleItalicState(-1, -2);
    title.bold = getTitleBoldState(-1, -2);
    title.underline = getTitleUnderlineState(-1, -2);
    title.showTitle = getShowTitleState(-1, -2);
    title.alignment = getTitleAlignment(-1, -2);
    title.color = getTitleColor(-1, -2).name();
    plugins()->titleParametersDidChange(event, title);
}

void KXActionCanvasLabel::keyDown()
{
    // keyEvent leads to getContext, so even a key press can be the moment an action receives its
    // id.
    plugins()->keyDown(keyEvent(*this));
}

void KXActionCanvasLabel::keyUp()
{
    plugins()->keyUp(keyEvent(*this));
}

void KXActionCanvasLabel::keyDown(const QPoint &point, bool left)
{
    plugins()->keyDown(keyEvent(*this), point, left);
}

void KXActionCanvasLabel::keyUp(const QPoint &point, bool left)
{
    plugins()->keyUp(keyEvent(*this), point, left);
}

void KXActionCanvasLabel::sendDeviceCoordinates(const QPoint &point, bool left)
{
    plugins()->sendDeviceCoordinates(keyEvent(*this), point, left);
}

void KXActionCanvasLabel::dialDown()
{
    plugins()->dialDown(keyEvent(*this));
}

void KXActionCanvasLabel::dialUp()
{
    // The lift of a held knob: a turn gathered while it was down is told before the lift.
    if (d->model.runner().isKnobHeld()) {
        // Done only for a knob marked as held. Any other lift goes straight to the event below.
        d->model.runner().setKnobHeld(false);
        d->model.runner().flushKnobTurn();
    }
    plugins()->dialUp(keyEvent(*this));
}

void KXActionCanvasLabel::dialRotate(int ticks, bool pressed)
{
    plugins()->dialRotate(keyEvent(*this), ticks, pressed);
}

void KXActionCanvasLabel::TouchTap(int x, int y, int row, bool hold)
{
    // The row is the touched part of the strip, not the key's own.
    PluginEventContext event = keyEvent(*this);
    // Only the row is replaced; the other values, such as context and settings, remain those of
    // the key.
    event.row = row;
    plugins()->touchTap(event, QPoint(x, y), hold, QJsonObject());
}

// Works out the point on the device screen that stands for this key. It returns false on models
// without a Grelp screen and then leaves x and y untouched.
bool KXActionCanvasLabel::screenTouchPoint(int &x, int &y) const
{
    const QString model = getCurrentDeviceUUID();
    if (!DeviceModelRecords::of(model).isGrelpScreen())
        return false;
    const QSize image = Utilities::getDeviceSize(model, d->controller, d->model.image().currentFrame().size(), d->largeButton ? 1 : 0);
    // The mapped location counts from 1, five keys to a row. Mapped location 8 gives n 7, so
    // column 2 and row 1; with a 100 by 100 image that is x 50 + 326 + 55 = 431 and y 50 + 163 +
    // 29 = 242.
    const int n = Utilities::mapToSoftwareLocation(model, d->location) - 1;
    const int column = n % 5;
    const int row = n / 5;
    x = image.height() / 2 + column * 163 + 55;
    y = image.width() / 2 + row * 163 + 29;
    return true;
}

void KXActionCanvasLabel::keyDownCord()
{
    int x = 0, y = 0;
    // Models without such a screen send nothing. The point is meant within the 854 by 480 area
    // passed along, so the two must change together.
    if (screenTouchPoint(x, y))
        plugins()->keyDownCord(screenTouchEvent(*this), QPoint(x, y), QSize(854, 480));
}

void KXActionCanvasLabel::keyUpCord()
{
    int x = 0, y = 0;
    // The same test and the same calculation as for the press, so a lift names the same point as
    // long as the key stays in place.
    if (screenTouchPoint(x, y))
        plugins()->keyUpCord(screenTouchEvent(*this), QPoint(x, y), QSize(854, 480));
}

void KXActionCanvasLabel::propertyInspectorDidAppear()
{
    plugins()->propertyInspectorDidAppear(keyEvent(*this));
}

// Also called by setPropertyInspectorContext when a context is replaced.
void KXActionCanvasLabel::propertyInspectorDidDisappear()
{
    plugins()->propertyInspectorDidDisappear(keyEvent(*this));
}

void KXActionCanvasLabel::sendToPlugin(const QString &message)
{
    plugins()->sendToPlugin(keyEvent(*this), message);
}

void KXActionCanvasLabel::sendToPropertyInspector(const QString &message)
{
    // The inspector's context says where the message goes, and the event says which action it
    // comes from.
    plugins()->sendToPropertyInspector(d->propertyInspectorContext, keyEvent(*this), message);
}

// Without a list every item that has a type id is told. With one, only the items of those ids are,
// and only when the key's action is one of the container kinds.
void KXActionCanvasLabel::willAppearMultiActionItems(const QStringList &uuids)
{
    forChosenItems(*this, d->model.settings().action(), uuids,
                   [](const QJsonObject &, const PluginEventContext &event) { plugins()->willAppear(event); });
}

void KXActionCanvasLabel::willDisappearMultiActionItems(const QStringList &uuids)
{
    forChosenItems(*this, d->model.settings().action(), uuids,
                   [](const QJsonObject &, const PluginEventContext &event) { plugins()->willDisappear(event); });
}

void KXActionCanvasLabel::titleParametersDidChangeMultiActionItems(const QStringList &uuids)
{
    // The item is handed over with its event because the title lies in its States, which the event
    // does not carry.
    forChosenItems(*this, d->model.settings().action(), uuids, [](const QJsonObject &item, const PluginEventContext &event) {
        plugins()->titleParametersDidChange(event, itemTitle(item));
    });
}
