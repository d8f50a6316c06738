// The page picker on a real scene, and the show-page-number box on a simulated key pad: a
// toggle tells every key and redraws only the page-goto keys.
#include "pagesfixture.h"
#include "keys/keymodel.h"
#include "keys/keyactionsettings.h"

#include "deviceview/simulateddevicestartup.h"
#include "inputwidgets/kxpagegotoactionselectbutton.h"
#include "inputwidgets/kxshowpagenumcheckbox.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "devicemodels/utilities_devicemodels.h"

using namespace PagesTest;

#include <type_traits>

// The pickers take the inspector as the interface it implements: any other object fails to
// compile instead of leaving them silently without a key.
static_assert(std::is_constructible_v<KXPageGotoActionSelectButton, KXPropertyInspectorWidget *>);
// A constructor taking any QObject * as its parent would fail this check at compile time.
static_assert(!std::is_constructible_v<KXPageGotoActionSelectButton, QObject *>);
static_assert(std::is_constructible_v<KXShowPageNumCheckBox, KXPropertyInspectorWidget *>);
static_assert(!std::is_constructible_v<KXShowPageNumCheckBox, QObject *>);

namespace {

const QString kPageGoto = QStringLiteral("com.quenby.trevix.page.goto");
const QString kHotkey = QStringLiteral("com.quenby.trevix.system.hotkey");

// Adds an inspector and two more key positions to the pages fixture. Tests call writeScene()
// first, then showKeys(), and openSimulated() only when they need to see what is written to the
// device.
class PageGoto : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The current model and serial number make up the name under which the page-number setting
        // is stored, so they are saved before any widget reads it.
        Utilities::saveCurrentDevice(QLatin1String(kModel));
        Utilities::saveCurrentSerialNumber(QLatin1String(kSerial));
        // A throwaway display widget is built only to learn the coordinates of the third and
        // fourth key. The casts are unchecked and the entries are dereferenced directly, so the
        // model needs at least four keys of this class.
        KXDeviceDisplayWidget probe{QString::fromLatin1(kModel), QString::fromLatin1(kSerial)};
        probe.initWidget(QLatin1String(kModel), 3);
        third = static_cast<const DeviceViewSceneKey &>(*probe.getActionCanvasLabelListRef().value(2)).profileStorageCoordinates();
        fourth = static_cast<const DeviceViewSceneKey &>(*probe.getActionCanvasLabelListRef().value(3)).profileStorageCoordinates();
    }

    void TearDown() override
    {
        // The inspector may still be bound to a key of the view, so it goes first; the simulated
        // device is detached only after the view is gone.
        inspector.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PagesFixture::TearDown();
    }

    // The main scene with the given page count: two page-goto keys, a plug-in key and a
    // hotkey key on its first page.
    void writeScene(int pageCount, bool withPages = true)
    {
        // The main scene is always the first page. With a page count of 3 the list is the main
        // scene, sceneName(11) and sceneName(12).
        QJsonArray names{mainName};
        for (int i = 1; i < pageCount; ++i)
            names.append(SceneTest::sceneName(10 + i));
        const QJsonObject pages = withPages ? QJsonObject{{"Current", mainName}, {"Pages", names}}
                                            : QJsonObject{{"Current", mainName}};
        const QJsonObject actions{{first, action(kPageGoto, "goto-1", {{"PageIndex", 2}})},
                                  {second, action(kPluginAction, "plugin-1")},
                                  {third, action(kPageGoto, "goto-2", {{"PageIndex", 1}})},
                                  {fourth, action(kHotkey, "hotkey-1")}};
        QJsonObject root = manifest(actions, pages);
        // insert() replaces the value of an existing name, so whatever manifest() put under
        // "Pages", the file ends up with the current page and no list.
        if (!withPages)
            root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", mainName}});
        mainFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(mainName, root));
        // Loading the scene through the store confirms that the file just written can be read. An
        // ASSERT in this helper leaves only the helper, not the test that called it.
        ASSERT_FALSE(store->loadProfile(mainName).manifest.isEmpty());
        Utilities::saveDeviceConfig(QLatin1String(kModel), mainName, mainFolder, QLatin1String(kSerial), QString());
    }

    void showKeys()
    {
        // The view reads the scene from disk, so writeScene() has to come first.
        view = makeView(QLatin1String(kSerial));
        view->onPageChanged(mainName);
        ASSERT_TRUE(waitForRefresh());
        inspector = std::make_unique<KXPropertyInspectorWidget>();
    }

    void inspect(const QString &coordinates)
    {
        // Binds the key to the inspector's label. The pickers reach their key through the
        // inspector, so this stands in for the user selecting it.
        inspector->getActionPropertyInspectorLabel()->setActionCanvasLabel(keyAt(coordinates));
    }

    void openSimulated()
    {
        attachAndOpenSimulated();
        // A failed ASSERT inside the attaching helper returns only from that helper, so the
        // failure is checked here before the view is used.
        ASSERT_FALSE(HasFatalFailure());
        log.clear();
        view->onPageChanged(mainName);
        ASSERT_TRUE(waitForRefresh());
        settle();
        // The requests are cleared last, after the page is drawn and settled, so the list
        // afterwards holds only what a test itself causes.
        simulated->clearRequests();
    }

    QList<int> writtenKeys() const
    {
        // Keys are listed in the order of the writes, and a key written twice appears twice; other
        // commands are skipped.
        QList<int> keys;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage)
                keys << request.record.keyIndex;
        }
        return keys;
    }

    QString third;
    QString fourth;
    std::unique_ptr<KXPropertyInspectorWidget> inspector;
};

} // namespace

TEST_F(PageGoto, ThePickerOffersThePagesOfTheMainSceneAndSelectsTheStoredOne)
{
    writeScene(3);
    showKeys();
    struct Case
    {
        QJsonValue pageIndex;
        QString selected;
    };
    // Page numbers count from 1. With three pages, 2 and 3 are selected as stored, while 0, a
    // missing value and 7 fall back to page 1.
    const Case cases[] = {{2, "2"}, {3, "3"}, {0, "1"}, {1, "1"}, {QJsonValue(), "1"}, {7, "1"}};
    for (const Case &c : cases) {
        // The null case shows up as -100 in the trace, so it can't be mistaken for the stored 0.
        SCOPED_TRACE(c.pageIndex.toInt(-100));
        inspect(first);
        QJsonObject settings;
        // The null case leaves PageIndex out altogether instead of storing a JSON null.
        if (!c.pageIndex.isNull())
            settings.insert(QStringLiteral("PageIndex"), c.pageIndex);
        keyAt(first)->setThisSettings(settings);
        KXPageGotoActionSelectButton picker(inspector.get());
        // grab() paints the picker without showing it on screen; the entries and the selection are
        // checked after that paint.
        picker.grab();
        EXPECT_EQ(QStringList(picker.getItems()), QStringList({"1", "2", "3"}));
        EXPECT_EQ(picker.text(), c.selected);
    }

    KXPageGotoActionSelectButton picker(inspector.get());
    // The first refresh selects page 2. Storing 3 afterwards doesn't move the selection, because
    // the page count is still three.
    keyAt(first)->setThisSettings({{"PageIndex", 2}});
    picker.refreshItems();
    keyAt(first)->setThisSettings({{"PageIndex", 3}});
    picker.refreshItems();
    EXPECT_EQ(picker.getDefaultItem(), "2") << "same page count: the selection stays";
    // Now there are two pages, so the entries are rebuilt and the stored index is read again: 3 is
    // past the end, which gives page 1.
    writeScene(2);
    picker.refreshItems();
    EXPECT_EQ(QStringList(picker.getItems()), QStringList({"1", "2"}));
    EXPECT_EQ(picker.getDefaultItem(), "1") << "rebuilt; page 3 is past the end";

    writeScene(1, false);
    picker.refreshItems();
    EXPECT_EQ(QStringList(picker.getItems()), QStringList({"1"})) << "no page list";

    KXPropertyInspectorWidget empty;
    KXPageGotoActionSelectButton unbound(&empty);
    unbound.refreshItems();
    EXPECT_EQ(unbound.count(), 0) << "no key shown: nothing to follow";
}

TEST_F(PageGoto, ShowingPageNumbersRewritesOnlyThePageGotoKeys)
{
    writeScene(2);
    showKeys();
    // This uses the view made by showKeys(), so the order of the two calls matters.
    openSimulated();
    inspect(first);
    KXShowPageNumCheckBox box(inspector.get());
    EXPECT_TRUE(box.isChecked()) << "on for a device that never stored it";

    box.setChecked(false);
    // Key images reach the simulated device later, so the requests are read only after things have
    // settled.
    settle();
    QList<int> written = writtenKeys();
    // A key may be written more than once, so duplicates are dropped and both lists are sorted;
    // only the set of keys is compared.
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    QList<int> expected{keyAt(first)->getLocation(), keyAt(third)->getLocation()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << "the plug-in key, the hotkey and the empty keys were not written";
    // The state reaches all keys of the view, including those that were not redrawn.
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        EXPECT_FALSE(key->model().settings().pageGotoChecked()) << "every key hears the new state";
    // The name is the model directly followed by the serial number, so each device has its own
    // value: 0 is Qt::Unchecked, 2 is Qt::Checked.
    const QString setting = QStringLiteral("ShowPageNum/%1%2").arg(QLatin1String(kModel), QLatin1String(kSerial));
    EXPECT_EQ(Utilities::settingsValue(setting).toInt(), 0);
    box.setChecked(true);
    EXPECT_EQ(Utilities::settingsValue(setting).toInt(), 2);

    // Another device selected: the box shows that device's value and writes nothing.
    Utilities::saveCurrentSerialNumber(QStringLiteral("OTHER"));
    // The other device has 0 stored while the box is still ticked. Painting must take over the 0
    // without storing it, so the first device keeps its 2.
    Utilities::setSettingsValue(QStringLiteral("ShowPageNum/%1OTHER").arg(QLatin1String(kModel)), 0);
    box.grab();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(Utilities::settingsValue(setting).toInt(), 2);
}

TEST_F(PageGoto, WithoutAKeyViewTheToggleStoresNothing)
{
    writeScene(2);
    showKeys();
    // inspect() is not called here, so the inspector has no key through which the box could find a
    // view.
    KXShowPageNumCheckBox box(inspector.get());
    box.setChecked(false);
    // An invalid value means the setting was never written, which differs from a stored 0.
    EXPECT_FALSE(Utilities::settingsValue(QStringLiteral("ShowPageNum/%1%2").arg(QLatin1String(kModel),
                                                                                QLatin1String(kSerial)))
                     .isValid());
    box.grab();
    EXPECT_TRUE(box.isChecked()) << "the next paint shows the stored value again";
}
