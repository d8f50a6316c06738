// A right click on a key or card of a Jorsk or Zebrun screen, as the window system delivers it
// (press, the menu request, release), opens that slot's own menu: its Copy and Paste move an
// action from one key of the screen to another. A right click beside the slots still opens the
// screen's background menu.
#include "droptestsupport.h"
#include "mainwindowfixture.h"

#include "common/languageutilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/keyinteractionhooks.h"
#include "screendevices/jorsk/jorskshowwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace {

const QString kText = QStringLiteral("com.quenby.trevix.system.text");

// A right click on the widget at its point, as X11 delivers it: the menu request comes with
// the press. Returns the texts of every menu that opened (a popup menu is closed at once).
QStringList rightClickAt(QWidget *widget, const QPoint &at, QStringList *keyMenu)
{
    QStringList popups;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&popups] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                popups << action->text();
            menu->close();
        }
    });
    closer.start(20);
    KXActionCanvasLabel::interactionHooks().setMenuRunner([keyMenu](QMenu *menu) {
        // Chosen entries are the caller's (through the key's slots); grey ones are labels.
        for (QAction *action : menu->actions())
            *keyMenu << (action->isEnabled() ? action->text() : QStringLiteral("(grey)"));
    });
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(widget, &request);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
    KXActionCanvasLabel::interactionHooks().setMenuRunner({});
    return popups;
}

} // namespace

TEST_F(MainWindowTest, ARightClickOnAScreensKeyOpensItsMenuAndItsCopyAndPasteWork)
{
    for (const QString model : {QStringLiteral("Jorsk"), QStringLiteral("Zebrun")}) {
        SCOPED_TRACE(model.toStdString());
        const QString serial = QStringLiteral("MENU-") + model.toUpper();
        attach(model, serial);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        window->show();
        window->connectToDevices();
        JorskShowWidget *screen = nullptr;
        QTreeWidgetItem *row = nullptr;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
                screen = view && view->isDeviceOpen() ? qobject_cast<JorskShowWidget *>(view->getJorskShowWidget()) : nullptr;
                return screen && screen->isVisible() && (row = actionListRow(kText));
            },
            kWaitMs * 3));
        KXActionCanvasLabel *first = screen->keys().value(0);
        KXActionCanvasLabel *second = screen->keys().value(4);
        ASSERT_TRUE(first && second);
        const std::unique_ptr<QMimeData> payload(KXActionTreeWidget::createActionDragPayload(row));
        ASSERT_TRUE(KeyTest::dragAndDrop(first, payload.get(), QPoint(1, 1)));
        ASSERT_TRUE(first->haveAction());
        ASSERT_FALSE(second->haveAction());

        // The key's own menu, with Copy to choose; the screen's menu stays shut.
        QStringList keyMenu;
        const QStringList popups = rightClickAt(first, QPoint(4, 4), &keyMenu);
        EXPECT_TRUE(popups.isEmpty()) << popups.join(", ").toStdString();
        const QString copyText = LanguageUtilities::text("Copy", QStringLiteral("拷贝        Ctrl+C"));
        const QString pasteText = LanguageUtilities::text("Paste", QStringLiteral("粘贴        Ctrl+V"));
        EXPECT_TRUE(keyMenu.contains(copyText)) << keyMenu.join(", ").toStdString();
        first->copyAction();
        keyMenu.clear();
        rightClickAt(second, QPoint(4, 4), &keyMenu);
        EXPECT_TRUE(keyMenu.contains(pasteText)) << keyMenu.join(", ").toStdString();
        second->pasteAction();
        EXPECT_TRUE(second->haveAction());
        EXPECT_EQ(second->getThisActionUUID(), kText);

        // Beside the slots the screen's own background menu opens.
        keyMenu.clear();
        const QStringList background = rightClickAt(screen, QPoint(3, 3), &keyMenu);
        EXPECT_TRUE(keyMenu.isEmpty());
        EXPECT_FALSE(background.isEmpty());
        quitWindow();
    }
}
