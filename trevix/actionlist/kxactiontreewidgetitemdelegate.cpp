/*
 * Draws each row from the roles stored on its index and, in edit mode, also carries out clicks on
 * the check boxes. paint sends rows of devices with a card strip to paintThemeRow and draws the
 * others itself, placing everything from the left edge and mirroring it at the end. For a check
 * box it hands the box just placed to groupCheckState or actionCheckState, which compare it with
 * the press recorded by the list, change the list's cachedActionState (0 shown, 1 hidden) and
 * return the state to draw. Scaled pictures are kept between paints in m_pictures.
 */
#include "actionlist/kxactiontreewidgetitemdelegate.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTransform>

#include "actionlist/actionlistroles.h"
#include "actionlist/imagebtnbox.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"

using namespace ActionListRoles;

namespace {
const QString kCustomIcon = QStringLiteral(":/images/CategoryIcon/customplugin.png");

QPixmap loadIcon(const QString &path, bool fallBack)
{
    // A path that is missing or cannot be decoded leaves the pixmap null, which is what callers
    // test for when no fallback is asked.
    QPixmap icon(path);
    if (icon.isNull() && fallBack)
        icon.load(kCustomIcon);
    return icon;
}

// Empty when the row has no entry or the entry no "UUID"; actionCheckState then ignores a press on
// the row.
QString actionIdOf(const QModelIndex &index)
{
    return index.data(ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString();
}

// The recorded press lands on this box of this row: a row that scrolled under the point
// after the press was not the one pressed.
bool pressedOn(const KXActionTreeWidget *list, const QModelIndex &index, const QRect &box)
{
    // An empty recorded text means that no press is waiting. Text and box are both needed: the box
    // alone would match a row scrolled into its place, the text alone another row of the same
    // name. The box must be the mirrored one, as drawn.
    return !list->recordedClickText().isEmpty() && box.contains(list->recordedClickPosition())
           && index.data(DisplayTextRole).toString() == list->recordedClickText();
}
} // namespace

// Either pointer may be null: without the search widget no row is drawn in edit mode, without the
// list the NEW marks and tutorial buttons are left out.
KXActionTreeWidgetItemDelegate::KXActionTreeWidgetItemDelegate(const QColor &pluginRowColor,
                                                               const QColor &actionRowColor, KXActionTreeWidget *parent,
                                                               KXSearchWidget *searchWidget)
    : QStyledItemDelegate(parent), m_searchWidget(searchWidget), m_list(parent), m_pluginRowColor(pluginRowColor),
      m_actionRowColor(actionRowColor)
{
}

QPixmap KXActionTreeWidgetItemDelegate::picture(const QString &path, const QSize &size, bool fallBack,
                                                Qt::AspectRatioMode aspect, Qt::TransformationMode transform) const
{
    // Everything that changes the result belongs in the key, or one caller would get another's
    // picture. The ticked box, for instance, is kept under ":/images/checkin.png|16x16|01-".
    QString key = path + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x')
                  + QString::number(size.height()) + QLatin1Char('|') + QString::number(int(aspect))
                  + QString::number(int(transform)) + (fallBack ? QLatin1Char('f') : QLatin1Char('-'));
    // Resources are built into the program and cannot change, so only real files pay for a look at
    // their time stamp on each call. A new stamp makes a new key and so a fresh read.
    if (!path.startsWith(QLatin1Char(':')))
        key += QLatin1Char('|') + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    const auto found = m_pictures.constFind(key);
    if (found != m_pictures.constEnd())
        return *found;
    const QPixmap source = loadIcon(path, fallBack);
    // Scaling a null pixmap makes Qt print a warning. The null result is stored as well, so a
    // missing picture is not searched for at every paint.
    const QPixmap scaled = source.isNull() ? QPixmap() : source.scaled(size, aspect, transform);
    m_pictures.insert(key, scaled);
    return scaled;
}

void KXActionTreeWidgetItemDelegate::drawCheckBox(QPainter *painter, const QRect &box, Qt::CheckState state) const
{
    const QString path = state == Qt::Checked          ? QStringLiteral(":/images/checkin.png")
                         : state == Qt::PartiallyChecked ? QStringLiteral(":/images/checkpartial.png")
                                                         : QStringLiteral(":/images/notcheckin.png");
    painter->drawPixmap(box, picture(path, QSize(16, 16), false));
}

void KXActionTreeWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool isGroup = index.data(IsGroupRole).toBool();
    const QString iconPath = index.data(IconPathRole).toString();
    const QString text = index.data(DisplayTextRole).toString();
    ImagebtnBox *toggle = m_searchWidget ? m_searchWidget->manageButton() : nullptr;
    const bool inEdit = toggle && toggle->isChecked();
    // The 25 pixels make room for the check box: a group's box is centred 14 pixels from the left
    // edge and its arrow moves from 14 to 39.
    const int indent = inEdit ? 25 : 0;
    if (toggle)
        toggle->indent = indent;
    const QRect r = option.rect;
    const int cy = (r.top() + r.bottom()) / 2;
    // Places are reckoned from the row's left edge and mirrored in a right-to-left list.
    const auto place = [&option, &r](const QRect &fromLeft) { return QStyle::visualRect(option.direction, r, fromLeft); };
    const bool rightToLeft = option.direction == Qt::RightToLeft;

    // Such a row gets a picture and a name only, with no check box, NEW mark or tutorial button.
    // This early return needs its own restore to match the save above.
    if (DeviceModelRecords::of(index.data(ThemeDeviceRole).toString()).hasCardStrip()) {
        paintThemeRow(painter, r, index, indent);
        painter->restore();
        return;
    }

    QFont font = painter->font();
    int iconSize = 20;
    if (isGroup) {
        font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->fillRect(r, m_pluginRowColor);
        painter->setPen(QPen(m_actionRowColor, 2));
        // The rectangle is wider than the row, so its side lines fall outside and the top line is
        // left to part the group from the row above.
        painter->drawRect(QRect(QPoint(r.left() - 1, r.top() + 1), QPoint(r.right() + 1, r.bottom() + 1)));
        // The name is drawn with the current pen, so the border's colour has to be replaced before
        // the text.
        painter->setPen(QPen(QColor(230, 230, 230), 1));
        // On a group row this role holds the expanded flag, not a JSON entry as on an action row.
        const bool expanded = index.data(ActionEntryRole).toBool();
        const bool hovered = option.state & QStyle::State_MouseOver;
        // An open group under the mouse uses arrow_down_icon.png, a closed one elsewhere
        // arrow_right_icon_dark.png.
        const QString arrow = QStringLiteral(":/images/arrow_%1_icon%2.png")
                                  .arg(expanded ? QStringLiteral("down") : QStringLiteral("right"),
                                       hovered ? QString() : QStringLiteral("_dark"));
        if (inEdit) {
            // groupCheckState runs before anything is drawn, so a click applied there already
            // shows in this paint.
            const QRect box = place(boxAround(r.left() + 14, cy));
            drawCheckBox(painter, box, groupCheckState(index, box));
        }
        // A closed group's arrow points along the text, to the left in a right-to-left list.
        QPixmap arrowPicture(arrow);
        if (rightToLeft && !expanded)
            arrowPicture = arrowPicture.transformed(QTransform().scale(-1, 1));
        painter->drawPixmap(place(boxAround(r.left() + 14 + indent, cy)), arrowPicture);
        iconSize = 24;
    } else {
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->setPen(QPen(QColor(150, 150, 150), 1));
        painter->fillRect(r, m_actionRowColor);
    }

    // A group without a picture shows none and keeps the gap; an action falls back to the custom
    // plug-in icon.
    const QPixmap icon = picture(iconPath, QSize(iconSize, iconSize), !isGroup);
    if (!icon.isNull()) {
        // Both sizes stay centred on the same column, about 42 pixels in: the 24-pixel icon covers
        // 31 to 54 and the 20-pixel one 33 to 52, before the text at 66.
        const int offset = iconSize == 24 ? 11 : 9;
        const QRect iconRect(r.left() + indent + 42 - offset, cy - offset, iconSize, iconSize);
        painter->drawPixmap(place(iconRect), icon);
    }
    QRect textRect = r;
    textRect.setLeft(r.left() + indent + 66);
    // The text starts beside the icon: on the right in a right-to-left list, whichever way the
    // painter itself is told to lay out.
    const Qt::Alignment leading = Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter->drawText(place(textRect), leading | Qt::AlignVCenter | Qt::TextWordWrap, text);

    if (!isGroup && inEdit) {
        // Halfway between the group's check box and its arrow: with the row at 0 and an indent of
        // 25 this is 53 / 2, so 26, between 14 and 39.
        const QRect box = place(boxAround((2 * r.left() + indent + 28) / 2, cy));
        drawCheckBox(painter, box, actionCheckState(index, box) ? Qt::Checked : Qt::Unchecked);
    }

    bool badge = false;
    if (m_list && !m_list->isPluginListEditMode()) {
        if (!isGroup && index.data(NewMarkRole).toBool()) {
            painter->drawPixmap(place(QRect(r.right() - 16, cy - 4, 8, 8)),
                                picture(QStringLiteral(":/images/blue_.png"), QSize(8, 8), false, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation));
        } else if (isGroup && index.data(HasNewChildRole).toBool()) {
            painter->drawPixmap(place(QRect(r.right() - 46, cy - 9, 36, 18)), QPixmap(QStringLiteral(":/images/NEW.png")));
            // Remembered for the tutorial button below, which has to make way for the badge.
            badge = true;
        }
    }

    const QString language = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID());
    // Only group rows get the button painted, and none do in the two languages named here.
    if (isGroup && m_list && language != QLatin1String("zh_HK") && language != QLatin1String("zh_CN")
        && m_list->pluginSupportsTutorial(index.data(TutorialRole).toJsonObject())) {
        // This rectangle is already mirrored for the list's direction; passing it through place
        // would send it back to the wrong side.
        const QRect button = m_list->actionTutorialButtonRect(r, badge);
        const QPixmap question =
            picture(QStringLiteral(":/images/question_icon2.png"), button.size(), false, Qt::KeepAspectRatio);
        if (!question.isNull()) {
            painter->drawPixmap(button, question);
        } else {
            // A red disc stands in when the question mark picture cannot be loaded, so the button
            // can still be found.
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(220, 50, 50));
            painter->drawEllipse(button);
            painter->restore();
        }
    }
    painter->restore();
}

void KXActionTreeWidgetItemDelegate::paintThemeRow(QPainter *painter, const QRect &r, const QModelIndex &index,
                                                   int indent) const
{
    QFont font = painter->font();
    font.setWeight(QFont::Normal);
    painter->setFont(font);
    painter->setPen(QPen(QColor(150, 150, 150), 1));
    painter->fillRect(r, m_actionRowColor);
    // The lowest 20 pixels are kept for the name: a row of 200 x 120 has its picture stretched to
    // 200 x 100.
    const QRect pictureRect(r.left(), r.top(), r.width(), r.height() - 20);
    painter->drawPixmap(pictureRect, picture(index.data(IconPathRole).toString(), pictureRect.size(), true));
    QRect textRect = r;
    textRect.setLeft(r.left() + indent + 66);
    // No style option is passed in here, so the direction is taken from the list itself.
    const Qt::LayoutDirection direction = m_list ? m_list->layoutDirection() : Qt::LeftToRight;
    const Qt::Alignment leading = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter->drawText(QStyle::visualRect(direction, r, textRect), leading | Qt::AlignBottom | Qt::TextWordWrap,
                      index.data(DisplayTextRole).toString());
}

Qt::CheckState KXActionTreeWidgetItemDelegate::groupCheckState(const QModelIndex &index, const QRect &box) const
{
    if (!m_list)
        return Qt::Checked;
    QTreeWidgetItem *group = m_list->topLevelItem(index.row());
    // A row number counts within its own parent, so topLevelItem finds the right item only for a
    // top-level index.
    if (!group || index.parent().isValid())
        return Qt::Checked;
    QList<QPair<QString, QString>> actions;
    int shown = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        const QTreeWidgetItem *row = group->child(i);
        const QString plugin = row->data(0, PluginFolderRole).toString();
        const QString id = row->data(0, ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString();
        // Rows that are hidden in the list or lack a plug-in or id are neither counted nor changed
        // by a click on the group.
        if (row->isHidden() || plugin.isEmpty() || id.isEmpty())
            continue;
        actions.append({plugin, id});
        // An action without an entry reads as 0 and so counts as shown; value adds nothing to the
        // cache.
        if (m_list->cachedActionState.value(plugin).value(id) == 0)
            ++shown;
    }
    // With three actions of which one is hidden, shown is 2 and the box is partly ticked. A press
    // then hides all three, and the next press shows them all.
    if (!pressedOn(m_list, index, box)) {
        if (shown == 0)
            return Qt::Unchecked;
        return shown == actions.size() ? Qt::Checked : Qt::PartiallyChecked;
    }
    // A click hides them all while any is shown, else shows them all.
    m_list->clearRecordedClick();
    for (const auto &action : actions)
        m_list->cachedActionState[action.first][action.second] = shown > 0 ? 1 : 0;
    m_list->cacheCurrentActionState();
    // shown still holds the count from before the click, so 0 here means that all actions have
    // just been shown. A group with nothing to show stays unticked.
    return shown == 0 && !actions.isEmpty() ? Qt::Checked : Qt::Unchecked;
}

bool KXActionTreeWidgetItemDelegate::actionCheckState(const QModelIndex &index, const QRect &box) const
{
    const QString plugin = index.data(PluginFolderRole).toString();
    const QString id = actionIdOf(index);
    if (!m_list)
        return true;
    if (!plugin.isEmpty() && !id.isEmpty() && pressedOn(m_list, index, box)) {
        m_list->clearRecordedClick();
        // A missing entry is created as 0, so the first click on an action not yet in the cache
        // hides it.
        int &value = m_list->cachedActionState[plugin][id];
        value = value == 1 ? 0 : 1;
        m_list->cacheCurrentActionState();
        // The group's tick depends on its actions, and its row may already have been painted, so
        // it is asked to paint again.
        m_list->viewport()->update(m_list->visualRect(index.parent()));
    }
    // Read after the click was applied, so the box shows the new state. As in groupCheckState, an
    // action without an entry counts as shown.
    const auto states = m_list->cachedActionState.value(plugin);
    return !states.contains(id) || states.value(id) == 0;
}
