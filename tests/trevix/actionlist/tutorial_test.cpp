// Which address a tutorial button opens.
#include <QCoreApplication>
#include <QMouseEvent>

#include "actionlisttestsupport.h"
#include "common/editionlanguageorder.h"

namespace {

// Catches the addresses the list would open and keeps them in opened, so that no browser starts.
class ActionListTutorial : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        // The opener is static and this lambda holds a pointer to the fixture, so TearDown() has
        // to remove it before the fixture is gone.
        KXActionTreeWidget::setUrlOpener([this](const QString &address) { opened << address; });
    }
    void TearDown() override
    {
        KXActionTreeWidget::setUrlOpener({});
        ActionListTest::TearDown();
    }
    // A shown list with one plug-in group "Tut" whose tutorial is https://tut.example/.
    QTreeWidgetItem *shownTutorialGroup()
    {
        // Installed before build(), so that the list is built with the plug-in already in place.
        installPlugin("com.example.t.doVideva", {action("t.one", "T", {{"SupportTutorial", true}})},
                      {{"Category", "Tut"}, {"SupportTutorial", true}, {"TutorialURL", "https://tut.example/"}});
        build();
        // The tests take button positions from visualItemRect(), which needs a list that is laid
        // out and shown.
        list->resize(260, 600);
        list->show();
        list->setCurrentController("Keypad");
        return group("Tut");
    }
    QStringList opened;
};

} // namespace

TEST_F(ActionListTutorial, AddressOrderSchemesAndFallbackEditions)
{
    struct Case {
        QJsonObject object;
        QString expected;
    };
    // Order of the members: Tutorial, then TutorialURL, then TutorialUrl. An empty one is skipped:
    // in the second case Tutorial is "", so TutorialURL wins although TutorialUrl is filled as
    // well. With none of them the result is empty.
    const Case cases[] = {
        {{{"TutorialUrl", "https://c.example/"}}, "https://c.example/"},
        {{{"Tutorial", ""}, {"TutorialURL", "https://b.example/"}, {"TutorialUrl", "https://c.example/"}}, "https://b.example/"},
        {{{"Tutorial", "http://a.example/"}, {"TutorialURL", "https://b.example/"}}, "http://a.example/"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KXActionTreeWidget::tutorialUrlForPlugin(c.object), c.expected);
        EXPECT_EQ(KXActionTreeWidget::tutorialUrlForAction(c.object), c.expected);
    }

    build();
    for (const QString &address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                   QStringLiteral("ftp://x.example/")}) {
        QTreeWidgetItem row;
        // The row supports tutorials and has an address, so the scheme is the only thing left to
        // refuse it for.
        row.setData(0, ActionEntryRole, QJsonObject{{"SupportTutorial", true}, {"Tutorial", address}});
        list->openItemTutorial(&row);
    }
    EXPECT_TRUE(opened.isEmpty()) << "only web pages are opened";

    QTreeWidgetItem plain;
    // Supports tutorials but names no address, so it depends on the edition's fallback. The row
    // below is the reverse: it has an address but no support flag, and must open nothing.
    plain.setData(0, ActionEntryRole, QJsonObject{{"SupportTutorial", true}});
    QTreeWidgetItem unsupported;
    unsupported.setData(0, ActionEntryRole, QJsonObject{{"Tutorial", "https://never.example/"}});
    list->openItemTutorial(&unsupported);
    list->openItemTutorial(&plain);
    EXPECT_TRUE(opened.isEmpty()) << "no fallback in this edition";
    for (const char *edition : {"Scorvane", "TOLKEV"}) {
        useEdition(QString::fromLatin1(edition));
        list->openItemTutorial(&plain);
    }
    // One address per edition, in loop order; the assertion guards the at() calls below.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.at(0).endsWith("VideoTutorial/"));
    EXPECT_TRUE(opened.at(1).startsWith("https://"));
}

TEST_F(ActionListTutorial, ClickOnTheButtonOfAGroupRowOpensItsPage)
{
    QTreeWidgetItem *row = shownTutorialGroup();
    ASSERT_TRUE(row);
    // Remembered because a press on the button must open the page without folding or unfolding the
    // group.
    const bool expanded = row->isExpanded();
    // The button's place depends on whether the row shows its "new" mark, so the row's own flag is
    // passed in.
    const QPoint button = list->actionTutorialButtonRect(list->visualItemRect(row), row->data(0, HasNewChildRole).toBool())
                              .center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(button), list->viewport()->mapToGlobal(QPointF(button)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Item views take mouse events on their viewport. Only a press is sent, so the page has to
    // open without waiting for the release.
    QCoreApplication::sendEvent(list->viewport(), &press);
    EXPECT_EQ(opened, QStringList{"https://tut.example/"});
    EXPECT_EQ(row->isExpanded(), expanded);
}

TEST_F(ActionListTutorial, TheButtonTooltipOfGroupRowsExceptInChinese)
{
    QTreeWidgetItem *row = shownTutorialGroup();
    ASSERT_TRUE(row);
    // An action row has a place on screen only while its group is open, and the second check needs
    // one.
    row->setExpanded(true);
    const auto tooltipAt = [&](QTreeWidgetItem *item) {
        const bool dot = item->data(0, IsGroupRole).toBool() && item->data(0, HasNewChildRole).toBool();
        const QPoint at = list->actionTutorialButtonRect(list->visualItemRect(item), dot).center();
        return list->tutorialToolTipAt(at) == "Function Tutorial";
    };
    EXPECT_TRUE(tooltipAt(row));
    EXPECT_FALSE(tooltipAt(row->child(0))) << "never over action rows";
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const int chinese = EditionLanguageOrder::indexOf(edition, "zh_CN");
    // indexOf() must find Chinese in this edition, or a negative index would be saved as the
    // language.
    ASSERT_GE(chinese, 0);
    Utilities::saveLanguage(chinese);
    EXPECT_FALSE(tooltipAt(row));
    // Puts English back for later tests. The check before it is an EXPECT, so this line is reached
    // even when that check fails.
    Utilities::saveLanguage(EditionLanguageOrder::indexOf(edition, "en"));
}
