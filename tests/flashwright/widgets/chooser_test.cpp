// The firmware chooser against a real HTTP server on loopback, and the window's combo box.
#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "widgets/chosefirmwarewidget.h"
#include "widgets/customcombobox.h"

namespace {

// Answers every request with one body, or never answers when the body is null.
class ListServer : public QTcpServer
{
public:
    explicit ListServer(const QByteArray &body)
        : answer(body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (answer.isNull())
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
                    socket->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/list.json").arg(serverPort()); }

private:
    QByteArray answer;
};

TEST(Chooser, ListsNamesWithoutVariantsInCharacterOrder)
{
    ListServer server(R"({"CurrentVersion":{"a":{"downloadURL":"http://x/a"},"B":{"downloadURL":"http://x/b"},)"
                      R"("V":{"variants":{},"downloadURL":"http://x/v"},"c":{}}})");
    ChosefirmwareWidget chooser(nullptr, server.address());
    EXPECT_EQ(chooser.deviceNames(), (QStringList{"B", "a", "c"}));
    EXPECT_EQ(chooser.size(), QSize(200, 270));
    EXPECT_EQ(chooser.windowTitle(), "Choose your device");
    const auto list = ChosefirmwareWidget::GetFirmwareJson(server.address());
    EXPECT_EQ(list.value("B"), "http://x/b");
    EXPECT_EQ(list.value("c"), "");

    QSignalSpy closed(&chooser, &ChosefirmwareWidget::close);
    chooser.show();
    const QList<QPushButton *> buttons = chooser.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 3);
    QPushButton *a = nullptr;
    for (QPushButton *button : buttons)
        if (button->text() == QLatin1String("a"))
            a = button;
    ASSERT_NE(a, nullptr);
    a->click();
    EXPECT_EQ(chooser.chosenName(), "a");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(chooser.isVisible());
}

TEST(Chooser, OnlyVariantNodesOrABrokenDocumentGiveAnEmptyChooser)
{
    ListServer variants(R"({"CurrentVersion":{"V":{"variants":{"1.0":{}}}}})");
    EXPECT_TRUE(ChosefirmwareWidget(nullptr, variants.address()).deviceNames().isEmpty());
    ListServer broken("[1,2]");
    EXPECT_TRUE(ChosefirmwareWidget::GetFirmwareJson(broken.address()).isEmpty());
}

TEST(Chooser, ASilentServerEndsTheRequestAfterTheTimeOut)
{
    ListServer silent{QByteArray()};
    EXPECT_TRUE(ChosefirmwareWidget::GetFirmwareJson(silent.address(), 200).isEmpty());
}

TEST(Chooser, ClosingTheWindowChoosesNothing)
{
    ListServer server(R"({"CurrentVersion":{"a":{}}})");
    ChosefirmwareWidget chooser(nullptr, server.address());
    QSignalSpy closed(&chooser, &ChosefirmwareWidget::close);
    emit chooser.sigSetHide(false);
    EXPECT_TRUE(chooser.isVisible());
    chooser.QWidget::close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(chooser.chosenName().isEmpty());
}

TEST(ComboBox, RowsAreTwentySixHighAndTheArrowFollowsHoverAndPopup)
{
    CustomComboBox box;
    box.addItems({"USB", "HID"});
    EXPECT_EQ(box.popupView()->height(), 26);
    EXPECT_EQ(box.popupView()->sizeHintForRow(0), 26);
    EXPECT_EQ(box.arrowPicture(), ":/images/DropDownArrow.png");
    box.setProperty("hover", true);
    EXPECT_EQ(box.arrowPicture(), ":/images/DropDownArrowHighlight.png");
    box.setProperty("hover", false);
    box.show();
    box.showPopup();
    EXPECT_TRUE(box.isPopupOpen());
    EXPECT_EQ(box.arrowPicture(), ":/images/DropDownArrowHighlight.png");
    box.hidePopup();
    EXPECT_FALSE(box.isPopupOpen());
    box.setPopupListHeight(52);
    EXPECT_EQ(box.popupView()->height(), 52);
    EXPECT_FALSE(QPixmap(box.arrowPicture()).isNull());
}

} // namespace
