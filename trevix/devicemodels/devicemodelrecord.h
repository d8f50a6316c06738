#pragma once

#include "devicemodels/deviceorigintype.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <bitset>

// How the key picture of a model is sized (`KeyImageSize::forKey` turns the rule into pixels).
enum class KeyImageSizeRule : quint8 {
    Default96 = 0,
    VelkorLargeIcon,      // 100, or 126 with large icons
    PirrelKnobsAndStrip,  // 112; knobs 176 x 112 (200 x 112 on the strip); strip keys twice the widget
    TolvaneScreen,        // three times the widget (560 wide for the 186 wide widget)
    FendolSquare64,
    Square100,
    ClassicSquare100,
    DumbreSquare60,
    VelkorS85,            // 85, information keys 80
    Treggo96,             // 96, information keys 80
    VelkorSV3Square96,
    LorvaSquare96,        // 80 for the small 36 x 36 widget
    TebbinSquare60,
    TebbinV25Square64,
    KelmotSquare70,
    TazmerSquare80,
    BrodvakSquare74,
    DunvelByFirmware,     // 64 with the newer firmware, else 70
    HadrixKeyPad96,
    JorskStrip,           // three times the widget for strip keys and cards
};

// How a key picture is turned and mirrored before it is encoded (`KeyImageEncoder::orientation`).
enum class KeyImageTurnRule : quint8 {
    None = 0,
    GlobalAngle,          // the settings' rotation, mirrored
    VelkorSQuarterTurns,  // 270 (90 for the Treggo-1 pair, 0 for Marvek)
    Turn90,
    Turn180,
    VarnokTurn90,
    GravloDirection,      // 180 when the setting "Direction" is set
    DunvelByFirmware,     // 270, only with the newer firmware
};

// When a model plays animated key pictures (`ModelFeatures::isSupportMotionGraphDevices`).
enum class MotionRule : quint8 {
    Never = 0,
    Always,
    ByRecordedFirmware, // the Dunvel line: the firmware recorded for the device
    ByVersionText,      // the reported version's part before the first "." holds "V3"
};

// The optional features of a model (`ModelFeatures`).
struct ModelFeatureFlags
{
    bool logoAfterUpload = false;
    bool adjustableLed = false;
    bool adjustableBrightness = false;
    bool reportsVersion = false;
    bool pages = false;
    bool withoutPages = false;
    MotionRule motion = MotionRule::Never;
};

// The model sets the windows decide by. Each is a fixed list of model keys in
// `modellists.cpp`, compared whole and exactly (two keys end with a blank).
enum class ModelList : int {
    ActionListGroupA,    // the action list's `modelListA` ... `modelListE`, repeats kept
    ActionListGroupB,
    ActionListGroupC,
    ActionListGroupD,
    ActionListGroupE,
    LorvaScreens,        // the Lorva screen pads
    GrelpScreens,        // Grelp, ElbrinE, QARNElbrin
    FendolPads,
    TazmerLine,          // the five listed Tazmer keys (the family counts on top where said)
    DunvelV3Line,        // the Dunvel screens whose touch acknowledgements carry a point
    TebbinButtonPads,    // the Tebbin pads with button keys (three rows of keys)
    KeyImageModeScreens, // screens put into key-image mode before key images go out
    SleepWakeScreens,    // screens put to sleep and woken by the view's packets
    AlwaysRefreshKeys,   // a full refresh always ends with the refresh command
    TebbinPads,          // the three-knob Tebbin pads of the first generation
    TebbinV25Pads,       // the three-knob Tebbin pads of the V25 generation
    LargeButtonImages,   // cached key images of 140 x 140
    LargeTitleKeys,      // the key at row 3, column 0 draws its title at twice the size
    ProfileRotateKnobPads, // models whose knob controller hides the scene-rotation action
    LimitedKeyBrightness, // pads whose key brightness goes up to 60 instead of 100
    FifteenKeyPadsA,     // the 15-key pads handled by the 15- and 32-key decoding (first list)
    FifteenKeyPadsB,     // the 15-key pads handled by the 15- and 32-key decoding (second list)
    PressAndReleasePads, // pads that report a key press and its release
    SideButtonPads,      // pads with side buttons beside the keys
    DirectCodePads,      // pads whose reported code is the key location
    RavlinPads,          // the Ravlin pads
    MundrikPads,         // the Mundrik pads
    PluginLookGatedScreens, // screens whose keys are written only while their view may send images
    ObsRestrictedModels, // models whose OBS Studio keys are removed unless the plug-in is enabled for them
    CanvasViewGroupA,    // models whose canvas view is built with direction 2
    PageArrowScreens,    // group A views whose page arrows are shown
    CanvasViewGroupB,    // models of the second canvas view group
    DirectionZeroViews,  // group B views built with direction 0
    StandardLayoutKeyboards, // keyboards with the standard key layout
    ModeAnimationGate,   // screens whose mode buttons start the key animations with any firmware
    FullScreenClickScreens, // screens whose full-screen clicks are reported
    DisplayModeScreens,  // screens whose scenes carry a display mode
    PirrelKnobDefaultImages, // Pirrel pads whose knobs get the default knob image
    PirrelImageVariants, // Pirrel pads with the image variants of the key
    SceneFormBackgrounds, // models whose key backgrounds follow the scene form
    PirrelImageChoosers, // Pirrel pads whose image choosers offer the strip form
    FullScreenImageModeEnders, // screens that leave the full-screen image mode when a scene is installed
    FirmwareGenerationScreens, // screens whose firmware generation is read when they connect
    BuiltInPluginsPerModel, // models whose built-in plug-ins are listed per model
    BackKeyColumn0Row2,  // folder back key at column 0, row 2
    BackKeyColumn2Row2,  // folder back key at column 2, row 2
    BackKeyColumn0Row0,  // folder back key at column 0, row 0
    BackKeyPirrelColumn0Row2, // folder back key of the Pirrel pads at column 0, row 2
    VelkorGridViews,     // the device view layout VelkorGrid
    TazmerAreaViews,     // the device view layout TazmerArea
    FendolGridViews,     // the device view layout FendolGrid
    VelkorSGridViews,    // the device view layout VelkorSGrid
    GrelpAreaViews,      // the device view layout GrelpArea
    Treggo1GridViews,    // the device view layout Treggo1Grid
    MarvekGridViews,     // the device view layout MarvekGrid
    SorvandGridViews,    // the device view layout SorvandGrid
    TebbinLayoutViews,   // the device view layout TebbinLayout
    SorvandLargeGridViews, // the device view layout SorvandLargeGrid
    PirrelLayoutViews,   // the device view layout PirrelLayout
    NevrokLayoutViews,   // the device view layout NevrokLayout
    OrvoDreskLayoutViews, // the device view layout OrvoDreskLayout
    RavlinGridViews,     // the device view layout RavlinGrid
    LorvaLayoutViews,    // the device view layout LorvaLayout
    DunvelScreenViews,   // the device view layout DunvelScreen
    TulkaroKeyboardViews, // the device view layout TulkaroKeyboard
    TazmerMiniGridViews, // the device view layout TazmerMiniGrid
    HadrixDialpadViews,  // the device view layout HadrixDialpad
    HadrixKeypadViews,   // the device view layout HadrixKeypad
    TolvaneKeyboardViews, // the device view layout TolvaneKeyboard
    VirtualDeviceViews,  // the device view layout VirtualDevice
    YouTubeExcludedModels, // models without the YouTube actions
    ObsExcludedModels,   // models without the OBS Studio actions
    SuperHotkeyModelsFirst, // super hotkey: models before the edition-dependent one
    SuperHotkeyModelsSecond, // super hotkey: models after it
    MicrophoneToolboxModels, // the microphone action under the Toolbox category
    ToolboxExtraModels,  // Toolbox category: models beyond the action list groups
    ObsCategoryDisabledModels, // models on which the OBS Studio category is off
    KeysTabModels,       // controller tabs: keys only
    KeysTabModelsSecond, // controller tabs: keys only, second list
    KeysTabModelsThird,  // controller tabs: keys only, third list
    KeysInformationTabModels, // controller tabs: keys and information
    KeysKnobsTabModels,  // controller tabs: keys and knobs
    KeysKnobsTabModelsSecond, // controller tabs: keys and knobs, second list
    SecondaryScreenTabModels, // controller tabs: the secondary screen
    KeysKnobsTabModelsLast, // controller tabs: keys and knobs, after the secondary screen
    VmixExcludedModels,  // models without the vMix actions
    SleepExcludedModels, // brightness models without the sleep action
    ScreenVideoPads,     // Dunvel-line screens that take JPEG screensavers and MOV boot videos with the newer firmware
    SmallScreensaverPads, // further screens with 320 x 240 screensavers of raw pixels
    SceneWebButtonKeyboards, // Varnok keyboards whose scene header carries the web-page button
    QarnSupportModels,   // models whose support address in the main edition is the QARN one
    NetworkActionModels, // models with the network actions
    ActionRingModels, // models with the action ring
    FolderActionExcludedModels, // models without the folder and page actions
    SoundboardExcludedModels, // models without the sound-board actions
    MultiActionExcludedModels, // models without the operation-flow category
    QuickControlExcludedModels, // models without the quick-control actions
    SuperHotkeyKarvashModels, // super hotkey: the model the Karvash edition adds
    SuperHotkeyModelsLast, // super hotkey: models last, except in the CORVASH edition
    Count
};

// The two USB interfaces of a model reached both by cable and through its receiver.
struct TwoInterfaces
{
    int directProductId = 0;
    int directVendorId = 0;
    int secondProductId = 0;
    int secondVendorId = 0;
};

// Which market lists a USB interface's ids belong to beyond the edition's own: the fixed part
// of the China list, or none at all, whatever the edition's lists hold.
enum class UsbMarket : quint8 {
    EditionLists = 0,
    China,
    NoMarket,
};

// One USB interface of a model: its vendor and product id and the rules that go with those
// ids (the same for every model the ids name).
struct UsbInterface
{
    quint32 vendorId = 0;
    quint32 productId = 0;
    bool opensAsReceiver = false;            // opened in the receiver's mode (a wireless model's receiver)
    bool opensWithoutOpenFlag = false;       // the device's open flag stays off when it opens
    bool checksFirmwareAtAnyVersion = false; // firmware updates are looked for whatever its version
    bool reportsFirmwareGeneration = false;  // its hardware version tells its firmware generation
    UsbMarket market = UsbMarket::EditionLists;
};

// Everything the program knows of one model key: ids, family, geometry, key numbering, key
// image size and encoding, transport, and the sets it belongs to. A key no table names gets
// the empty record: unknown family, no numbering, the default image rules, in no set.
struct DeviceModelRecord
{
    QString key;
    QList<UsbInterface> usbInterfaces;     // vendor and product ids with their rules, in table order
    DeviceOriginType family = OriginUnknown;
    char keyNumbering = 0;                 // numbering group 'A' to 'Y' (`KeyLocationMap`), 0: none
    KeyImageSizeRule imageSize = KeyImageSizeRule::Default96;
    KeyImageTurnRule imageTurn = KeyImageTurnRule::None;
    bool pngWhenTransparent = false;       // pictures with transparency go out as PNG
    int packetSize = 0;                    // HID packet size, 0: not listed
    int reportId = -1;                     // HID report id, -1: not listed
    QSize pluginGrid{1, 1};                // the key grid plug-ins are told
    QSize keyGrid;                         // the catalogue's key grid, invalid when not listed
    ModelFeatureFlags features;
    QString displayModeSettingsKey;        // Lorva screens: where the display mode is kept
    TwoInterfaces twoInterfaces;           // cable and receiver interfaces, product id 0: one interface
    QString modelPicture;                  // the device bar's picture of the model, empty: none
    QString sceneFolder;                   // default-scene folder, empty: the key itself
    QString sceneFolderEdition;            // the edition sceneFolder holds under, empty: every edition
    std::bitset<std::size_t(ModelList::Count)> lists;

    bool isKnown() const { return family != OriginUnknown || keyNumbering != 0 || lists.any() || !usbInterfaces.isEmpty(); }
    bool isListed(ModelList list) const { return lists.test(std::size_t(list)); }

    // Device view.
    bool needsKeyImageMode() const { return isListed(ModelList::KeyImageModeScreens) || family == OriginObrech; }
    bool refreshesFirstSixKeysOnly() const { return isListed(ModelList::TebbinButtonPads) || family == OriginVarnok; }
    bool alwaysRefreshKeys() const;
    bool sleepsAndWakesByPacket() const { return family == OriginVarnok || isListed(ModelList::SleepWakeScreens); }
    bool isGrelpScreen() const { return isListed(ModelList::GrelpScreens); }
    bool isDunvelV3Line() const { return isListed(ModelList::DunvelV3Line); }
    // A device of these families that comes back while still open gets its scene's
    // background and its interactive background again (the Pirrel Pro, Grelp, Tolvane and
    // Jorsk families).
    bool restoresBackgroundOnReturn() const
    {
        return family == OriginPirrelPro || family == OriginGrelp || family == OriginTolvane || family == OriginJorsk;
    }
    // Its background is applied once more at the end of every arrival (the Pirrel Pro family).
    bool appliesBackgroundAfterArrival() const { return family == OriginPirrelPro; }
    bool isLorvaScreen() const { return isListed(ModelList::LorvaScreens); }

    // Hardware events of the pads with knobs.
    bool isTebbinPad() const { return isListed(ModelList::TebbinPads); }
    bool isTebbinV25Pad() const { return isListed(ModelList::TebbinV25Pads); }
    bool hasTebbinButtonKeys() const { return isListed(ModelList::TebbinButtonPads); }
    bool isPirrelPad() const { return family == OriginPirrel; }

    // Key image composition.
    bool isFendolPad() const { return isListed(ModelList::FendolPads); }
    bool isTazmerLine() const { return isListed(ModelList::TazmerLine) || family == OriginTazmer; }
    bool hasLargeButtonImages() const { return isListed(ModelList::LargeButtonImages); }
    bool hasLargeTitleKey() const { return isListed(ModelList::LargeTitleKeys); }

    // Lorva screens: where the answer of the "do not ask again" box is kept, in the same
    // settings group as the display mode; empty for other models.
    QString dontAskAgainSettingsKey() const;

    // Keys: the dial pad whose keys show no pictures; the models whose key pictures keep to
    // 2560 bytes over the wireless link; the models whose secondary screen takes a picture of
    // its own; the title size a new key starts with; the Halvu pads (their own brightness
    // steps); the Pirrel pads whose knob volume and scene-switch actions get the Pirrel
    // pictures.
    bool hasPicturelessKeys() const;
    bool hasSmallWirelessImages() const;
    bool hasSecondaryScreenImage() const;
    bool hasSecondaryScreenKnobImage() const;
    int defaultTitleFontSize() const;
    bool isHalvuPad() const;
    bool hasPirrelKnobVolumeImage() const;
    bool hasPirrelKnobSceneSwitchImage() const;

    // Scenes: the model whose new scenes start with a page list.
    bool startsScenesWithPages() const;

    // Screen media: the screens that take animated screensavers (frames or, with the newer
    // firmware, video), those whose video is turned by 270 degrees, and the screensaver size.
    bool takesScreensavers() const;
    bool hasTurnedScreenVideo() const;
    QSize screensaverSize() const;

    // The keyboards (the Varnok family and Tolvane), the Tolvane keyboard with its card
    // strip, the simulated device, the dial pad, the Sorvand keyboard with its F-key bar, and
    // the models whose page-change knob is the same on every page.
    bool isKeyboard() const { return family == OriginVarnok || family == OriginTolvane; }
    bool hasCardStrip() const { return family == OriginTolvane; }
    // The keyboards keep macros of their own (six slots bound to their keys), in the binary
    // form; their keys' menus open the macro editor.
    bool keepsOnboardMacros() const { return isKeyboard(); }
    bool isVirtualDevice() const;
    bool isDialPad() const;
    // The keyboard whose keys reach the program from the network clients it admits, not in
    // USB key reports.
    bool takesKeysFromNetworkClients() const { return isListed(ModelList::TulkaroKeyboardViews); }
    bool hasFunctionKeyBar() const;
    bool sharesPageChangeKnob() const;

    // Hardware events: the mode buttons of the Obrech decoding; the pad pair whose model
    // follows the firmware generation found on arrival, and the one of the pair for the older
    // generation.
    bool hasObrechModeButtons() const;
    bool hasFirmwareVariant() const;
    bool isOlderFirmwareVariant() const;

    // Device view: the pads whose scene buttons are function buttons with pictures; the pad
    // whose key backgrounds go out at quality 40; the keyboard with the EU layout; the
    // wireless keyboard asked for its information when its brightness is set; the Pirrel pad
    // without the pages and scenes choice; the settings key pattern of a Lorva screen's key
    // styles ("%1": the style number), empty for other models.
    bool hasPictureSceneButtons() const;
    bool hasLowQualityBackgrounds() const;
    bool hasEuLayout() const;
    bool asksInformationWithBrightness() const;
    bool hidesPagesAndScenesChoice() const;
    QString keyStyleSettingsPattern() const;
    // Plug-in manager: the models whose built-in plug-ins are enabled per model.
    bool listsBuiltInPluginsPerModel() const;
    // Settings: the pad whose light controls depend on its firmware; the screen that offers
    // Korean beside English as its device language; the keyboard whose interface language
    // list is Chinese alone in the editions of the common list.
    bool hasFirmwareGatedLightControls() const;
    bool offersKoreanDisplayLanguage() const;
    bool hasChineseOnlyLanguage() const;
    // Main window: the pad redrawn after connecting in the QARNDovrin edition.
    bool refreshesAfterConnect() const;

    // The models with a cable and a receiver interface, and those whose cable interface opens
    // with report id 0 (the others 4).
    bool hasTwoInterfaces() const { return twoInterfaces.directProductId != 0; }
    bool opensCableWithReportZero() const;

    // The LED brightness a model starts with when none is stored.
    int defaultLightBrightness() const;

    // Folders: the column (x) and row (y) of a folder's back key.
    QPoint folderBackKey() const;

    // Device bar: the model whose settings the bar's "Save" button writes to the device.
    bool savesSettingsToDevice() const;

    // Paste overlay: keys that sit two widgets below the key area in the device view (the
    // Mundrik pads, the Dunvel V3 line and the Mini, Varnok, Tazmer, Grelp, Obrech and Lorva
    // families).
    bool nestsKeysTwoDeep() const;

    // Device bar: the keyboards whose scenes header carries the web-page button.
    bool hasSceneWebButton() const { return isListed(ModelList::SceneWebButtonKeyboards); }

    // Support: the models whose support e-mail in the main edition is the QARN address.
    bool hasQarnSupport() const { return isListed(ModelList::QarnSupportModels); }
    // The model whose WeChat contact is its maker's partner (Tandrell) code.
    bool hasPartnerWeChat() const;

    // Themes: the models whose scenes are themes with a background of their own, and the one
    // whose scene bar shows its themes instead of scene buttons (no scene switches to it by
    // application).
    bool hasThemeScenes() const;
    bool showsThemesOnly() const;

    // Jorsk screens: the model with a second screen that a vertical swipe switches to (its
    // screen is 462 rows high, the others' 408), and the one with the pull-down panel.
    bool hasScreenSwitch() const;
    bool hasPullDownPanel() const;
    int jorskScreenHeight() const { return hasScreenSwitch() ? 462 : 408; }
};

// The records of every model, built once from the per-model table and the model lists.
class DeviceModelRecords
{
public:
    DeviceModelRecords() = delete;

    // The record of a model key; the empty record for a key no table names.
    static const DeviceModelRecord &of(const QString &modelKey);
    // Every model key the tables name, family members in family order first.
    static const QStringList &allKeys();
    // The keys of one family, in the family's table order.
    static QStringList keysOfFamily(DeviceOriginType family);
    // A model list as it stands: source order, repeats and blanks kept.
    static QStringList keysListed(ModelList list);
    // The same list as a set, for callers that only ask whether it holds a key.
    static QSet<QString> keySet(ModelList list);
    // The default-scene folder of a model key under an edition: the key itself unless the
    // model has a folder of its own (keys compared exactly).
    static QString defaultSceneFolder(const QString &modelKey, const QString &editionId);
    // The name the cloud service gives each family's products (value: DeviceOriginType).
    static const QHash<int, QString> &familyProductNames();
    // The models whose themes the action list offers (the keyboards with a card strip).
    static QStringList themeModelKeys();
    // The keys of the two models a window is built for and hands on: the on-screen virtual
    // device (its view, its grid's keys, its entry in the scene bar; `isVirtualDevice`) and the
    // dial pad (its dial-pod page, whose keys are numbered by it; `isDialPad`).
    static QString virtualDeviceKey();
    static QString dialPadKey();
    // Model key and display-mode settings key of the Lorva screens, in table order.
    static QList<QPair<QString, QString>> displayModeSettingsKeys();
    // The USB interface of these ids as the records hold it, with its rules; ids no record
    // holds have none.
    static UsbInterface usbInterface(quint32 vendorId, quint32 productId);
    // The interfaces whose ids a market rule names, each ids once, in table order.
    static QList<UsbInterface> usbInterfacesOf(UsbMarket market);
};
