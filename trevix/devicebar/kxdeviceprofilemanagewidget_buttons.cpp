// The scene buttons of the bar: the rebuild for a device, the keyboard and theme sections of
// the two keyboard families, the stored display order and the helpers that find buttons.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/kxradiobutton.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kTestSceneKind[] = "TrevixProfileTest";
// openSceneWebPage puts these lists into the page address unescaped when no cloud id is known for
// the model, so they must stay valid inside a query string.
const char kVarnokWebIds[] = "264,265,266";
const char kTolvaneWebIds[] = "290,291,292";

// The order of the tags matters: initProfileWidgetDisplay stacks the theme buttons so that the
// column follows this list from top to bottom.
const QStringList &themeSceneTags()
{
    static const QStringList tags{QStringLiteral("TimeTheme"), QStringLiteral("Typing Effect"),
                                  QStringLiteral("Mini Game"), QStringLiteral("Onboard Macros"),
                                  QStringLiteral("TolvaneKeyboard")};
    return tags;
}

// A double click with the left button on a scene button opens the bar's rename dialog.
class RenameOnDoubleClick : public QObject
{
public:
    explicit RenameOnDoubleClick(KXDeviceProfileManageWidget *bar) : QObject(bar), m_bar(bar) {}

protected:
    // Returning true swallows the double click, so the button itself does not handle it. Other
    // events, and double clicks with another mouse button, go on to the base class.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (auto *button = qobject_cast<KXRadioButton *>(watched)) {
                m_bar->renameProfileFromContextMenu(button);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KXDeviceProfileManageWidget *m_bar;
};

// Removing before prepending keeps the name in the list once, and a name that was absent is simply
// added. With [a, b, c] and c the result is [c, a, b].
void moveToFront(QStringList &order, const QString &name)
{
    order.removeAll(name);
    order.prepend(name);
}

// Gives a scene a new name on disk (dropping its keyboard mark) and in the device's list.
void renameSceneOnDisk(const ProfileInformation &scene, const QString &deviceKey, const QString &newName)
{
    // The name is kept twice, in the manifest object and in data.Name, so both change before the
    // save. The device's list in the store is a third place and is updated afterwards.
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData data = store->getProfileData(scene.folderName, scene.folderPath);
    QJsonObject root = data.manifest.object();
    root.remove(QStringLiteral("IsKeyBoard"));
    root.insert(QStringLiteral("Name"), newName);
    data.manifest.setObject(root);
    data.Name = newName;
    store->saveProfileData(data);
    // value() hands out a copy, so the store can be updated inside the loop without disturbing the
    // iteration. Folder name and path must both match, since a folder name alone may occur more
    // than once.
    QList<ProfileInformation> list = store->getManifestProfileNameList().value(deviceKey);
    for (ProfileInformation &listed : list) {
        if (listed.folderName == scene.folderName && listed.folderPath == scene.folderPath) {
            listed.Name = newName;
            store->updateDeviceProfileData(deviceKey, list);
        }
    }
}

} // namespace

// Empties the column ahead of a rebuild. The member pointers and profileButtonMap are reset along
// with the layout, because they would otherwise point at widgets that are about to be deleted.
void KXDeviceProfileManageWidget::discardSceneColumn()
{
    profileScrollArea->show();
    // Nested rows (a header row) hold their widgets in a layout of their own.
    std::function<void(QLayout *)> drain = [&drain](QLayout *layout) {
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                // deleteLater leaves the widget alive as a child of the container until the event
                // loop runs again, so it is hidden and disabled to keep it from being seen or
                // clicked meanwhile. Deferred deletion also protects a button whose click handler
                // is still running.
                widget->hide();
                widget->setEnabled(false);
                widget->deleteLater();
            } else if (QLayout *inner = item->layout()) {
                drain(inner);
            }
            // takeAt passes ownership of the item to the caller. For a nested row the item is the
            // layout itself, so the row is deleted here after its widgets were drained; a spacer
            // has nothing else to release.
            delete item;
        }
    };
    drain(profileLayout);
    keyboardHeaderButton = nullptr;
    if (scenesHeaderButton)
        scenesHeaderButton->deleteLater();
    scenesHeaderButton = nullptr;
    // addVarnokKeyboardScene can leave this button hidden and outside any layout, where drain does
    // not find it. When drain did reach it, the second deleteLater has no further effect.
    if (sceneWebButton)
        sceneWebButton->deleteLater();
    sceneWebButton = nullptr;
    profileButtonMap.clear();
}

// Rebuilds the column for one model: merges the stored order with the store's scenes, claims
// scenes that have no device, makes the buttons and writes the resulting order back. A model that
// shows themes only keeps its present column and gets no buttons, yet its scenes are still claimed
// and its order is still stored.
void KXDeviceProfileManageWidget::initProfileWidgetDisplay(const QString &modelKey)
{
    currentClickedButton = nullptr;
    preClickedButton = nullptr;
    const bool wimbo = DeviceModelRecords::of(modelKey).showsThemesOnly();
    if (!wimbo)
        discardSceneColumn();

    KXProfileManager *store = KXProfileManager::instance();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(modelKey);
    QStringList fallback;
    for (const ProfileInformation &scene : scenes)
        fallback << scene.folderName;
    QStringList display = Utilities::getDisplayProfileList(edition, modelKey, fallback);
    // The order as stored: a rebuild that keeps it (every start) writes nothing.
    const QStringList stored = display;
    {
        // Sets and a table by name: a user's thousand scenes must not cost a million steps.
        QSet<QString> shown(display.cbegin(), display.cend());
        // Scenes the stored order does not know yet go to the end. With a stored order of [b, a]
        // and the store listing a, b and c, display becomes [b, a, c].
        for (const QString &name : std::as_const(fallback)) {
            if (!shown.contains(name)) {
                display << name;
                shown.insert(name);
            }
        }
    }
    QHash<QString, int> sceneIndex;
    sceneIndex.reserve(scenes.size());
    // insert replaces an earlier entry, so walking backwards leaves the lowest index. For folder
    // names [a, b, a] the entry for a is first 2 and ends as 0.
    for (int i = int(scenes.size()) - 1; i >= 0; --i) // the first scene of a name wins
        sceneIndex.insert(scenes.at(i).folderName, i);

    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    const bool keyboardFamily = family == OriginVarnok || family == OriginTolvane;
    // The request is answered later, so the id may arrive after the buttons are made. That is fine
    // because openSceneWebPage looks it up at the time of the click.
    if (keyboardFamily && !cloudDeviceInfoMap.contains(modelKey))
        getDeviceInfo(modelKey);

    QStringList order;
    hasKeyboardScene = false;
    bool first = true;
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString current = KXProfileManager::getCurrentMainKXProfileName();

    // Scenes of no device that this device takes, recorded in the store's list once at the end.
    QList<ProfileInformation> claimed;
    // The column's style is set before its buttons are made, so each is styled once as it is
    // made: set after, the sheet restyled every button of the column again.
    const auto showsButton = [&](const ProfileInformation &scene) {
        // This repeats the claim test of the loop below and has to stay in step with it. If the
        // two differ, buttons could be made without the column style being applied first.
        const bool claims = !serial.isEmpty() && scene.DeviceSerialNumber.isEmpty() && edition != QLatin1String("QARNDovrin");
        return !wimbo
            && (claims || scene.DeviceSerialNumber == serial || scene.sceneCategory == QLatin1String(kTestSceneKind));
    };
    const bool madeButton = std::any_of(display.cbegin(), display.cend(), [&](const QString &name) {
        const auto found = sceneIndex.constFind(name);
        return found != sceneIndex.cend() && showsButton(scenes.at(found.value()));
    });
    if (madeButton)
        applySceneColumnStyle(modelKey);
    for (const QString &name : std::as_const(display)) {
        const auto found = sceneIndex.constFind(name);
        // A stored name whose scene is gone is skipped before it reaches order, so it also drops
        // out of the stored order at the end.
        if (found == sceneIndex.cend())
            continue;
        // Working on a copy lets the claim below set the serial number for the rest of this pass
        // while the scenes snapshot stays as it was read.
        ProfileInformation scene = scenes.at(found.value());
        if (!serial.isEmpty() && scene.DeviceSerialNumber.isEmpty() && edition != QLatin1String("QARNDovrin")) {
            // A scene of no device belongs to the device that shows it first.
            scene.DeviceSerialNumber = serial;
            claimed << scene;
            // The claim is saved to the scene's own data at once, in both the field and the
            // manifest; the store's list follows after the loop. An empty current serial claims
            // nothing, since there is no device to assign.
            ProfileData data = store->getProfileData(scene.folderName, scene.folderPath);
            data.DeviceSerialNumber = serial;
            QJsonObject root = data.manifest.object();
            root.insert(QStringLiteral("DeviceSerialNumber"), serial);
            data.manifest.setObject(root);
            store->saveProfileData(data);
        }
        // The name is recorded before the filters below, so a scene of another device of this
        // model keeps its place in the stored order although it gets no button here.
        order << name;
        // With no current serial, a scene without a serial passes this test because both strings
        // are empty, while a scene bound to a device is left out. Test scenes pass for any serial.
        if (scene.DeviceSerialNumber != serial && scene.sceneCategory != QLatin1String(kTestSceneKind))
            continue; // a scene of another device of this model
        if (wimbo)
            continue;

        const bool varnokKeyboard = family == OriginVarnok && scene.Name == QLatin1String("Keyboard");
        const bool tolvaneTheme = family == OriginTolvane && themeSceneTags().contains(scene.NameTag);
        // Keyboard and theme scenes are made without the context menu and without renaming by
        // double click. The button is appended at the end first; the two section methods then move
        // it if needed.
        KXRadioButton *button = makeSceneButton(modelKey, scene, !varnokKeyboard && !tolvaneTheme);
        if (varnokKeyboard)
            addVarnokKeyboardScene(button, scene, modelKey, order);
        else if (tolvaneTheme)
            addTolvaneThemeScene(button, scene, order);

        // The first button made is selected provisionally, so there is a selection even if the
        // current scene is not shown. With a and b shown and b current, a is selected first and b
        // then takes over.
        if (scene.folderName == current || first) {
            // setChecked does not emit clicked, so building the column does not run
            // onClickProfileItem and announces no scene change.
            button->setChecked(true);
            currentClickedButton = button;
            first = false;
        }
        connectSceneClick(button);
    }
    if (!claimed.isEmpty()) {
        QHash<QPair<QString, QString>, QString> serials;
        for (const ProfileInformation &scene : std::as_const(claimed))
            serials.insert({scene.folderName, scene.folderPath}, scene.DeviceSerialNumber);
        // The list is read afresh instead of reusing scenes, because renameSceneOnDisk may have
        // updated it during the loop and the old snapshot still carries the former names.
        QList<ProfileInformation> list = store->getManifestProfileNameList().value(modelKey);
        for (ProfileInformation &listed : list) {
            const auto taken = serials.constFind({listed.folderName, listed.folderPath});
            if (taken != serials.cend())
                listed.DeviceSerialNumber = taken.value();
        }
        store->updateDeviceProfileData(modelKey, list);
    }
    if (family == OriginTolvane && !themeButtonMap.isEmpty()) {
        const QStringList &tags = themeSceneTags();
        // Each button goes in at index 1, right under the keyboard header, so the tag inserted
        // last ends on top. Walking the tags backwards therefore gives their listed order: Mini
        // Game goes to 1, then TimeTheme goes to 1 and pushes Mini Game to 2. The stored order is
        // moved the same way.
        for (auto it = tags.crbegin(); it != tags.crend(); ++it) {
            KXRadioButton *button = themeButtonMap.value(*it);
            if (!button)
                continue;
            profileLayout->removeWidget(button);
            profileLayout->insertWidget(1, button);
            moveToFront(order, themeProfileMap.value(*it).folderName);
        }
        // The map serves this pass alone. Emptying it keeps pointers to these buttons from
        // surviving into the next rebuild, when they will have been deleted.
        themeButtonMap.clear();
    }
    store->updateOrderdeviceUUIDManifestProfileNameList(modelKey, order);
    // stored was copied before missing scenes were appended, so a new scene, a vanished one or a
    // moved keyboard scene makes the lists differ and triggers the write.
    if (order != stored)
        Utilities::updateDisplayProfileList(edition, modelKey, order);
}

// Registers the button in profileButtonMap, which is how the other methods get from a button to
// its scene. The click is not connected here; the caller does that through connectSceneClick.
KXRadioButton *KXDeviceProfileManageWidget::makeSceneButton(const QString &deviceKey, const ProfileInformation &scene,
                                                            bool withMenu)
{
    auto *button = new KXRadioButton(profileContainerWidget, KXRadioButton::Look::Inherited);
    button->setDeviceUUID(deviceKey);
    button->setCallbackFunc(callbackFunc);
    button->setFixedHeight(40);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    button->setText(scene.Name);
    profileButtonMap.insert(button, scene);
    profileLayout->addWidget(button);
    if (withMenu)
        connectSceneButton(button, true);
    return button;
}

void KXDeviceProfileManageWidget::applySceneColumnStyle(const QString &deviceKey)
{
    // The column is built for the device the window then styles the bar for: it takes that
    // device's style before its buttons are made, so the window's updateDeviceStyle finds it
    // in place and restyles nothing (a plain sheet in between made every button be styled
    // twice more).
    updateDeviceStyle(deviceKey);
}

void KXDeviceProfileManageWidget::connectSceneClick(KXRadioButton *button)
{
    // A click on the selected scene keeps it selected. The only scene of a device has no
    // sibling radio button to hold the check, so the click would otherwise clear it and the
    // bar would show no scene as the one on the device.
    connect(button, &KXRadioButton::clicked, this, [this, button](bool checked) {
        // checked is the state after the click. A lone selected button toggles to false and is set
        // back to true, and since setChecked emits no clicked this cannot loop.
        if (checked)
            onClickProfileItem(button);
        else
            button->setChecked(true);
    });
}

void KXDeviceProfileManageWidget::connectSceneButton(KXRadioButton *button, bool withMenu)
{
    if (!withMenu)
        return;
    // Qt emits this signal only under the custom context menu policy, which makeSceneButton sets.
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, button](const QPoint &position) { showProfileContextMenu(button, position); });
    // One filter object serves all the buttons: it is made on first use, belongs to the bar and
    // finds the button through the watched object.
    if (!m_renameOnDoubleClick)
        m_renameOnDoubleClick = new RenameOnDoubleClick(this);
    button->installEventFilter(m_renameOnDoubleClick);
}

QPushButton *KXDeviceProfileManageWidget::makeHeader(const QString &text, const QString &icon)
{
    auto *header = new QPushButton(profileContainerWidget);
    QFont font = header->font();
    font.setWeight(QFont::Bold);
    header->setFont(font);
    header->setFixedHeight(50);
    header->setIconSize(QSize(32, 32));
    header->setIcon(QIcon(icon));
    header->setText(text);
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 0px; color: rgb(230,230,230); "
                                         "border: none; background-color: #2D2D2D; }"));
    return header;
}

QPushButton *KXDeviceProfileManageWidget::makeSceneWebButton(const QString &deviceKey, const QString &defaultIds)
{
    auto *button = new QPushButton(profileContainerWidget);
    button->setIcon(QIcon(QStringLiteral(":/images/Tolvane/B.png")));
    button->setIconSize(QSize(32, 32));
    // The key and ids are captured by value because the click comes long after this method has
    // returned.
    connect(button, &QPushButton::clicked, this,
            [this, deviceKey, defaultIds] { openSceneWebPage(deviceKey, defaultIds); });
    return button;
}

void KXDeviceProfileManageWidget::renameToSecondKeyboard(KXRadioButton *button, ProfileInformation &scene,
                                                         const QString &deviceKey)
{
    // The underscore keeps the scene out of the keyboard section later: a rebuild compares the
    // name with exactly "Keyboard", so "Keyboard_" gets an ordinary button with a menu.
    const QString renamed = QStringLiteral("Keyboard_");
    renameSceneOnDisk(scene, deviceKey, renamed);
    button->setText(renamed);
}

namespace {

// A section header with the web page's button beside it, at the top of the column.
QHBoxLayout *headerWithWebButton(QPushButton *header, QPushButton *webButton)
{
    // The row starts without a parent; insertLayout in the calling methods hands it to
    // profileLayout. The stretch at its end keeps both buttons to the left.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignTop);
    row->setSpacing(0);
    row->addWidget(header);
    row->addWidget(webButton);
    row->addStretch();
    return row;
}

} // namespace

// Turns the first marked keyboard scene into the top section of the column and puts the header of
// the other scenes below it. A scene whose manifest lacks the keyboard field stays where
// makeSceneButton appended it.
void KXDeviceProfileManageWidget::addVarnokKeyboardScene(KXRadioButton *button, ProfileInformation &scene,
                                                         const QString &deviceKey, QStringList &order)
{
    KXProfileManager *store = KXProfileManager::instance();
    if (hasKeyboardScene) {
        // A second keyboard scene becomes an ordinary one.
        renameToSecondKeyboard(button, scene, deviceKey);
        return;
    }
    if (!store->hasIsKeyBoardField(scene.folderPath + QStringLiteral("/manifest.json")))
        return;
    moveToFront(order, scene.folderName);
    hasKeyboardScene = true;
    keyboardHeaderButton = makeHeader(LanguageUtilities::text("Keyboard Scene", QStringLiteral("Keyboard Scene")),
                                      QStringLiteral(":/images/Varnokpro/Keyboard.png"));
    profileLayout->removeWidget(button);
    profileLayout->insertWidget(0, keyboardHeaderButton);
    profileLayout->insertWidget(1, button);
    const QPointer<KXRadioButton> keyboardButton = button;
    connect(keyboardHeaderButton, &QPushButton::clicked, this, [this, keyboardButton] {
        // The selection has to be saved before click(), which runs onClickProfileItem and replaces
        // currentClickedButton. The scenes header uses the saved button to go back.
        m_lastSceneButton = currentClickedButton;
        if (keyboardButton)
            keyboardButton->click();
    });

    sceneWebButton = makeSceneWebButton(deviceKey, QLatin1String(kVarnokWebIds));
    sceneWebButton->setFixedHeight(50);
    sceneWebButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #2D2D2D; }"));
    const QString headerText = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("PELTRIN_TM_GRID")
                                   ? QStringLiteral("Scenes")
                                   : LanguageUtilities::text("Trevix Scenes", QStringLiteral("Trevix Scenes"));
    scenesHeaderButton = makeHeader(headerText, QStringLiteral(":/images/Varnokpro/trevix.png"));
    if (DeviceModelRecords::of(deviceKey).hasSceneWebButton()) {
        profileLayout->insertLayout(2, headerWithWebButton(scenesHeaderButton, sceneWebButton));
    } else {
        sceneWebButton->hide();
        profileLayout->insertWidget(2, scenesHeaderButton);
    }
    connect(scenesHeaderButton, &QPushButton::clicked, this, [this, keyboardButton] {
        if (!keyboardButton || currentClickedButton != keyboardButton)
            return;
        if (m_lastSceneButton) {
            KXRadioButton *last = m_lastSceneButton;
            // The remembered button is cleared before the click, so one jump to the keyboard scene
            // allows one return.
            m_lastSceneButton = nullptr;
            last->click();
            return;
        }
        QLayoutItem *item = profileLayout->itemAt(3);
        if (auto *next = item ? qobject_cast<KXRadioButton *>(item->widget()) : nullptr)
            next->click();
    });
    // Inserted last at index 2, the gap pushes the scenes header or its row to 3. The column then
    // reads keyboard header, keyboard button, gap, scenes header, other scenes.
    profileLayout->insertSpacing(2, 36);
}

void KXDeviceProfileManageWidget::addTolvaneThemeScene(KXRadioButton *button, const ProfileInformation &scene,
                                                       QStringList &order)
{
    KXProfileManager *store = KXProfileManager::instance();
    if (!store->hasIsKeyBoardField(scene.folderPath + QStringLiteral("/manifest.json")))
        return;
    moveToFront(order, scene.folderName);
    themeButtonMap.insert(scene.NameTag, button);
    themeProfileMap.insert(scene.NameTag, scene);
    hasKeyboardScene = true;
    // Taken before the headers are made, so it is false for the theme scene that creates them and
    // already sits at index 1. A later theme scene finds both headers and is moved to 1 itself,
    // pushing the earlier one to 2.
    const bool bothAlive = keyboardHeaderButton && scenesHeaderButton;
    if (!keyboardHeaderButton) {
        keyboardHeaderButton = makeHeader(LanguageUtilities::text("Keyboard", QStringLiteral("Keyboard")),
                                          QStringLiteral(":/images/Varnokpro/Keyboard.png"));
        profileLayout->removeWidget(button);
        profileLayout->insertWidget(0, keyboardHeaderButton);
        profileLayout->insertWidget(1, button);
    }
    if (!scenesHeaderButton) {
        sceneWebButton = makeSceneWebButton(button->deviceUUID(), QLatin1String(kTolvaneWebIds));
        scenesHeaderButton = makeHeader(LanguageUtilities::text("Themes", QStringLiteral("Themes")),
                                        QStringLiteral(":/images/Tolvane/A.png"));
        profileLayout->insertLayout(2, headerWithWebButton(scenesHeaderButton, sceneWebButton));
        profileLayout->insertSpacing(2, 36);
    }
    if (bothAlive) {
        profileLayout->removeWidget(button);
        profileLayout->insertWidget(1, button);
    }
}

// Walks the layout instead of the map to return the buttons in the order shown. Headers fail the
// cast, and gaps and nested rows have no widget, so they drop out.
QList<KXRadioButton *> KXDeviceProfileManageWidget::sceneButtons() const
{
    QList<KXRadioButton *> buttons;
    for (int i = 0; i < profileLayout->count(); ++i) {
        auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget());
        if (button && profileButtonMap.contains(button))
            buttons << button;
    }
    return buttons;
}

QList<ProfileInformation> KXDeviceProfileManageWidget::getProfileInformationList() const
{
    QList<ProfileInformation> list;
    for (int i = 0; i < profileLayout->count(); ++i) {
        auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget());
        if (!button)
            continue;
        // A button without a map entry yields a default record, whose empty folder name keeps it
        // out of the list.
        const ProfileInformation scene = profileButtonMap.value(button);
        if (!scene.folderName.isEmpty())
            list << scene;
    }
    return list;
}

// Stores just the scenes that have a button. A name left out is appended again by the next
// initProfileWidgetDisplay if the store still lists it.
void KXDeviceProfileManageWidget::storeDisplayOrder(const QString &deviceKey)
{
    QStringList names;
    for (const ProfileInformation &scene : getProfileInformationList())
        names << scene.folderName;
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), deviceKey, names);
}

// Both indexes count scene buttons, not layout items, and to is the place after the moved button
// has been taken out. With [a, b, c], moving 0 to 2 gives [b, c, a] and moving 2 to 0 gives [c, a,
// b]. A target equal to the count is accepted and means the end.
void KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence(int from, int to)
{
    QList<KXRadioButton *> buttons = sceneButtons();
    const int count = int(buttons.size());
    if (from < 0 || from >= count || to < 0 || to > count || from == to)
        return;
    KXRadioButton *moved = buttons.takeAt(from);
    profileLayout->removeWidget(moved);
    to = qMin(to, int(buttons.size()));
    if (to == buttons.size())
        profileLayout->addWidget(moved);
    else
        profileLayout->insertWidget(profileLayout->indexOf(buttons.at(to)), moved);
    QStringList names;
    for (const ProfileInformation &scene : getProfileInformationList())
        names << scene.folderName;
    const QString device = Utilities::getCurrentDevice();
    KXProfileManager::instance()->updateOrderdeviceUUIDManifestProfileNameList(device, names);
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), device, names);
}

KXRadioButton *KXDeviceProfileManageWidget::detachedPlaceholder()
{
    // Callers always receive a button; without scene buttons it is this one, never shown.
    if (!m_placeholder) {
        // The placeholder is in neither profileLayout nor profileButtonMap, so looking up its
        // scene gives an empty record.
        m_placeholder = new KXRadioButton(this);
        m_placeholder->hide();
    }
    return m_placeholder;
}

// Searches from position to the end and then wraps to the start: with five items and position 3
// the order is 3, 4, 0, 1, 2. Positions count layout items, headers and gaps included. A negative
// position starts at 0, and one past the end scans from the start.
KXRadioButton *KXDeviceProfileManageWidget::GetNextAvailableKXRadioButton(int position)
{
    const int count = profileLayout->count();
    for (int i = qMax(0, position); i < count; ++i) {
        if (auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget()))
            return button;
    }
    for (int i = 0; i < qMin(position, count); ++i) {
        if (auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget()))
            return button;
    }
    return detachedPlaceholder();
}

// The mirror of the search above: with five items and position 1 the order is 1, 0, 4, 3, 2. A
// position past the end starts at the last item, and a negative one leaves the whole scan to the
// second loop.
KXRadioButton *KXDeviceProfileManageWidget::GetPreviousAvailableKXRadioButton(int position)
{
    const int count = profileLayout->count();
    for (int i = qMin(position, count - 1); i >= 0; --i) {
        if (auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget()))
            return button;
    }
    for (int i = count - 1; i > position; --i) {
        if (auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget()))
            return button;
    }
    return detachedPlaceholder();
}

void KXDeviceProfileManageWidget::onClickProfileItem(KXRadioButton *button)
{
    if (currentClickedButton)
        preClickedButton = currentClickedButton;
    // The signal goes out only when the selection changes, so clicking the scene that the rebuild
    // already selected does not announce it again.
    if (button && button != currentClickedButton) {
        currentClickedButton = button;
        emit sigSelectProfile(profileButtonMap.value(button));
    }
}

ProfileInformation KXDeviceProfileManageWidget::recordAt(int position) const
{
    // itemAt returns null outside the layout, so a bad position gives an empty record, as does a
    // header or a gap.
    QLayoutItem *item = profileLayout->itemAt(position);
    auto *button = item ? qobject_cast<KXRadioButton *>(item->widget()) : nullptr;
    return button ? profileButtonMap.value(button) : ProfileInformation();
}

// Selects without emitting sigSelectProfile and leaves preClickedButton alone. The button must not
// be null.
void KXDeviceProfileManageWidget::selectButton(KXRadioButton *button)
{
    currentClickedButton = button;
    button->setChecked(true);
}
