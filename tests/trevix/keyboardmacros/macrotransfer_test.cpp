// The macro editor against a simulated keyboard: reading its macros (chunks, retransmission,
// JSON heads and split records), refusing what no record can be, and writing records with
// Bind, Unbind and Clear All byte for byte.
#include "macrorecorderfixture.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableWidget>

#include <iterator>

namespace Packets = KeyboardMacroPackets;

TEST_F(MacroRecorderTest, ReadsTheKeyboardsMacrosIntoTheirSlots)
{
    openKeyboard();
    macros->setMacro(macroOf(2, {9, 12}, 120)); // 976 bytes: 17 chunks of 59
    macros->setMacro(macroOf(5, {}, 3));
    // Drops what was sent so far, so that the first payload is the editor's own read request.
    simulated->clearRequests();
    openEditor();
    // The read delay is 0, but the replies need the event loop, which first runs in the wait
    // below; the spy misses nothing.
    QSignalSpy read(recorder.get(), &MacroRecorder::sigMacroRead);
    ASSERT_TRUE(until([&] { return read.count() == 2; }));

    ASSERT_TRUE(requestsArrived(1));
    // The whole packet is compared with the one the builder makes, and its first 11 bytes are
    // spelled out as well, so a mistake in the builder cannot hide.
    EXPECT_EQ(payloads().first(), Packets::readAll(64));
    EXPECT_EQ(payloads().first().left(11), QByteArray("CRT\0\0REINF\x14", 11));
    EXPECT_EQ(read.first().first().toInt(), kKey);
    ASSERT_EQ(recorder->slotActionCount(1), 120);
    EXPECT_EQ(recorder->slotBindKeyCount(1), 2);
    EXPECT_EQ(recorder->slotBindKeyAt(1, 1), 12);
    // The first, a middle and the last step. With 16 bytes of header and 8 for each step, step 57
    // begins at 16 + 456 = 472 = 8 * 59, exactly where chunk 8 starts, so a chunk put in the wrong
    // place would show. It must be a release of code 9 after 67 ms.
    for (int i : {0, 57, 119}) {
        EXPECT_EQ(recorder->slotAction(1, i).keyCode, 4 + i % 26);
        EXPECT_EQ(recorder->slotAction(1, i).timeInterval, uint32_t(10 + i));
        EXPECT_EQ(recorder->slotAction(1, i).isKeyDown, i % 2 == 0);
    }
    // Macro ids count from 1 and slots from 0, so id 5 fills slot 4, and slot 0 stays empty.
    EXPECT_EQ(recorder->slotActionCount(4), 3);
    EXPECT_EQ(recorder->slotActionCount(0), 0);
    // The current slot is M1; switching to M2 shows its steps by their names.
    recorder->switchToSlot(1);
    ASSERT_EQ(recorder->actionTable()->rowCount(), 120);
    EXPECT_EQ(recorder->actionTable()->item(0, 1)->text(), QStringLiteral("A"));
    EXPECT_EQ(recorder->actionTable()->item(0, 2)->text(), QStringLiteral("Press ↓"));
    EXPECT_EQ(recorder->actionTable()->item(1, 3)->text(), QStringLiteral("11"));
    EXPECT_FALSE(recorder->isReceiving());
}

TEST_F(MacroRecorderTest, MissingChunksAreAskedForAgainAndTheRecordCompletes)
{
    openKeyboard();
    macros->setMacro(macroOf(3, {kKey}, 60)); // 496 bytes: 9 chunks
    // Of the chunks 0 to 8, two are held back at first. The editor has to notice the gaps and ask
    // for them before the record can be decoded.
    macros->leaveOutChunks({3, 7});
    simulated->clearRequests();
    openEditor();
    QSignalSpy read(recorder.get(), &MacroRecorder::sigMacroRead);
    ASSERT_TRUE(until([&] { return read.count() == 1; }));
    ASSERT_EQ(recorder->slotActionCount(2), 60);
    // 10 + 59, the delay of the last step, shows that the record is complete to its end.
    EXPECT_EQ(recorder->slotAction(2, 59).timeInterval, 69u);

    QByteArray reack;
    // Finds the request for missing chunks among everything the editor sent; if there were
    // several, the last one is kept.
    for (const QByteArray &payload : payloads()) {
        if (Packets::commandOf(payload) == "REACK")
            reack = payload;
    }
    ASSERT_EQ(reack.size(), 64);
    // The missing indexes 3 and 7 follow the command as one byte each, and the packet is filled up
    // to its 64 bytes.
    EXPECT_EQ(reack.left(16), QByteArray("CRT\0\0REACK\0\0\x03\x07\xFF\xFF", 16));
    EXPECT_EQ(reack.mid(16), QByteArray(48, '\0'));
}

TEST_F(MacroRecorderTest, AnUnansweredRetransmissionRequestEndsWithTheReceiveTimer)
{
    openKeyboard();
    // Has to be set before openEditor, which hands the timings to the editor.
    receiveTimeoutMs = 50;
    openEditor(false);
    QSignalSpy read(recorder.get(), &MacroRecorder::sigMacroRead);
    // 200 bytes need four chunks of 59, but only chunk 0 follows. The end packet therefore makes
    // the editor ask for the rest and keep waiting instead of finishing.
    receive(Packets::transferStart(200, 64));
    receive(Packets::chunk(0, QByteArray(59, 'a'), 64));
    receive(Packets::transferEnd(64));
    EXPECT_TRUE(recorder->isReceiving());
    // No answer comes, so after 50 ms the timer gives the transfer up, and no macro is reported as
    // read.
    ASSERT_TRUE(until([&] { return !recorder->isReceiving(); }));
    EXPECT_EQ(read.count(), 0);
}

TEST_F(MacroRecorderTest, AnnouncementsNoRecordCanFillAreRefused)
{
    openKeyboard();
    openEditor(false);
    // 40257 bytes, and 16 MiB, whose chunk indexes would wrap past one byte.
    for (uint32_t size : {40257u, 0xFFFFFFu}) {
        receive(Packets::transferStart(size, 64));
        EXPECT_FALSE(recorder->isReceiving()) << size;
        // A chunk without an accepted announcement must not start a transfer by itself.
        receive(Packets::chunk(0, QByteArray(59, 'a'), 64));
        EXPECT_FALSE(recorder->isReceiving()) << size;
    }
    // 40256 bytes would be 683 chunks of 59; 256 chunks are taken.
    receive(Packets::transferStart(40256, 64));
    EXPECT_FALSE(recorder->isReceiving());
    // The chunk index is one byte, so 0 to 255 is all it can name: 256 * 59 = 15104 bytes is the
    // largest size accepted here.
    receive(Packets::transferStart(256 * 59, 64));
    EXPECT_TRUE(recorder->isReceiving());
    // Ends the accepted transfer, so that the raw data below starts from an empty state.
    recorder->resetReceiveState();

    // Raw data that never makes a record is dropped once it outgrows any record.
    const QByteArray noise(64, 'z');
    int reports = 0;
    // The reports are gathered as long as they could still become a record. The first one that
    // takes the total past kMaxRecordBytes ends it, which is one more than the number of whole
    // reports that fit. The limit of 1000 only keeps a failing test from looping forever.
    do {
        receive(noise);
        ++reports;
    } while (recorder->isReceiving() && reports < 1000);
    EXPECT_EQ(reports, Packets::kMaxRecordBytes / 64 + 1);
}

TEST_F(MacroRecorderTest, RepliesOfOtherFeaturesAndAcknowledgementsChangeNothing)
{
    openKeyboard();
    openEditor(false);
    // Among them are a chunk and an end packet with no transfer announced before them. The
    // explicit length of 7 is needed because the text contains zero bytes, at which the array
    // would otherwise end.
    for (const QByteArray &report : {QByteArray("DEVCFG{}"), QByteArray("HANL0000"), QByteArray("ACK\0\0OK", 7),
                                     QByteArray("RECD\x01xyz"), QByteArray("CRTE"), QByteArray("abc")}) {
        receive(report);
        EXPECT_FALSE(recorder->isReceiving()) << report.toStdString();
    }
}

TEST_F(MacroRecorderTest, JsonRecordsComeAfterTheirHeadAndMaySpanReports)
{
    openKeyboard(MacroModeJson);
    macros->setMacro(macroOf(2, {kKey}, 12)); // some hundred bytes: several 64-byte reports
    openEditor();
    ASSERT_TRUE(until([&] { return recorder->slotActionCount(1) == 12; }));
    EXPECT_EQ(recorder->slotBindKeyAt(1, 0), kKey);
    EXPECT_EQ(recorder->slotAction(1, 11).timeInterval, 21u);
    EXPECT_FALSE(recorder->isReceiving());

    // Split by hand into three reports, with the start of the next record behind the brace.
    recorder->resetReceiveState();
    // The second step's key name is a closing brace inside a string. Counting braces without
    // regard to strings would end the record there, too early.
    const QByteArray first = R"({"macroId":"M4","bindKeys":[3],"actions":[{"key":"A","keyCode":4,)";
    const QByteArray second = R"("timeInterval":7,"isKeyDown":true},{"key":"}","keyCode":5,)";
    const QByteArray third = R"("timeInterval":8,"isKeyDown":false}]}{"macroId":"M6",)";
    receive(first);
    receive(second);
    // Two of three parts have arrived, so nothing may be in the slot yet.
    EXPECT_EQ(recorder->slotActionCount(3), 0);
    receive(third);
    // The record ends in the middle of this report. M4 goes to slot 3, and the text behind its
    // last brace is kept as the start of M6.
    ASSERT_EQ(recorder->slotActionCount(3), 2);
    EXPECT_EQ(recorder->slotAction(3, 1).keyCode, 5);
    EXPECT_EQ(recorder->slotAction(3, 0).timeInterval, 7u);
    EXPECT_TRUE(recorder->isReceiving()); // the next record has begun
    // Completes the kept start of M6. The step has no timeInterval and is still taken.
    receive(R"("bindKeys":[],"actions":[{"keyCode":44,"isKeyDown":true}]})");
    EXPECT_EQ(recorder->slotActionCount(5), 1);
    EXPECT_FALSE(recorder->isReceiving());

    // A head (padded as the keyboard sends it) announces the next record and is no part of it.
    receive(QByteArray(R"({"size":120,"event":"record"})") + QByteArray(30, '\0'));
    EXPECT_TRUE(recorder->isReceiving());
    // The head was no part of the record, so this text must parse by itself; its step gives
    // nothing but a key code.
    receive(R"({"macroId":"M1","bindKeys":[],"actions":[{"keyCode":6}]})");
    EXPECT_EQ(recorder->slotActionCount(0), 1);
}

TEST_F(MacroRecorderTest, BindWritesTheRecordHeaderAndItsPiecesAndTheKeyboardKeepsIt)
{
    openKeyboard();
    openEditor(false);
    // Ten steps make a record that does not fill a whole number of pieces, so the short last piece
    // is covered too.
    for (int i = 0; i < 10; ++i)
        recorder->appendSlotAction(0, uint16_t(4 + i), uint8_t(i % 2 == 0), uint32_t(i));
    simulated->clearRequests();
    QSignalSpy sent(recorder.get(), &MacroRecorder::sigMacroSent);
    recorder->bindMacroToKey();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.first().first().toInt(), kKey);
    // 16 + 80 = 96 bytes: the header, one piece of 64 and one of 32.
    ASSERT_TRUE(requestsArrived(3));
    const QList<QByteArray> written = payloads();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.at(0), Packets::recordHeader(96, 64));
    // The length follows the command with its high byte first: 0x00 0x60 is 96.
    EXPECT_EQ(written.at(0).left(12), QByteArray("CRT\0\0REC\0\0\x00\x60", 12));
    EXPECT_EQ(written.at(1).size(), 64);
    // The last piece has only the 32 bytes that are left and is not filled up to 64.
    EXPECT_EQ(written.at(2).size(), 32);
    QByteArray expected(96, '\0');
    MacroRecord record;
    // Collected after binding, so the expected record already contains this editor's key.
    recorder->collectMacroData(&record);
    ASSERT_EQ(macro_encode(&record, MacroModeBinary, expected.data(), 96), 96);
    EXPECT_EQ(written.at(1) + written.at(2), expected);
    // These bytes are checked one by one, because the comparison above uses the project's own
    // encoder for what it expects.
    EXPECT_EQ(quint8(expected.at(0)), 1);     // M1
    EXPECT_EQ(quint8(expected.at(1)), 1);     // one key
    EXPECT_EQ(quint8(expected.at(2)), kKey);  // this editor's key
    // The key now belongs to the slot on show, and the button says so.
    EXPECT_EQ(recorder->bindButton()->text(), QStringLiteral("Rebind"));

    // The keyboard takes the requests on its own time; waiting for its copy shows that it could
    // decode what was written.
    ASSERT_TRUE(until([&] { return macros->macro(0).actionCount == 10; }));
    EXPECT_EQ(macros->macro(0).bindKeys[0], kKey);
}

TEST_F(MacroRecorderTest, JsonBindWritesTheCompactDocument)
{
    openKeyboard(MacroModeJson);
    openEditor(false);
    // The name of key 49 is a backslash, which JSON has to escape, so the text also checks the
    // escaping.
    recorder->appendSlotAction(0, 49, 1, 12);
    simulated->clearRequests();
    recorder->bindMacroToKey();
    const QByteArray text =
        R"({"actions":[{"isKeyDown":true,"key":"\\","keyCode":49,"timeInterval":12}],"bindKeys":[5],"macroId":"M1"})";
    ASSERT_TRUE(requestsArrived(3));
    const QList<QByteArray> written = payloads();
    EXPECT_EQ(written.at(0), Packets::recordHeader(uint16_t(text.size()), 64));
    EXPECT_EQ(written.at(1) + written.at(2), text);
    ASSERT_TRUE(until([&] { return macros->macro(0).actionCount == 1; }));
    EXPECT_EQ(macros->macro(0).actions[0].keyCode, 49);
}

TEST_F(MacroRecorderTest, BindConflictsAskAndFullSlotsRefuseBeforeChangingAnything)
{
    openKeyboard();
    openEditor(false);
    // Slot 0, the one on show, is to take the key that slot 3 already holds. Both have a step,
    // since a slot without steps cannot be bound.
    recorder->appendSlotAction(0, 4, 1, 0);
    recorder->appendSlotAction(3, 5, 1, 0);
    recorder->bindSlotToKey(3, kKey);

    // No: nothing changes and nothing is sent.
    answer = QMessageBox::No;
    // Requests are not cleared again before the second attempt, so the count of four further down
    // also proves that answering No sent nothing.
    simulated->clearRequests();
    recorder->bindMacroToKey();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), QStringLiteral("Bind Conflict: Key 5 is already bound to M4.\nOverwrite?"));
    EXPECT_EQ(defaults.first(), QMessageBox::No) << "Return keeps the other binding";
    EXPECT_TRUE(recorder->slotHasBindKey(3, kKey));
    EXPECT_FALSE(recorder->slotHasBindKey(0, kKey));

    // Yes: M4 gives the key up and is sent, a pause, then M1 takes it and is sent.
    answer = QMessageBox::Yes;
    recorder->bindMacroToKey();
    EXPECT_FALSE(recorder->slotHasBindKey(3, kKey));
    EXPECT_TRUE(recorder->slotHasBindKey(0, kKey));
    // The pause lies between the two records; the sleeper only notes its 100 ms.
    EXPECT_EQ(pauses, QList<int>{100});
    ASSERT_TRUE(requestsArrived(4));
    const QList<QByteArray> written = payloads();
    // Two records, each a header followed by its body. With one step a body has 16 + 8 = 24 bytes
    // and fits one piece, so the bodies are at 1 and 3. M4 goes first, so the keyboard does not
    // hold the key in two macros.
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(Packets::recordHeaderLength(written.at(0)), 24);
    EXPECT_EQ(quint8(written.at(1).at(0)), 4); // M4 without keys
    EXPECT_EQ(quint8(written.at(1).at(1)), 0);
    EXPECT_EQ(quint8(written.at(3).at(0)), 1); // then M1 with the key
    EXPECT_EQ(quint8(written.at(3).at(2)), kKey);
    EXPECT_EQ(recorder->bindButton()->text(), QStringLiteral("Rebind"));

    // A slot with eight keys: refused with a message, the other slot keeps the key.
    boxes.clear();
    recorder->appendSlotAction(2, 6, 1, 0);
    // Keys 20 to 27 fill all eight places of slot 2, while the editor's key still belongs to slot
    // 0.
    for (int key = 20; key < 28; ++key)
        recorder->bindSlotToKey(2, key);
    recorder->switchToSlot(2);
    simulated->clearRequests();
    recorder->bindMacroToKey();
    // One box only: the full slot is noticed before the question about the conflict. Asked in the
    // other order, a Yes would have taken the key from slot 0 with no place to put it.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Cannot Bind: M3"))) << boxes.first().toStdString();
    EXPECT_TRUE(recorder->slotHasBindKey(0, kKey));
    EXPECT_EQ(simulated->requestCount(), 0);
}

TEST_F(MacroRecorderTest, BindNeedsAnOpenDeviceAndRecordedSteps)
{
    openKeyboard();
    openEditor(false);
    recorder->bindMacroToKey();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), QStringLiteral("Cannot Bind: No actions recorded. Please record actions before binding."));
    recorder->appendSlotAction(0, 4, 1, 0);
    // The slot has a step by now, so the closed device is the only reason left to refuse.
    device->closeHidDevice();
    recorder->bindMacroToKey();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(1), QStringLiteral("Error: Device not connected"));
    // A refused bind leaves the slot without the key, so the editor does not show a binding that
    // was never sent.
    EXPECT_FALSE(recorder->slotHasBindKey(0, kKey));
}

TEST_F(MacroRecorderTest, RepliesRightAfterASentRecordAreIgnored)
{
    openKeyboard();
    // Ten minutes, so the guard that starts with sending is still up when the reply arrives.
    sendGuardMs = 600000;
    openEditor(false);
    recorder->appendSlotAction(0, 4, 1, 0);
    recorder->bindMacroToKey();
    EXPECT_TRUE(recorder->isSending());
    // The same announcement would start a transfer at any other time; while the editor counts as
    // sending, it is dropped.
    receive(Packets::transferStart(100, 64));
    EXPECT_FALSE(recorder->isReceiving());
}

TEST_F(MacroRecorderTest, UnbindAndClearAllTellTheKeyboard)
{
    openKeyboard();
    macros->setMacro(macroOf(1, {kKey, 8}, 4));
    macros->setMacro(macroOf(2, {9}, 4));
    openEditor();
    ASSERT_TRUE(until([&] { return recorder->slotActionCount(1) == 4; }));
    ASSERT_EQ(recorder->slotBindKeyCount(0), 2);
    simulated->clearRequests();

    // The chip's "×" of key 8 (chips of an earlier fill are hidden until their deletion).
    QList<QPushButton *> removers;
    // Filling the box again leaves the old chips among its children for a while. Without the check
    // of the parent, two buttons could match and the stale one be clicked.
    for (QPushButton *button : recorder->bindKeyBox()->findChildren<QPushButton *>()) {
        if (button->toolTip() == QStringLiteral("Unbind Key 8") && !button->parentWidget()->isHidden())
            removers << button;
    }
    ASSERT_EQ(removers.size(), 1);
    removers.first()->click();
    EXPECT_EQ(recorder->slotBindKeyCount(0), 1);
    ASSERT_TRUE(requestsArrived(1));
    EXPECT_EQ(payloads().at(0), Packets::removeKey(8, 64));
    // The removed key follows the command as a single byte.
    EXPECT_EQ(payloads().at(0).left(11), QByteArray("CRT\0\0REKEY\x08", 11));
    // Of the keys 5 and 8 the keyboard keeps one, and the macro itself stays.
    ASSERT_TRUE(until([&] { return macros->macro(0).bindKeyCount == 1; }));

    answer = QMessageBox::No;
    recorder->clearAllButton()->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Confirm: Clear all macros on device?"));
    EXPECT_EQ(defaults.last(), QMessageBox::No) << "Return keeps the macros";
    // Answering No leaves the steps read earlier as they were.
    EXPECT_EQ(recorder->slotActionCount(1), 4);
    answer = QMessageBox::Yes;
    recorder->clearAllButton()->click();
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(recorder->slotActionCount(slot), 0);
        EXPECT_EQ(recorder->slotBindKeyCount(slot), 0);
    }
    // The unbind and one clear make two requests in all, so the refused clear sent none.
    ASSERT_TRUE(requestsArrived(2));
    EXPECT_EQ(payloads().at(1), Packets::clearAll(64));
    ASSERT_TRUE(until([&] { return macros->macro(1).actionCount == 0; }));
}

TEST_F(MacroRecorderTest, ClosingGivesTheReadReportSwitchBackAsItWas)
{
    openKeyboard();
    ASSERT_TRUE(device->isReadReportEnabled());
    // The editor needs the reports and switches them on when it opens; closing puts back the state
    // it found. Here they were on before, so they stay on.
    openEditor(false);
    recorder->close();
    EXPECT_TRUE(device->isReadReportEnabled()) << "the view reads the same reports";
    // The first editor has to be gone before the second opens, so that only one of them handles
    // the switch.
    recorder.reset();

    // The other case: off before, on while the editor is open, and off again once it closes.
    device->setReadReportEnabled(false);
    openEditor(false);
    EXPECT_TRUE(device->isReadReportEnabled());
    recorder->close();
    EXPECT_FALSE(device->isReadReportEnabled());
}

TEST_F(MacroRecorderTest, ReceivedRecordsFindTheirSlots)
{
    openKeyboard();
    openEditor(false);
    // Sets up three kinds of slot: slot 0 has a step, slot 2 has only a key, and slot 1 has
    // neither.
    recorder->bindSlotToKey(2, 40);
    recorder->appendSlotAction(0, 4, 1, 0);
    const struct
    {
        int id;
        QList<int> keys;
        int slot;
    } cases[] = {{4, {}, 3}, {9, {40}, 2}, {9, {}, 1}, {0, {}, 1}};
    // An id from 1 to 6 names its slot, so 4 gives slot 3. Other ids go to the slot that holds one
    // of the record's keys, here 40 in slot 2, and without such a key to the first empty slot,
    // which is 1.
    for (const auto &c : cases) {
        const MacroRecord record = macroOf(c.id, c.keys, 1);
        EXPECT_EQ(recorder->findSlotForMacro(&record), c.slot) << c.id;
    }
    EXPECT_EQ(recorder->findSlotForMacro(nullptr), 0);
    // With steps in each slot no empty one is left, so a record with an unknown id falls back to
    // the slot on show.
    for (int slot = 0; slot < 6; ++slot)
        recorder->appendSlotAction(slot, 4, 1, 0);
    const MacroRecord homeless = macroOf(9, {}, 2);
    recorder->switchToSlot(4);
    EXPECT_EQ(recorder->findSlotForMacro(&homeless), 4);
    recorder->applyReceivedMacro(&homeless);
    // The slot had a step already; two steps afterwards, not three, show that a received macro
    // replaces the old one.
    EXPECT_EQ(recorder->slotActionCount(4), 2);
    EXPECT_EQ(recorder->actionTable()->rowCount(), 2);
}

TEST_F(MacroRecorderTest, RandomRepliesLeaveTheSlotsWithinTheirLimits)
{
    for (MacroMode mode : {MacroModeBinary, MacroModeJson}) {
        openKeyboard(mode);
        receiveTimeoutMs = 600000;
        openEditor(false);
        // Fixed seeds give the same replies on each run, so a failure can be repeated.
        QRandomGenerator random(mode == MacroModeJson ? 7 : 3);
        // Scraps of the JSON format, joined at random, get further into the parser than random
        // bytes would. They include a negative number and 4294967296, one more than 32 bits can
        // hold.
        const QByteArray pieces[] = {"{", "}", "[", "]", "\"", "\\", ":", ",", "\"actions\"", "\"bindKeys\"",
                                     "\"macroId\"", "\"M2\"", "\"keyCode\"", "-9", "4294967296", "true"};
        for (int i = 0; i < 4000; ++i) {
            QByteArray report;
            switch (random.bounded(5)) {
            case 0:
                // Sizes up to 16 MiB, so most announcements are too large and a few open a
                // transfer that the chunks below can hit.
                report = KeyboardMacroPackets::transferStart(random.bounded(1u << 24), 64);
                break;
            case 1:
                // Any index, with 0 to 69 bytes of data, so some chunks are longer than the 59 a
                // packet of 64 has room for.
                report = QByteArray("RECD") + char(random.bounded(256))
                       + QByteArray(random.bounded(70), char(random.bounded(256)));
                break;
            case 2:
                report = QByteArray("CRTE");
                break;
            case 3:
                for (int n = random.bounded(80); n > 0; --n)
                    report.append(char(random.bounded(256)));
                break;
            default:
                for (int n = random.bounded(12); n > 0; --n)
                    report.append(pieces[random.bounded(int(std::size(pieces)))]);
                break;
            }
            receive(report);
        }
        // Whatever was decoded on the way, the counts must stay within the arrays of a record.
        for (int slot = 0; slot < 6; ++slot) {
            EXPECT_LE(recorder->slotActionCount(slot), kMacroMaxActions);
            EXPECT_LE(recorder->slotBindKeyCount(slot), kMacroMaxBindKeys);
        }
        // The editor and then the device go before the next round, in which openKeyboard replaces
        // the controller.
        recorder.reset();
        device.reset();
    }
}
