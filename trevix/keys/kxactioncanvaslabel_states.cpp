// States and title style of a key. A style value a state does not carry comes from the
// device's global title style; the setters tell the plug-in, store the action and restart
// the key's animated background.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/globaltitlestyle.h"

namespace {

QColor colourOr(const QString &text, const QString &fallback)
{
    const QColor colour = QColor::fromString(text);
    return colour.isValid() ? colour : QColor::fromString(fallback);
}

} // namespace

QJsonObject KXActionCanvasLabel::addressedItem(int item) const
{
    return d->model.settings().addressedItem(item);
}

int KXActionCanvasLabel::getState(int item) const
{
    return d->model.settings().addressedState(item);
}

QJsonArray KXActionCanvasLabel::getStates(int item) const
{
    return d->model.settings().addressedStates(item);
}

void KXActionCanvasLabel::notifyStoreRefresh()
{
    titleParametersDidChange();
    storeAction();
    tryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::writeOwnStates(const std::function<void(QJsonObject &state)> &change)
{
    d->model.settings().changeEveryState(change);
}

void KXActionCanvasLabel::setState(int state)
{
    setState(state, false);
}

void KXActionCanvasLabel::setState(int state, bool noRefresh)
{
    if (d->model.settings().addressesOwn()) {
        changeAction([&](ActionData &action) { action.State = state; });
        storeAction();
        if (!noRefresh)
            tryToStartMotionGraphMovie();
        return;
    }
    const int index = d->model.settings().selectedItem();
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("State"), state), index);
}

void KXActionCanvasLabel::setStates(const QJsonArray &states, int item)
{
    if (d->model.settings().addressesOwn(item)) {
        changeAction([&](ActionData &action) { action.States = states; });
        storeAction();
        tryToStartMotionGraphMovie();
        return;
    }
    const int index = d->model.settings().addressedIndex(item);
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("States"), states), index);
}

void KXActionCanvasLabel::setThisStates(const QJsonArray &states)
{
    changeAction([&](ActionData &action) { action.States = states; });
    storeAction();
    tryToStartMotionGraphMovie();
}

QList<StatesData> KXActionCanvasLabel::StatesJsonArrayToStatesData(const QJsonArray &states)
{
    return KeyActionSettings::statesRecords(states);
}

QString KXActionCanvasLabel::getName(int state) const
{
    if (state == -1)
        state = getState(-2);
    const QJsonArray states = getStates(-2);
    if (state < 0 || state >= states.size())
        return QString();
    return states.at(state).toObject().value(QStringLiteral("Name")).toString();
}

QString KXActionCanvasLabel::getTitle(int state, int item) const
{
    if (state == -1)
        state = getState(item);
    const QJsonArray states = getStates(item);
    if (state < 0 || state >= states.size())
        return QString();
    return states.at(state).toObject().value(QStringLiteral("Title")).toString();
}

void KXActionCanvasLabel::setTitle(const QString &title)
{
    if (!d->model.settings().action().UserTitleEnabled)
        return;
    if (d->model.settings().addressesOwn()) {
        writeOwnStates([&](QJsonObject &state) { state.insert(QStringLiteral("Title"), title); });
        notifyStoreRefresh();
        return;
    }
    QJsonArray states;
    for (const QJsonValue &value : getStates(-2)) {
        QJsonObject state = value.toObject();
        state.insert(QStringLiteral("Title"), title);
        states.append(state);
    }
    const int index = d->model.settings().selectedItem();
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("States"), states), index);
    tryToStartMotionGraphMovie();
}

// ---- Title style getters

namespace {

// Where a title style value comes from for (state, item).
enum class StyleSource { PastTheEnd, State, Global };

} // namespace

#define KX_STYLE_LOOKUP(KEY)                                                                          \
    if (state == -1)                                                                                  \
        state = getState(item);                                                                       \
    const QJsonArray states = getStates(item);                                                        \
    const bool pastEnd = state >= states.size();                                                      \
    const QJsonObject object = state >= 0 && !pastEnd ? states.at(state).toObject() : QJsonObject(); \
    const bool present = object.contains(QLatin1String(KEY));                                         \
    const QJsonValue value = object.value(QLatin1String(KEY));                                        \
    const StyleSource source = pastEnd ? StyleSource::PastTheEnd : present ? StyleSource::State : StyleSource::Global;

bool KXActionCanvasLabel::getShowTitleState(int state, int item) const
{
    KX_STYLE_LOOKUP("ShowTitle")
    switch (source) {
    case StyleSource::PastTheEnd: return true;
    case StyleSource::State: return value.toBool();
    default: return GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).ShowTitle;
    }
}

QColor KXActionCanvasLabel::getTitleColor(int state, int item) const
{
    KX_STYLE_LOOKUP("TitleColor")
    switch (source) {
    case StyleSource::PastTheEnd: return QColor::fromString(QStringLiteral("#ffffff"));
    case StyleSource::State: return colourOr(value.toString(), QStringLiteral("#ffffff"));
    default:
        return colourOr(GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).TitleColor,
                        QStringLiteral("#ffffff"));
    }
}

QString KXActionCanvasLabel::getTitleAlignment(int state, int item) const
{
    KX_STYLE_LOOKUP("TitleAlignment")
    QString text;
    if (source == StyleSource::State)
        text = value.toString();
    else if (source == StyleSource::Global)
        text = GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).TitleAlignment;
    return text.isEmpty() ? QStringLiteral("bottom") : text;
}

QString KXActionCanvasLabel::getTitleFontFramily(int state, int item) const
{
    KX_STYLE_LOOKUP("FontFamily")
    QString text;
    if (source == StyleSource::State)
        text = value.toString();
    else if (source == StyleSource::Global)
        text = GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).FontFamily;
    return text.isEmpty() ? Utilities::getSoftwareDefaultFontFamily() : text;
}

bool KXActionCanvasLabel::getTitleBoldState(int state, int item) const
{
    KX_STYLE_LOOKUP("FontStyle")
    if (source == StyleSource::State)
        return value.toString().contains(QLatin1String("Bold"));
    if (source == StyleSource::Global)
        return GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber())
            .FontStyle.contains(QLatin1String("Bold"));
    return false;
}

bool KXActionCanvasLabel::getTitleItalicState(int state, int item) const
{
    KX_STYLE_LOOKUP("FontStyle")
    if (source == StyleSource::State)
        return value.toString().contains(QLatin1String("Italic"));
    if (source == StyleSource::Global)
        return GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber())
            .FontStyle.contains(QLatin1String("Italic"));
    return false;
}

int KXActionCanvasLabel::getTitleFontSize(int state, int item) const
{
    KX_STYLE_LOOKUP("FontSize")
    if (source == StyleSource::PastTheEnd)
        return modelDefaultFontSize();
    if (source == StyleSource::Global)
        return GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).FontSize;
    const int size = value.isString() ? value.toString().toInt() : value.toInt();
    return size == 0 ? modelDefaultFontSize() : size;
}

bool KXActionCanvasLabel::getTitleUnderlineState(int state, int item) const
{
    KX_STYLE_LOOKUP("FontUnderline")
    if (source == StyleSource::State)
        return value.toBool();
    if (source == StyleSource::Global)
        return GlobalTitleStyleTable::styleFor(getCurrentDeviceUUID(), getSerialNumber()).FontUnderline;
    return false;
}

#undef KX_STYLE_LOOKUP

int KXActionCanvasLabel::modelDefaultFontSize() const
{
    return DeviceModelRecords::of(getCurrentDeviceUUID()).defaultTitleFontSize();
}

// ---- Title style setters

void KXActionCanvasLabel::setShowTitleState(bool show)
{
    d->model.settings().setShowTitle(show);
}

void KXActionCanvasLabel::setShowTitleState(Qt::CheckState hide)
{
    d->model.settings().setShowTitle(hide);
}

void KXActionCanvasLabel::setTitleColor(const QColor &colour)
{
    writeOwnStates([&](QJsonObject &state) { state.insert(QStringLiteral("TitleColor"), colour.name()); });
    notifyStoreRefresh();
}

void KXActionCanvasLabel::setTitleAlignment(int alignment)
{
    d->model.settings().setTitleAlignment(alignment);
}

void KXActionCanvasLabel::setTitleAlignment(const QString &alignment)
{
    d->model.settings().setTitleAlignment(alignment);
}

void KXActionCanvasLabel::setTitleFontFramily(const QString &family)
{
    d->model.settings().setTitleFontFamily(family);
}

void KXActionCanvasLabel::setTitleBoldState(bool bold)
{
    d->model.settings().setTitleBold(bold);
}

void KXActionCanvasLabel::setTitleItalicState(bool italic)
{
    d->model.settings().setTitleItalic(italic);
}

void KXActionCanvasLabel::setTitleUnderlineState(bool underline)
{
    d->model.settings().setTitleUnderline(underline);
}

void KXActionCanvasLabel::setTitleFontSize(int size)
{
    d->model.settings().setTitleFontSize(size);
}

void KXActionCanvasLabel::deleteTitleStyle()
{
    writeOwnStates([](QJsonObject &state) {
        for (const char *key : {"FontStyle", "TitleAlignment", "FontUnderline", "FontFamily", "FontSize",
                                "ShowTitle", "TitleColor"})
            state.remove(QLatin1String(key));
    });
    notifyStoreRefresh();
}

void KXActionCanvasLabel::setbackgroundColor(const QColor &colour)
{
    const int index = getState(-2);
    changeAction([&](ActionData &action) {
        if (index < 0 || index >= action.States.size())
            return;
        QJsonObject state = action.States.at(index).toObject();
        state.insert(QStringLiteral("backgroundColor"), colour.name());
        action.States.replace(index, state);
    });
    storeAction();
}

void KXActionCanvasLabel::setbackgroundTransparency(int transparency)
{
    const int index = getState(-2);
    changeAction([&](ActionData &action) {
        if (index < 0 || index >= action.States.size())
            return;
        QJsonObject state = action.States.at(index).toObject();
        state.insert(QStringLiteral("transparency"), transparency);
        action.States.replace(index, state);
    });
    storeAction();
}

void KXActionCanvasLabel::setTitleStyle(Qt::CheckState hide, int alignment, const QString &family, int size,
                                        bool bold, bool italic, bool underline, const QColor &colour)
{
    const QString alignmentName = KeyActionSettings::alignmentName(alignment);
    const QString style = KeyActionSettings::fontStyleName(bold, italic);
    QJsonArray states;
    for (const QJsonValue &value : getStates(-2)) {
        QJsonObject state = value.toObject();
        state.insert(QStringLiteral("FontStyle"), style);
        state.insert(QStringLiteral("TitleAlignment"), alignmentName);
        state.insert(QStringLiteral("FontUnderline"), underline);
        state.insert(QStringLiteral("FontFamily"), family);
        state.insert(QStringLiteral("FontSize"), size);
        state.insert(QStringLiteral("ShowTitle"), hide != Qt::Checked);
        state.insert(QStringLiteral("TitleColor"), colour.name());
        states.append(state);
    }
    setStates(states, -2);
    notifyStoreRefresh();
}

QColor KXActionCanvasLabel::getbackgroundColor(int state) const
{
    if (state == -1)
        state = getState(-2);
    const QColor colour = QColor::fromString(d->model.settings().stateAt(state).value(QStringLiteral("backgroundColor")).toString());
    if (colour.isValid())
        return colour;
    const bool tolvane = DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginTolvane;
    return QColor::fromString(tolvane ? QStringLiteral("#000000") : QStringLiteral("#aa00ff"));
}

int KXActionCanvasLabel::getbackgroundTransparency(int state) const
{
    if (state == -1)
        state = getState(-2);
    return d->model.settings().stateAt(state).value(QStringLiteral("transparency")).toInt();
}
