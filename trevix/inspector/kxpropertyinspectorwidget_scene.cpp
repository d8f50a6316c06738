// The scene switching pane: target device, scene and page of a scene key, and the page
// chooser slot the page pane shares.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

using InspectorDispatch::Pane;

namespace {

// Ends the scene folder names. Ids are stored without it, so it is removed before storing and
// before comparing.
const QString kSceneSuffix = QStringLiteral(".riDuzoziv");
// Takes the place of a scene id for the "previous scene" choice. fillSceneList adds the suffix,
// onSwitchProfileItemChanged strips it again, and fillScenePane recognises the bare word.
const QString kPrevious = QStringLiteral("PreviousScene");

// The fixed width makes the choosers of all rows start at the same position.
QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

KXBaseSelectButton *chooser(QWidget *parent)
{
    auto *button = new KXBaseSelectButton(parent);
    button->setFixedHeight(24);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The last four characters of the serial number tell devices of one model apart: "AB123456" gives
// "_3456" after the name. A shorter serial number appears whole.
QString deviceEntry(const QString &modelKey, const QString &serial)
{
    return KXCoreConfiguration::getDeviceInfoName(modelKey) + QStringLiteral("_") + serial.right(4);
}

// For these two families fillSceneList leaves out the scene named "Keyboard".
bool isKeyboardFamily(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return family == DeviceOriginType::OriginVarnok || family == DeviceOriginType::OriginTolvane;
}

// A stored "ProfileUUID" names its scene by the folder name, without the suffix.
bool namesScene(const QString &profileUUID, const QString &folderName)
{
    QString name = folderName;
    name.remove(kSceneSuffix);
    // An empty id matches no scene, not even one whose folder name is empty without the suffix.
    return !profileUUID.isEmpty() && name == profileUUID;
}

// The page count of a loaded scene; a scene without pages still opens at its first page.
int pageCount(const ProfileInformation &scene)
{
    const ProfileData data = KXProfileManager::instance()->getProfileData(scene.folderName, scene.folderPath);
    // The manifest holds an object "Pages" with an array of the same name inside. A missing or
    // malformed entry gives an empty array, which then counts as one page.
    const int pages = data.manifest.object().value(QStringLiteral("Pages")).toObject().value(QStringLiteral("Pages")).toArray().size();
    return qMax(1, pages);
}

} // namespace

void KXPropertyInspectorWidget::createScenePane()
{
    QWidget *pane = d->m_panes.value(Pane::Scene);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignLeft);
    // Builds one labelled row, stores the new chooser in the member passed by reference and
    // returns the row, so that the caller can hide label and chooser together.
    const auto addRow = [&](const QString &text, KXBaseSelectButton *&button) {
        auto *row = new QWidget(pane);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(rowLabel(text, row));
        button = chooser(row);
        layout->addWidget(button);
        column->addWidget(row);
        return row;
    };
    d->m_sceneDeviceRow = addRow(LanguageUtilities::withColon(LanguageUtilities::text("Device", "设备")), d->m_sceneDeviceChooser);
    d->m_sceneSceneRow = addRow(LanguageUtilities::text("Scene_", "场景："), d->m_sceneChooser);
    d->m_scenePageRow = addRow(LanguageUtilities::text("Page_", "页码："), d->m_scenePageChooser);
    // Describes the fixed turn and press functions of a knob; fillScenePane shows it in place of
    // the device and scene rows.
    d->m_sceneKnobText = new QLabel(pane);
    d->m_sceneKnobText->setFixedWidth(400);
    d->m_sceneKnobText->setAlignment(Qt::AlignCenter);
    d->m_sceneKnobText->setText(LanguageUtilities::text("CCW", "左旋：") + QStringLiteral(" ") + LanguageUtilities::text("PreviousScene", "上一个场景")
                             + QStringLiteral("\n") + LanguageUtilities::text("CW", "右旋：") + QStringLiteral(" ")
                             + LanguageUtilities::text("NextScene", "下一个场景") + QStringLiteral("\n")
                             + LanguageUtilities::text("Press_", "按下：") + QStringLiteral("  ")
                             + LanguageUtilities::text("DefaultScene", "默认场景"));
    column->addWidget(d->m_sceneKnobText);
    connect(d->m_sceneDeviceChooser, &KXBaseSelectButton::sigIndexChanged, this,
            &KXPropertyInspectorWidget::onSwitchDeviceItemChanged);
    connect(d->m_sceneChooser, &KXBaseSelectButton::sigIndexChanged, this, &KXPropertyInspectorWidget::onSwitchProfileItemChanged);
    connect(d->m_scenePageChooser, &KXBaseSelectButton::sigIndexChanged, this, &KXPropertyInspectorWidget::onPageIndexChanged);
}

// Scenes belong to a single device: two devices of the same model have separate lists, so model
// and serial number must both match.
QList<ProfileInformation> KXPropertyInspectorWidget::targetScenes(const QString &modelKey, const QString &serial) const
{
    QList<ProfileInformation> scenes;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getProfileInformationList(modelKey))
        if (scene.DeviceSerialNumber == serial)
            scenes << scene;
    return scenes;
}

// The device the chooser's selection names; "default" is the key's own device.
QPair<QString, QString> KXPropertyInspectorWidget::sceneTargetDevice(KXActionCanvasLabel *key) const
{
    // Reads the chooser's present selection, so a caller must set that first. The "default" row,
    // the separator and an unknown row all have an empty model, and all lead to the key's own
    // device.
    const int index = d->m_sceneDeviceChooser->getDefaultItemIndex();
    const QString model = d->m_sceneDeviceChooser->getItemIndexUUID().value(index);
    if (!model.isEmpty())
        return {model, d->m_sceneDeviceChooser->getHIddenItem(index)};
    return {key->getCurrentDeviceUUID(), static_cast<const PluginEventKey &>(*key).getThisSerialNumber()};
}

// The rows have fixed meanings used across this pane: 0 is the previous scene, 1 the next, 2 the
// separator, and the scenes start at 3. The row-to-id map and m_sceneChoices must follow the same
// numbering.
void KXPropertyInspectorWidget::fillSceneList(const QString &modelKey, const QString &serial)
{
    d->m_sceneChooser->clearItems();
    d->m_sceneChooser->addItem(LanguageUtilities::text("PreviousScene", "上一个场景"), QString());
    d->m_sceneChooser->addItem(LanguageUtilities::text("NextScene", "下一个场景"), QString());
    d->m_sceneChooser->addSeparatorItem();
    QHash<int, QString> map{{0, kPrevious + kSceneSuffix}, {1, QString()}, {2, QString()}};
    d->m_sceneChoices.clear();
    const bool keyboardFamily = isKeyboardFamily(modelKey);
    for (const ProfileInformation &scene : targetScenes(modelKey, serial)) {
        if (keyboardFamily && scene.Name == QLatin1String("Keyboard"))
            continue;
        // count() is read before addItem, when it equals the row the scene is about to get. Adding
        // the item first would shift both maps by one.
        map.insert(d->m_sceneChooser->count(), scene.folderName);
        // The whole scene record is kept beside the id, because pageCount needs its folder name
        // and path.
        d->m_sceneChoices.insert(d->m_sceneChooser->count(), scene);
        d->m_sceneChooser->addItem(scene.Name, QString());
    }
    d->m_sceneChooser->setItemIndexUUID(map);
}

// The selection counts from 0 while the labels count from 1: with three pages, 2 selects "3". A
// selection of -1 or 3 is out of range and falls back to the first page.
void KXPropertyInspectorWidget::fillPageChooser(int pages, int selected)
{
    d->m_scenePageChooser->clearItems();
    for (int page = 1; page <= pages; ++page)
        d->m_scenePageChooser->addItem(QString::number(page), QString());
    d->m_scenePageChooser->setDefaultItem(selected >= 0 && selected < pages ? selected : 0);
}

// Works from the top down: the device list decides the target device, that device decides the
// scenes, and the selected scene decides the pages. Each step reads what the one before it set.
void KXPropertyInspectorWidget::fillScenePane(KXActionCanvasLabel *key, bool subAction)
{
    QJsonObject settings = key->getSettings(-2);
    if (subAction) {
        // A sub-action's settings come from the item being filled. An index outside the list gives
        // empty settings, so the pane shows the default device.
        const int index = d->m_itemFillIndex;
        settings = index >= 0 && index < key->getMultiActionData().size() ? key->getMultiActionItemSettingsData(index)
                                                                          : QJsonObject();
    }
    const QString storedModel = settings.value(QStringLiteral("deviceUUID")).toString();
    const QString storedSerial = settings.value(QStringLiteral("serialNumber")).toString();

    d->m_sceneDeviceChooser->clearItems();
    d->m_sceneDeviceChooser->addItem(LanguageUtilities::text("SceneDeviceDefault", QStringLiteral("default")), QString());
    QHash<int, QString> devices{{0, QString()}};
    if (!storedModel.isEmpty()) {
        // A stored device is listed whether it is connected or not.
        d->m_sceneDeviceChooser->addItem(deviceEntry(storedModel, storedSerial), storedSerial);
        devices.insert(1, storedModel);
    }
    // The separator takes a row too and needs its own empty entry. With a stored device it is row
    // 2 and connected devices start at 3; without one it is row 1 and they start at 2.
    devices.insert(d->m_sceneDeviceChooser->count(), QString());
    d->m_sceneDeviceChooser->addSeparatorItem();
    // The source of connected devices is optional; unset, the chooser offers only the default and
    // the stored device.
    if (d->m_connectedDevices)
        for (const auto &[model, serial] : d->m_connectedDevices()) {
            // An empty model would be read as the "default" row, so such a device is not listed.
            if (model.isEmpty())
                continue;
            devices.insert(d->m_sceneDeviceChooser->count(), model);
            d->m_sceneDeviceChooser->addItem(deviceEntry(model, serial), serial);
        }
    d->m_sceneDeviceChooser->setItemIndexUUID(devices);
    // Must come before sceneTargetDevice, which reads this selection to find the device whose
    // scenes are listed.
    d->m_sceneDeviceChooser->setDefaultItem(storedModel.isEmpty() ? 0 : 1);

    const auto [model, serial] = sceneTargetDevice(key);
    fillSceneList(model, serial);
    const QString profile = key->getActionProfileUUID();
    // Row 1, the next scene, stands for an empty id and also for a stored scene that the target
    // device does not list.
    int selected = 1;
    if (profile == kPrevious) {
        selected = 0;
    } else if (!profile.isEmpty()) {
        for (auto it = d->m_sceneChoices.cbegin(); it != d->m_sceneChoices.cend(); ++it)
            if (namesScene(profile, it->folderName)) {
                selected = it.key();
                break;
            }
    }
    d->m_sceneChooser->setDefaultItem(selected);
    d->m_panes.value(Pane::Scene)->show();

    // The previous and next scene are known only when the key is pressed, so there are no pages to
    // choose from.
    if (selected < 2) {
        d->m_scenePageRow->hide();
    } else {
        const int pages = pageCount(d->m_sceneChoices.value(selected));
        // Stored pages count from 1, and a missing one reads as 1. A stored 3 becomes row 2 in the
        // chooser; a stored 0 becomes -1 and shows the first page.
        const int page = subAction ? qMax(0, settings.value(QStringLiteral("PageIndex")).toInt(1)) : key->getPageIndex();
        fillPageChooser(pages, page - 1);
        d->m_scenePageRow->show();
    }
    const bool knob = key->getController() == QLatin1String("Knob");
    d->m_sceneKnobText->setVisible(knob);
    d->m_sceneDeviceRow->setVisible(!knob);
    d->m_sceneSceneRow->setVisible(!knob);
}

// Stores the chosen device, lists its scenes and starts over at "next scene", since the scene
// chosen before belonged to another device.
void KXPropertyInspectorWidget::onSwitchDeviceItemChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Scene);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    const QString model = d->m_sceneDeviceChooser->getItemIndexUUID().value(index);
    // The default row stores both model and serial number as empty strings, which fillScenePane
    // reads back as no stored device.
    const QString serial = model.isEmpty() ? QString() : d->m_sceneDeviceChooser->getHIddenItem(index);
    QJsonObject settings = key->getSettings(-2);
    settings.insert(QStringLiteral("deviceUUID"), model);
    settings.insert(QStringLiteral("serialNumber"), serial);
    static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
    if (model.isEmpty())
        fillSceneList(key->getCurrentDeviceUUID(), static_cast<const PluginEventKey &>(*key).getThisSerialNumber());
    else
        fillSceneList(model, serial);
    d->m_sceneChooser->setDefaultItem(1);
    // Called directly, so that the empty scene id is stored and the page row hidden along with the
    // new device.
    onSwitchProfileItemChanged(1);
}

void KXPropertyInspectorWidget::onSwitchProfileItemChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Scene);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key) {
        // Row 0 gives the previous-scene word, row 1 an empty string and a scene row its folder
        // name; removing the suffix turns each into the form that is stored.
        QString profile = d->m_sceneChooser->getItemIndexUUID().value(index);
        profile.remove(kSceneSuffix);
        key->setActionProfileUUID(profile);
        if (inSubActionMode()) {
            d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
        } else {
            key->updateThisPixmap();
        }
        key->sendThisPixmap();
    }
    // Only a real scene has pages. Without a key there is nothing to choose for, so the row is
    // hidden as well.
    if (!key || index <= 1) {
        d->m_scenePageRow->hide();
        return;
    }
    // The pages are those of the scene picked, named by its exact folder.
    fillPageChooser(pageCount(d->m_sceneChoices.value(index)), 0);
    // A newly picked scene starts at its first page, and the direct call stores that, replacing
    // the page number kept for the previous scene.
    onPageIndexChanged(0);
    d->m_scenePageRow->show();
}

void KXPropertyInspectorWidget::onPageIndexChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Scene);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    // A sub-action keeps its page in its own settings and returns here, so the key's page index
    // and picture stay untouched.
    if (inSubActionMode()) {
        QJsonObject settings = key->getSettings(-2);
        settings.insert(QStringLiteral("PageIndex"), index + 1);
        static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
        return;
    }
    // Rows count from 0 and stored pages from 1: the third row stores page 3.
    static_cast<DeviceViewSceneKey &>(*key).setPageIndex(index + 1);
    key->clearPageGotoAtionImages();
    key->updateThisPixmap();
    // Copied after updateThisPixmap, so that the panel shows the key's new picture.
    d->m_iconLabel->setPixmap(key->pixmap());
    key->sendThisPixmap();
    // Assigning a new map drops every earlier entry and leaves only this key's position, with the
    // page counted from 0, unlike the page index stored in the key.
    KXProfileManager::instance()->lastEditedPageIndexes() = QMap<QString, int>{{key->getActionData().coordinates, index}};
}
