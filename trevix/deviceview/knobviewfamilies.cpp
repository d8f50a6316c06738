// The view families with knobs and side keys (Grelp, Tebbin, Nevrok,
// Orvo-Dresk, Lorva).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/knobviewfamilies.h"

#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewstyles.h"
#include "deviceview/keyslicegaps.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "deviceview/kxfunctionbutton.h"
#include "scenes/kxprofilemanager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

void GrelpViewFamily::createInteractiveBackgroundKey()
{
    // One such key per view is enough; a further call keeps the existing one and its action.
    if (d->hiddenExtraKey())
        return;
    // Never shown and never written by a full refresh: it only carries the action at "10,10"
    // of the main scene, whose plug-in paints the device background.
    const DeviceViewKeyRef key = DeviceViewKeys::create(d->m_controller.data(), q);
    key.widget()->setObjectName(QStringLiteral("InteractiveBackgroundLabel"));
    key->setFallbackDeviceIdentity(d->m_modelKey, d->m_serialNumber);
    // Row, column and storage place must all say 10,10. The position lies outside the visible grid
    // of three rows and five columns.
    key->setColumn(10);
    key->setRow(10);
    key->setProfileStorageCoordinates(QStringLiteral("10,10"));
    key.widget()->hide();
    // The key is handed over separately and not appended to m_labels here, so loops in this class
    // that count from the end of that list do not meet it.
    d->setHiddenExtraKey(DeviceViewKeyRef(key));
}

// Puts fifteen screen keys on a background widget and a column of three knobs to its right, then
// adds the hidden key for the background's action. The background widget comes first because it is
// the parent of the grid's keys.
void GrelpViewFamily::build()
{
    d->m_backgroundWidget = new KXDeviceBackGroundDisplayWidget(q, q);
    // Five keys of 64 with four gaps of 16 need 384 pixels, and three rows need 224, so the grid
    // fits within 450 x 260 with a margin around it.
    d->m_backgroundWidget->setFixedSize(450, 260);
    d->m_backgroundWidget->setStyleSheet(QString::fromLatin1(DeviceViewStyles::kFramed));
    QGridLayout *grid = d->createKeyGrid(3, 5, 16, QSize(64, 64), d->m_backgroundWidget,
                                      [](int row, int column) { return row * 5 + column; });
    // createKeyGrid has just appended its fifteen keys, so they are the last fifteen of m_labels.
    // The knob keys must be created after this loop, or the range would shift onto them.
    for (int i = d->m_labels.size() - 15; i < d->m_labels.size(); ++i) {
        d->keyAt(i).widget()->setStyleSheet(QStringLiteral("background: transparent; border: 2px solid black;"));
        // This gap has to equal the 16 given to createKeyGrid. Each key cuts its share from one
        // picture that spans the gaps too, so with another value the shares would no longer line
        // up across the keys.
        KeySliceGaps::setBackgroundGap(d->keyAt(i).widget(), 16);
    }
    d->m_backgroundWidget->setLayout(grid);

    auto *knobs = new QVBoxLayout;
    knobs->setAlignment(Qt::AlignCenter);
    knobs->setContentsMargins(0, 0, 0, 0);
    knobs->setSpacing(16);
    for (int location : {16, 17, 18})
        knobs->addWidget(d->knobBackdrop(QSize(64, 64), d->createKey(location, q, QSize(51, 51), QStringLiteral("Knob"), true)));

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->setAlignment(Qt::AlignCenter);
    row->addStretch();
    row->addWidget(d->m_backgroundWidget);
    row->addLayout(knobs);
    row->addStretch();
    d->m_mainRow->addLayout(row);
    // The big-screen pads carry the interactive background key as well.
    createInteractiveBackgroundKey();
}

// Builds a key column on the left and three knobs on the right, one large above two small. A
// two-row pad gets three scene buttons under its keys; on a three-row pad the third key row takes
// that place.
void TebbinViewFamily::build()
{
    // Decides both the number of rows and whether scene buttons are built. In the index function,
    // row 1, column 2 gives 5, while row 2, column 0 gives 9; a two-row pad never reaches the
    // second case.
    const bool threeRows = DeviceViewFamilies::isThreeRowTebbin(d->m_modelKey);
    // The third row of a three-row pad has the indices 9 to 11 (6 to 8 are not keys).
    QGridLayout *grid = d->createKeyGrid(threeRows ? 3 : 2, 3, 20, QSize(76, 76), q,
                                      [](int row, int column) { return row < 2 ? row * 3 + column : 9 + column; });
    auto *gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(20);
    gridColumn->addLayout(grid);
    if (!threeRows) {
        auto *scenes = new QHBoxLayout;
        scenes->setSpacing(20);
        const bool rudvek = DeviceModelRecords::of(d->m_modelKey).hasPictureSceneButtons();
        const QStringList pictures{QStringLiteral(":/images/previousScene.jpg"), QStringLiteral(":/images/defaultScene.jpg"),
                                   QStringLiteral(":/images/nextScene.jpg")};
        const QStringList styles{QStringLiteral("border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)"),
                                 QStringLiteral("border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)"),
                                 QStringLiteral("border-radius: 38px;  background-image: url(:/images/nextScene.jpg)")};
        // The order previous, default, next is shared by both lists and by the object names
        // sceneButton0 to sceneButton2, so reordering one means reordering all. A function button
        // receives its picture in the constructor; a plain label gets it from its style sheet,
        // where the radius of 38 is half of the 76 pixel side and makes it round.
        for (int i = 0; i < 3; ++i) {
            QLabel *button = rudvek ? new KXFunctionButton(pictures[i], q) : new QLabel(q);
            if (!rudvek)
                button->setStyleSheet(styles[i]);
            button->setFixedSize(76, 76);
            button->setObjectName(QStringLiteral("sceneButton%1").arg(i));
            button->show();
            scenes->addWidget(button);
        }
        gridColumn->addLayout(scenes);
    }

    QWidget *large = d->knobBackdrop(QSize(140, 140), d->createKey(7, q, QSize(112, 112), QStringLiteral("Knob"), true), false);
    // This and the two alignment calls below rely on knobBackdrop having given each backdrop a
    // layout.
    large->layout()->setSpacing(32);
    QWidget *left = d->knobBackdrop(QSize(76, 76), d->createKey(8, q, QSize(60, 60), QStringLiteral("Knob"), true), false);
    QWidget *right = d->knobBackdrop(QSize(76, 76), d->createKey(9, q, QSize(60, 60), QStringLiteral("Knob"), true), false);
    left->layout()->setAlignment(Qt::AlignCenter);
    right->layout()->setAlignment(Qt::AlignCenter);

    auto *knobColumn = new QVBoxLayout;
    knobColumn->setAlignment(Qt::AlignCenter);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(large);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(left);
    bottom->addWidget(right);
    bottom->addStretch();
    knobColumn->addLayout(top);
    knobColumn->addLayout(bottom);

    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    row->addLayout(gridColumn);
    row->addLayout(knobColumn);
    d->m_mainRow->addLayout(row);
}

// Stacks the ten screen keys, a framed strip of four knob keys and a row of four drawn knobs. The
// keys that hold the knobs' actions are those in the strip, numbered 10 to 13 after the grid's 0
// to 9.
void NevrokViewFamily::build()
{
    QGridLayout *grid = d->createKeyGrid(2, 5, 16, QSize(64, 64), q,
                                      [](int row, int column) { return row * 5 + column; });
    // The grid is 5 * 64 + 4 * 16 = 384 pixels wide; the strip adds 2 on each side, as it does
    // above and below its keys of 64.
    QWidget *strip = d->framedWidget(QSize(388, 68));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setAlignment(Qt::AlignCenter);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(16);
    for (int index = 10; index <= 13; ++index)
        stripLayout->addWidget(d->createKey(index, strip, QSize(64, 64), QStringLiteral("Knob")));

    auto *backdrops = new QHBoxLayout;
    backdrops->setAlignment(Qt::AlignCenter);
    backdrops->setContentsMargins(0, 0, 0, 0);
    backdrops->setSpacing(32);
    // These discs are decoration only: no key is created for them, so they do not enter the key
    // list.
    for (int i = 0; i < 4; ++i)
        backdrops->addWidget(d->knobBackdrop(QSize(64, 64), d->disc(nullptr)));

    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    column->setAlignment(Qt::AlignCenter);
    column->addStretch();
    column->addLayout(grid);
    column->addWidget(strip);
    column->addStretch();
    column->addLayout(backdrops);
    d->m_mainRow->addStretch();
    d->m_mainRow->addLayout(column);
    d->m_mainRow->addStretch();
}

// Builds the screen keys between two framed panels of knob keys, a row of seven scene-shift keys
// beneath, and a column of drawn knobs at each outer side. The scene-shift keys first receive a
// default action, and the stored button scene is applied once all seven exist.
void OrvoDreskViewFamily::build()
{
    // Each panel holds three keys of 64 with two gaps of 16, which is 224, plus 2 pixels at each
    // end.
    QWidget *panels[2] = {d->framedWidget(QSize(68, 228)), d->framedWidget(QSize(68, 228))};
    QVBoxLayout *panelLayouts[2];
    for (int side = 0; side < 2; ++side) {
        panelLayouts[side] = new QVBoxLayout(panels[side]);
        panelLayouts[side]->setAlignment(Qt::AlignCenter);
        panelLayouts[side]->setContentsMargins(0, 0, 0, 0);
        panelLayouts[side]->setSpacing(16);
    }
    auto *grid = new QGridLayout;
    grid->setSpacing(16);
    for (int row = 0; row < 3; ++row) {
        for (int position = 0; position < 6; ++position) {
            const int index = row * 6 + position;
            // A device row counts six positions: the outer two go to the side panels and the inner
            // four to the grid, one column further left. Row 1, position 5 is index 11 in the
            // right panel; row 2, position 3 is index 15 in grid column 2.
            if (position == 0 || position == 5) {
                QWidget *panel = panels[position == 0 ? 0 : 1];
                panelLayouts[position == 0 ? 0 : 1]->addWidget(
                    d->createKey(index, panel, QSize(64, 64), QStringLiteral("Knob")));
            } else {
                grid->addWidget(d->createKey(index, q, QSize(64, 64)), row, position - 1, 1, 1, Qt::AlignCenter);
            }
        }
    }

    // Makes new widgets and a new layout on each call, because it is used for both sides and a
    // layout can have only one parent.
    auto backdropColumn = [this] {
        auto *column = new QVBoxLayout;
        column->setAlignment(Qt::AlignCenter);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (int i = 0; i < 3; ++i) {
            column->addWidget(d->knobBackdrop(QSize(64, 64), d->disc(nullptr)));
            column->addStretch();
        }
        column->addStretch();
        return column;
    };

    // The scene-shift keys keep their actions in the device's button scene, each under its own
    // place "btn,<location>". Earlier versions kept one action for all seven under "-1,-1": a key
    // without a place of its own starts from that one.
    QString buttonSceneName;
    QString buttonScenePath;
    QJsonObject sharedButton;
    KXProfileManager *scenes = KXProfileManager::instance();
    // Without a profile manager the scene name and path stay empty, the keys keep their default
    // actions without an assigned ID, and nothing is loaded after the loop.
    if (scenes) {
        const ProfileData buttonScene = scenes->createBtnProfile(d->m_modelKey, QString());
        buttonSceneName = buttonScene.folderName;
        buttonScenePath = buttonScene.folderPath;
        // A missing member yields an empty object at each step, so sharedButton is simply empty
        // when the scene has no shared action, and the checks in the loop then keep the defaults.
        sharedButton = buttonScene.manifest.object()
                           .value(QLatin1String("Actions"))
                           .toObject()
                           .value(QLatin1String("-1,-1"))
                           .toObject();
    }
    auto *shiftRow = new QHBoxLayout;
    shiftRow->setSpacing(32);
    for (int location = 20; location <= 26; ++location) {
        const DeviceViewKeyRef key = d->createKey(location, q, QSize(32, 32), QStringLiteral("btn"), true);
        // Drops are refused so that no other action can be dragged onto a scene-shift key.
        key.widget()->setAcceptDrops(false);
        ActionData action;
        // Each key gets an ID of its own, even when its settings come from the shared action.
        if (scenes)
            action.ActionID = scenes->getTheUniqueActionID();
        action.coordinates = QStringLiteral("btn,%1").arg(location);
        action.Name = QStringLiteral("Scene Shift");
        action.UUID = QStringLiteral("com.quenby.trevix.profile.rotate");
        action.Tooltip = QStringLiteral("Switch to another preconfigured scenario");
        action.Icon = QStringLiteral("btn_Orvo-Dresk");
        action.Controller = QStringLiteral("btn");
        action.Settings = QJsonObject{{QStringLiteral("DeviceUUID"), QString()}, {QStringLiteral("ProfileUUID"), QString()}};
        action.States = QJsonArray{QJsonObject{{QStringLiteral("Image"), QStringLiteral("Images/btn_switchProfile")}}};
        action.State = 0;
        // The shared action replaces only Settings and States; name, UUID, icon and coordinates
        // stay as set above. Settings are taken over whenever they are an object, even an empty
        // one, whereas an empty States array leaves the default image in place.
        if (sharedButton.value(QLatin1String("Settings")).isObject())
            action.Settings = sharedButton.value(QLatin1String("Settings")).toObject();
        if (!sharedButton.value(QLatin1String("States")).toArray().isEmpty())
            action.States = sharedButton.value(QLatin1String("States")).toArray();
        key->setActionData(action, false);
        key.widget()->setAcceptDrops(false);
        // Scene and place are set on every key before updateActionData runs below, since that call
        // fills the keys from the scene by their places. The coordinates match those in the
        // action, for example "btn,20" for the first key.
        key->setCurrentProfileName(buttonSceneName);
        key->setCurrentProfilePath(buttonScenePath);
        key->setProfileStorageCoordinates(action.coordinates);
        shiftRow->addWidget(key);
    }
    // Each scene-shift key shows what its place in the button scene holds.
    if (scenes && !buttonSceneName.isEmpty())
        q->updateActionData(scenes->getProfileData(buttonSceneName, buttonScenePath), true);

    auto *keyRow = new QHBoxLayout;
    keyRow->setSpacing(16);
    keyRow->addWidget(panels[0]);
    keyRow->addLayout(grid);
    keyRow->addWidget(panels[1]);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(64);
    middle->addLayout(keyRow);
    middle->addLayout(shiftRow);
    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    row->addLayout(backdropColumn());
    row->addLayout(middle);
    row->addLayout(backdropColumn());
    d->m_mainRow->addLayout(row);
}

// Stacks three function buttons, a framed strip of three keys and the grid of five rows by three
// keys in one column. Only the strip and the grid contain keys; the function buttons are plain
// widgets of the view.
void LorvaViewFamily::build()
{
    auto *buttons = new QHBoxLayout;
    buttons->addSpacerItem(new QSpacerItem(10, 62, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->setSpacing(28);
    const QList<QPair<QString, int>> functionButtons{{QStringLiteral(":/images/knob1.png"), 40},
                                                     {QStringLiteral(":/images/knob1.png"), 40},
                                                     {QStringLiteral(":/images/knob2.png"), 60}};
    // The buttons have sides of 40, 40 and 60. The stretch above each one pushes it to the bottom
    // of its holder, so their lower edges line up in spite of the different heights.
    for (const auto &[picture, side] : functionButtons) {
        auto *button = new KXFunctionButton(picture, q);
        button->setFixedSize(side, side);
        button->show();
        auto *holder = new QVBoxLayout;
        holder->setSpacing(8);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addStretch();
        holder->addWidget(button);
        buttons->addLayout(holder);
    }

    // Three keys of 36 with two gaps of 24 take 156 of the 186 pixels, and the centred layout
    // shares out the rest. The height of 40 leaves 2 pixels above and below the keys, the width of
    // the border.
    auto *strip = new QWidget(q);
    strip->setFixedSize(186, 40);
    strip->setStyleSheet(QStringLiteral("QWidget {    border-width: 2px; border-style: solid; border-color: rgb(71, 71, "
                                        "71); border-radius: 6px;   padding: 0px;   background-color: rgb(20, 20, 20);}"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setAlignment(Qt::AlignCenter);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(24);
    // Locations 16 and 17 are ordinary keypad keys; 18 alone is a knob.
    for (int location : {16, 17, 18}) {
        const DeviceViewKeyRef key = d->createKey(location, strip, QSize(36, 36),
                                             location == 18 ? QStringLiteral("Knob") : QStringLiteral("Keypad"), true);
        key.widget()->setObjectName(QStringLiteral("PastedUI_Infomation"));
        stripLayout->addWidget(key);
    }

    QGridLayout *grid = d->createKeyGrid(5, 3, 15, QSize(50, 50), q,
                                      [](int row, int column) { return row * 3 + column; });
    // The three keys and their gaps of 15 make 180 pixels, so the margin brings the grid to 200
    // and keeps its keys off the column's right edge.
    grid->setContentsMargins(0, 0, 20, 0);

    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addStretch();
    column->addLayout(buttons);
    column->addWidget(strip);
    column->addLayout(grid);
    column->addStretch();
    d->m_mainRow->addStretch();
    d->m_mainRow->addSpacerItem(new QSpacerItem(20, 62, QSizePolicy::Minimum, QSizePolicy::Expanding));
    d->m_mainRow->addLayout(column);
    d->m_mainRow->addStretch();
}
