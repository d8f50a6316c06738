// The Sorvand F-key popup on a simulated keyboard: choices stored at once, the whole table
// sent in one KEYNUM packet when the view closes the popup, and the table starting from
// what is stored.
#include "devicepanels/devicepanelsassembly.h"
#include "devicepanels/kxreplacewidget.h"
#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "simulatedviewtest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

// The local QSettings writes its changes out when it is destroyed at the end of the function. The
// tests call this before makePopup(), so the choice is already on disk when the popup and the bar
// are built.
void store(int key, int function)
{
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    settings.setValue(KXReplaceWidget::storageKey(key), function);
}

// The key table starts at byte 15 with four bytes per key, counted from zero: F3 is key 2, so its
// code is at 15 + 4 * 2 = 23.
QByteArray codeAt(const QByteArray &packet, int key)
{
    return packet.mid(15 + 4 * key, 4);
}

} // namespace

class KeyReplacementTest : public SimulatedViewTest<>
{
protected:
    // The view has to be open first, because both the popup and the bar are attached to it.
    // Clearing the log last drops the traffic of opening, so a test counts just the packets it
    // causes.
    void makePopup()
    {
        openView(QStringLiteral("Sorvand"));
        popup = DevicePanelsAssembly::attachKeyReplacementPopup(view.get());
        bar = popup->genFButton(view.get());
        simulated->clearRequests();
    }

    QPushButton *fKey(int key) const { return bar->findChildren<QPushButton *>().at(key); }

    // Leaves the log as it is, so a second call returns the earlier packets too. A test that
    // closes the popup twice has to clear the requests in between.
    QList<QByteArray> sentPackets()
    {
        settle();
        QList<QByteArray> out;
        // The F-key packets only: the view writes packets of its own on its own schedule.
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (DeviceProtocol::hasTag(request.record.payload, "KEYNUM"))
                out << request.record.payload;
        }
        return out;
    }

    // sendEvent delivers the key straight to the popup, whatever has the focus, and returns once
    // it is handled. Visibility can therefore be checked on the next line.
    void pressEscape()
    {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &escape);
    }

    KXReplaceWidget *popup = nullptr;
    QLabel *bar = nullptr;
};

TEST_F(KeyReplacementTest, TheFirstPacketCarriesEveryStoredChoiceNotJustTheKeyClosed)
{
    store(0, 9); // F1: mute
    makePopup();
    fKey(2)->click(); // F3, nothing stored
    EXPECT_TRUE(popup->isVisible());
    pressEscape();
    EXPECT_FALSE(popup->isVisible());
    const QList<QByteArray> sent = sentPackets();
    ASSERT_EQ(sent.size(), 1);
    const QByteArray packet = sent.first();
    // 15 bytes before the table and 12 keys of 4 bytes: 15 + 48 = 63.
    ASSERT_EQ(packet.size(), 63);
    // The length is passed explicitly because the header contains zero bytes; without it the array
    // would end after "CRT".
    EXPECT_EQ(packet.left(11), QByteArray("CRT\0\0KEYNUM", 11));
    EXPECT_EQ(codeAt(packet, 0), QByteArray::fromHex("01E20000"));
    EXPECT_EQ(packet.mid(11, 4), QByteArray::fromHex("000000E3"));
    // F3 was opened and closed without a choice, so its entry stays zero, while F1's stored code
    // travels in the same packet.
    EXPECT_EQ(codeAt(packet, 2), QByteArray(4, '\0'));
}

TEST_F(KeyReplacementTest, OpeningAKeyShowsItsStoredFunctionAndClosingSendsIt)
{
    store(2, 9);
    makePopup();
    EXPECT_EQ(fKey(2)->toolTip(), popup->functionName(9));
    EXPECT_EQ(fKey(5)->toolTip(), popup->functionName(12));
    fKey(2)->click();
    ASSERT_TRUE(popup->functionGroup()->checkedButton());
    // A button's position in the group is the function number that gets stored.
    EXPECT_EQ(popup->functionGroup()->buttons().indexOf(popup->functionGroup()->checkedButton()), 9);
    EXPECT_EQ(popup->titleLabel()->text(), popup->functionName(9));
    EXPECT_EQ(KXReplaceWidget::storedChoice(2), 9);

    // Choosing "None" stores 12; closing sends four zero bytes for F3.
    popup->functionGroup()->buttons().at(12)->click();
    EXPECT_EQ(KXReplaceWidget::storedChoice(2), 12);
    EXPECT_EQ(fKey(2)->toolTip(), popup->functionName(12));
    pressEscape();
    // Closing also resets the popup, so the next key does not open with this key's selection or
    // title.
    EXPECT_EQ(popup->functionGroup()->checkedButton(), nullptr);
    EXPECT_TRUE(popup->titleLabel()->text().isEmpty());
    const QList<QByteArray> sent = sentPackets();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(codeAt(sent.first(), 2), QByteArray(4, '\0'));

    // Opened again and Mute chosen: bytes 23 to 26 carry it.
    fKey(2)->click();
    popup->functionGroup()->buttons().at(9)->click();
    // Cleared after the choice and before closing, so the packet of the first closing is not
    // counted again.
    simulated->clearRequests();
    pressEscape();
    const QList<QByteArray> again = sentPackets();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().mid(23, 4), QByteArray::fromHex("01E20000"));
}

// An index past the table reads back as -1, not as 12. The tooltip and the packet treat both as
// "None", but with -1 no button is checked when the key is opened.
TEST_F(KeyReplacementTest, AStoredIndexOutsideTheTableCountsAsNone)
{
    store(4, 40);
    makePopup();
    EXPECT_EQ(KXReplaceWidget::storedChoice(4), -1);
    EXPECT_EQ(fKey(4)->toolTip(), popup->functionName(12));
    fKey(4)->click();
    EXPECT_EQ(popup->functionGroup()->checkedButton(), nullptr);
    pressEscape();
    const QList<QByteArray> sent = sentPackets();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(codeAt(sent.first(), 4), QByteArray(4, '\0'));
}

TEST_F(KeyReplacementTest, ThePopupWritesToTheDeviceTheViewHoldsAtTheTimeOfTheSend)
{
    makePopup();
    // The popup outlives this connection. It has to ask the view for its device when it sends,
    // since a controller remembered from makePopup() would be stale here.
    view->closeDevice();
    settle();
    simulated->clearRequests();
    fKey(0)->click();
    pressEscape();
    // Closed: nothing is written, and nothing dangles.
    EXPECT_TRUE(sentPackets().isEmpty());
    const auto model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Sorvand")).value();
    view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    ASSERT_TRUE(view->isDeviceOpen());
    settle();
    simulated->clearRequests();
    fKey(0)->click();
    pressEscape();
    EXPECT_EQ(sentPackets().size(), 1);
}

TEST_F(KeyReplacementTest, TheSorvandViewShowsTheBarAboveItsKeys)
{
    makePopup();
    // Looked up by object name below the view, which shows that the bar really is part of the
    // view's widget tree.
    auto *bar = view->findChild<QLabel *>(QStringLiteral("FunctionKeyBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->findChildren<QPushButton *>().size(), 12);
    bar->findChildren<QPushButton *>().at(0)->click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->currentKey(), 0);
}
