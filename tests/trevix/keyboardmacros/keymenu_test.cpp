// The editor opened where the user finds it: the context menu of a keyboard's key offers
// "Macro Recorder", which opens the editor for that key and device; what is recorded there
// and bound reaches the keyboard. Other devices' keys have no such entry.
#include "keys/kxactioncanvaslabel.h"
#include "macrorecorderfixture.h"
#include "rightclick.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString kEntry = QStringLiteral("Macro Recorder");

QAction *entryOf(QMenu *menu)
{
    for (QAction *action : menu->actions())
        if (action->text() == kEntry)
            return action;
    return nullptr;
}

} // namespace

class MacroKeyMenu : public MacroRecorderTest
{
protected:
    void TearDown() override
    {
        KXActionCanvasLabel::interactionHooks().setMenuRunner({});
        key.reset();
        MacroRecorderTest::TearDown();
    }

    // A key of the device at that place; its right click runs the menu through choose.
    void makeKey(const QString &model, int location)
    {
        device->setCurrentDeviceUUID(model);
        key = std::make_unique<KXActionCanvasLabel>(controller.get());
        key->setLocation(location);
        KXActionCanvasLabel::interactionHooks().setMenuRunner([this](QMenu *menu) {
            offered = entryOf(menu) != nullptr;
            if (QAction *entry = entryOf(menu); entry && choose)
                entry->trigger();
        });
    }

    MacroRecorder *openEditors(int *count) const
    {
        MacroRecorder *found = nullptr;
        *count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *editor = qobject_cast<MacroRecorder *>(widget); editor && editor->isVisible()) {
                found = editor;
                ++*count;
            }
        }
        return found;
    }

    void type(MacroRecorder *editor, QEvent::Type type, int qtKey, quint32 scan)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, scan, 0, 0);
        QApplication::sendEvent(editor, &event);
    }

    std::unique_ptr<KXActionCanvasLabel> key;
    bool offered = false;
    bool choose = true;
};

TEST_F(MacroKeyMenu, OnlyAKeyboardsKeysOfferTheEditor)
{
    openKeyboard();
    choose = false;
    struct Case
    {
        const char *model;
        bool offered;
    };
    for (const Case &c : {Case{"VarnokPro", true}, Case{"Tolvane", true}, Case{"Tazmer", false}, Case{"Orvo-Lorva", false}}) {
        SCOPED_TRACE(c.model);
        makeKey(QString::fromLatin1(c.model), 3);
        offered = !c.offered;
        rightClick(key.get());
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(MacroKeyMenu, TheEntryOpensTheEditorForTheKeyAndItsBindReachesTheKeyboard)
{
    openKeyboard();
    MacroRecorderTimings timings;
    timings.readDelayMs = 0;
    timings.deferredRefreshMs = 0;
    timings.sendGuardMs = 0;
    MacroRecorder::setDefaultTimings(timings);
    macros->setMacro(macroOf(2, {9}, 2)); // the keyboard's own M2, read when the editor opens
    constexpr int kLocation = 7;
    makeKey(QStringLiteral("VarnokPro"), kLocation);
    rightClick(key.get());
    int count = 0;
    MacroRecorder *editor = openEditors(&count);
    ASSERT_NE(editor, nullptr) << "the entry opened the editor";
    EXPECT_EQ(editor->windowTitle(), kEntry);
    EXPECT_EQ(editor->keyIndex(), kLocation);
    ASSERT_TRUE(until([&] { return editor->slotActionCount(1) == 2; })) << "it read the keyboard's macros";

    // A second choice brings the same editor back rather than a second one.
    rightClick(key.get());
    EXPECT_EQ(openEditors(&count), editor);
    EXPECT_EQ(count, 1);

    // Typing "a" while recording, then Bind: the keyboard keeps M1 with this key.
    editor->recordButton()->click();
    ASSERT_TRUE(editor->isRecording());
    type(editor, QEvent::KeyPress, Qt::Key_A, 38);
    type(editor, QEvent::KeyRelease, Qt::Key_A, 38);
    editor->recordButton()->click();
    ASSERT_FALSE(editor->isRecording());
    editor->bindButton()->click();
    ASSERT_TRUE(until([&] { return macros->macro(0).actionCount == 2; }));
    const MacroRecord kept = macros->macro(0);
    EXPECT_EQ(kept.bindKeyCount, 1);
    EXPECT_EQ(kept.bindKeys[0], kLocation);
    EXPECT_EQ(kept.actions[0].keyCode, 4); // HID usage of A
    EXPECT_EQ(kept.actions[0].isKeyDown, 1);
    EXPECT_EQ(kept.actions[1].isKeyDown, 0);
    editor->close();
}
