// The title style button opens the popup filled with the shown key's effective title style;
// the popup's changes are stored on the key, and its restore falls back to the global style.
#include "inspectortestsupport.h"

#include "appearance/fontstylewidget.h"
#include "appearance/kxspinbox.h"
#include "keys/globaltitlestyle.h"

#include <QCheckBox>
#include <QPushButton>

using TitleStylePopup = InspectorTest;

TEST_F(TitleStylePopup, OpensWithTheKeysStyleAndStoresEachChangeOnTheKey)
{
    GlobalTitleStyleTable::clear();
    KXActionCanvasLabel *key = makeKey(kPageAction);
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_TRUE(panel->findChildren<FontStyleWidget *>().isEmpty()) << "made when first opened";
    FontStyleWidget *popup = panel->titleStylePopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isHidden());

    key->setTitleStyle(Qt::Unchecked, 36, QStringLiteral("Comfortaa"), 22, true, false, true, QColor("#336699"));
    panel->titleStyleButton()->click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->alignment(), 36);
    EXPECT_EQ(popup->controls().size->value(), 22);
    EXPECT_EQ(popup->titleColour(), QColor("#336699"));
    EXPECT_EQ(popup->controls().noTitle->checkState(), Qt::Unchecked);

    popup->controls().size->stepBy(2);
    EXPECT_EQ(key->getTitleFontSize(), 24);
    popup->controls().centre->click();
    EXPECT_EQ(key->getTitleAlignment(), "middle");
    popup->controls().noTitle->setCheckState(Qt::Checked);
    EXPECT_FALSE(key->getShowTitleState());

    // Restore: the key's own style goes; the popup shows the device's global one.
    popup->restoreDefaultButton()->click();
    EXPECT_EQ(key->getTitleAlignment(), "bottom");
    EXPECT_TRUE(key->getShowTitleState());
    EXPECT_EQ(popup->alignment(), 68);
    EXPECT_EQ(popup->controls().size->value(), key->getTitleFontSize());
    EXPECT_EQ(popup->controls().noTitle->checkState(), Qt::Unchecked);
    popup->hide();
}
