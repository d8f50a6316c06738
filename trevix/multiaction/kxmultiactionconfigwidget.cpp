/*
 * Shows and drives the editor for a key's sub-actions, as a list or as trigger slots. Its child
 * widgets are made by build(), which the first show, the getters and the setters call when they
 * need them. A caller first picks the kind with setTextIndex and then hands over the key with
 * setMultiActionPointer, which fills either the list or the trigger. Selections from both sides
 * pass through onCurrentItemChanged, which tells listeners the selection and whether the delays
 * panel belongs beside it. Additions and deletions go the other way, from this widget's signals to
 * the list's slots.
 */
#include "multiaction/kxmultiactionconfigwidget.h"

#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerwidget.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// kind indexes the table directly and must be 0 to 5; setTextIndex stores no other value in
// m_kind.
QString kindTitle(int kind)
{
    // Translation key and fallback text, in the order of EditorKind: kind 3,
    // MultiactionActionToggle, takes the fourth pair. Reordering one without the other mislabels
    // the editor.
    static const char *const keys[][2] = {
        {"Multiaction", "操作流"},          {"KnobOperationGroup", "旋钮操作组"},
        {"MultiactionActionLunBo", "插件轮播"}, {"MultiactionActionToggle", "单步"},
        {"MultiactionActionWheel", "Action Wheel"}, {"MultiactionActionTrigger", "Action Trigger"},
    };
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(keys[kind][0]), QString::fromUtf8(keys[kind][1]));
}

// The button is put in no layout; paintEvent places it beside the list.
QPushButton *moveButton(const QPixmap &picture, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(40, 60);
    button->setIcon(QIcon(picture));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(60, 60, 60); border: 1px solid rgb(100, 100, 100); border-radius: 24px; }"
        "QPushButton:hover { background-color: rgb(80, 80, 80); }"
        "QPushButton:pressed { background-color: rgb(40, 40, 40); }"));
    return button;
}

} // namespace

// Makes no children; until build() runs the widget is an empty shell.
KXMultiActionConfigWidget::KXMultiActionConfigWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiActionEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Makes the child widgets and connections once; later calls return at once. The flag is set before
// any work, so a call that comes back here while the children are being made cannot build a second
// set.
void KXMultiActionConfigWidget::build()
{
    if (m_built)
        return;
    m_built = true;
    // The sheet comes before the children, so each is styled once as it is made.
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }"));
    m_header = new QWidget(this);
    m_header->setMaximumWidth(1200);
    m_header->setMinimumHeight(72);
    // The title follows the kind stored so far, at first Multiaction. setTextIndex builds before
    // it stores a new kind and then sets the text itself.
    m_titleButton = new QPushButton(QIcon(QStringLiteral(":/images/return.png")), kindTitle(m_kind), m_header);
    m_titleButton->setObjectName(QStringLiteral("multiActionDone"));
    m_titleButton->setMinimumSize(150, 48);
    m_titleButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background-color: rgb(45, 45, 45); color: rgb(230, 230, 230); font-size: 16px;"
        " font-weight: bold; text-align: left; }"
        "QPushButton:hover { color: white; }"
        "QPushButton:pressed { color: rgb(200, 200, 200); }"));
    m_headerLabel = new QLabel(m_header);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addWidget(m_titleButton, 0);
    headerRow->addWidget(m_headerLabel, 1);

    m_list = new KXMultiActionListWidget(this);
    m_list->setMaximumSize(1200, 630);

    const QPixmap movePicture(QStringLiteral(":/images/MultiMove.png"));
    m_moveUp = moveButton(movePicture, this);
    // Both buttons share one picture, turned by 180 degrees for moving down.
    m_moveDown = moveButton(movePicture.transformed(QTransform().rotate(180)), this);

    // The trigger slots (three whole keys) are made the first time a trigger is edited, so
    // the main window's start does not pay for them.

    m_column = new QVBoxLayout;
    // The column is kept as a member because triggerWidget() inserts into it later.
    QVBoxLayout *column = m_column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header, 0);
    column->addWidget(m_list, 1);
    column->addSpacing(8);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The 55 pixels on each side leave the 40 pixel wide move buttons room to the right of the
    // list.
    row->addSpacing(55);
    row->addLayout(column);
    row->addSpacing(55);

    connect(m_titleButton, &QPushButton::clicked, this, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);
    connect(m_list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged, this,
            &KXMultiActionConfigWidget::onCurrentItemChanged);
    // These connections exist only once the editor is built, so an add or delete signal emitted
    // earlier reaches no list.
    connect(this, &KXMultiActionConfigWidget::sigAddMultiActionItem, m_list,
            &KXMultiActionListWidget::useAddMultiActionItem);
    connect(this, &KXMultiActionConfigWidget::sigDeleteMultiActionItemData, m_list,
            &KXMultiActionListWidget::deleteMultiActionItemData);
    connect(m_moveUp, &QPushButton::clicked, m_list, [this] { m_list->moveCurrentItem(-1); });
    connect(m_moveDown, &QPushButton::clicked, m_list, [this] { m_list->moveCurrentItem(1); });
}

// show() and hide() both end up here. Only showing builds, and it does so before the base call, so
// the first appearance already has its children.
void KXMultiActionConfigWidget::setVisible(bool visible)
{
    if (visible)
        build();
    QWidget::setVisible(visible);
}

// Building on demand changes members, hence the const_cast; in return this getter and the ones
// below never give null.
QPushButton *KXMultiActionConfigWidget::doneButton() const
{
    const_cast<KXMultiActionConfigWidget *>(this)->build();
    return m_titleButton;
}

QPushButton *KXMultiActionConfigWidget::moveUpButton() const
{
    const_cast<KXMultiActionConfigWidget *>(this)->build();
    return m_moveUp;
}

QPushButton *KXMultiActionConfigWidget::moveDownButton() const
{
    const_cast<KXMultiActionConfigWidget *>(this)->build();
    return m_moveDown;
}

KXMultiActionListWidget *KXMultiActionConfigWidget::listWidget() const
{
    const_cast<KXMultiActionConfigWidget *>(this)->build();
    return m_list;
}

KXMultiActionTriggerWidget *KXMultiActionConfigWidget::triggerWidget()
{
    build();
    if (!m_trigger) {
        m_trigger = new KXMultiActionTriggerWidget(this);
        m_trigger->setMaximumSize(1200, 630);
        m_trigger->hide();
        // Position 2 is right after the header (0) and the list (1), before the 8 pixel spacing.
        // The slots thus take the list's place when the list is hidden.
        m_column->insertWidget(2, m_trigger, 1);
        connect(m_trigger, &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged, this,
                &KXMultiActionConfigWidget::onCurrentItemChanged);
    }
    return m_trigger;
}

void KXMultiActionConfigWidget::onCurrentItemChanged(int index, const QString &actionUUID)
{
    // The delays panel belongs to one selected sub-action of a list: shown with it, hidden
    // without (the trigger's slots run no sequence, so they have none). Hidden before the
    // selection is told, so that the selected one's own pane decides the icon and title last.
    const bool delays = index >= 0 && !m_triggerMode;
    if (!delays)
        emit sigHideMultiActionDelaysConfigWidget();
    emit sigMultiActionCurrentItemChanged(index, actionUUID);
    if (delays)
        emit sigShowMultiActionDelaysConfigWidget();
}

// A kind outside 0 to 5 keeps the former kind and title but still leaves trigger mode. The move
// buttons are shown first and hidden again for a trigger, whose slots have no order to change.
void KXMultiActionConfigWidget::setTextIndex(int kind)
{
    build();
    m_moveUp->show();
    m_moveDown->show();
    if (kind >= Multiaction && kind <= MultiactionActionTrigger) {
        m_kind = kind;
        m_titleButton->setText(kindTitle(kind));
    }
    m_triggerMode = kind == MultiactionActionTrigger;
    if (m_triggerMode) {
        m_moveUp->hide();
        m_moveDown->hide();
    }
}

void KXMultiActionConfigWidget::setMultiActionPointer(QObject *key)
{
    // The pointer is a QPointer and turns null by itself when the key is destroyed.
    m_key = key;
    // Clearing the key of an editor never opened has nothing to clear.
    if (!key && !m_built)
        return;
    build();
    // A random action shares the sequence editor; its header names it.
    auto *edited = qobject_cast<KXActionCanvasLabel *>(key);
    // Setting the ordinary title in the other case matters too: it replaces the random title left
    // from the key edited before.
    if (m_kind == Multiaction && edited)
        m_titleButton->setText(edited->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.random")
                                   ? LanguageUtilities::text("MultiactionActionRandom", "随机操作")
                                   : kindTitle(Multiaction));
    // Only the side being shown gets the key. triggerWidget() has to come before m_trigger is
    // used, as it is what makes the slots on first use.
    if (m_triggerMode) {
        m_list->hide();
        triggerWidget()->show();
        m_trigger->setMultiActionPointer(key);
        return;
    }
    m_list->setMultiActionPointer(key);
    m_list->show();
    if (m_trigger)
        m_trigger->hide();
}

void KXMultiActionConfigWidget::setMultiActionTitle(const QString &title, int index)
{
    // Before the editor is built there are no rows that could carry a title.
    if (m_built)
        m_list->setMultiActionTitle(title, index);
}

void KXMultiActionConfigWidget::paintEvent(QPaintEvent *event)
{
    if (!m_built)
        return QWidget::paintEvent(event);
    // A QWidget subclass with its own paintEvent draws its style sheet background only when it
    // asks the style for PE_Widget.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
    // The move buttons follow the list's right edge at each repaint: a list at x 55 that is 1200
    // wide puts them at 1255. Moving a widget to where it already is changes nothing, so this does
    // not set off repaint after repaint.
    const int x = m_list->x() + m_list->width();
    m_moveUp->move(x, 200);
    m_moveDown->move(x, 300);
}
