#include "inputwidgets/mouseeventpluginwidget.h"

#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/kxcomboboxwidget.h"
#include "inputwidgets/uitext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char kIdleCaptureStyle[] = "QPushButton {    background-color:  rgb(80, 80, 80);    border: 2px solid #2980b9;"
                                 "    color: white;    padding: 5px;    border-radius: 5px;}";
const char kActiveCaptureStyle[] = "QPushButton {    background-color:  #1f77b4;    border: 2px solid #1c6691;"
                                   "    color: white;    padding: 5px;    border-radius: 5px;}";
const char kFieldStyle[] = "QLineEdit { color: rgb(255, 255, 255); border: 1px solid rgb(122, 122, 122); }";

QString text(const char *key, const QString &defaultText)
{
    return uiText(QString::fromLatin1(key), defaultText);
}

QList<QString> keyEvents()
{
    return {text("MouseClick", QStringLiteral("鼠标单击")), text("MouseDoubleClick", QStringLiteral("鼠标双击")),
            text("MouseMove", QStringLiteral("鼠标移动")), text("MouseWheelScroll", QStringLiteral("鼠标滚轮滚动")),
            text("MouseDrag", QStringLiteral("鼠标拖拽"))};
}

QList<QString> mouseButtons()
{
    return {text("MouseLeftButton", QStringLiteral("鼠标左键")),
            text("MouseRightButton", QStringLiteral("鼠标右键")),
            text("MouseVerticalWheel", QStringLiteral("鼠标竖向滚轮")),
            text("MouseHorizontalWheel", QStringLiteral("鼠标横向滚轮")),
            text("MouseSideButton1", QStringLiteral("鼠标侧键1")),
            text("MouseSideButton2", QStringLiteral("鼠标侧键2"))};
}

QList<QString> wheels()
{
    return {text("MouseVerticalWheel", QStringLiteral("鼠标竖向滚轮")),
            text("MouseHorizontalWheel", QStringLiteral("鼠标横向滚轮"))};
}

QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void selectIfListed(CustomSelectButton *picker, int index)
{
    if (index >= 0 && index < picker->getItems().size())
        picker->setDefaultItem(index);
}

constexpr int kDragEvent = 4;

} // namespace

MouseEventPluginWidget::MouseEventPluginWidget(QWidget *parent)
    : QWidget(parent)
{
    m_readOutTemplate = text("CurrentMouseCoordinate", QStringLiteral("当前鼠标位置：X: %1 Y: %2"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // 1: click mode.
    m_clickModeRow = new QWidget(this);
    auto *clickLayout = rowLayout(m_clickModeRow);
    m_clickMode = new QButtonGroup(this);
    m_clickMode->setExclusive(true);
    clickLayout->addStretch();
    const QList<QPair<QString, QString>> modes{{QStringLiteral("OneClick"), QStringLiteral("按一下")},
                                                {QStringLiteral("Press"), QStringLiteral("按下")},
                                                {QStringLiteral("PutUp"), QStringLiteral("抬起")}};
    for (int id = 0; id < modes.size(); ++id) {
        auto *radio = new QRadioButton(uiText(modes.at(id).first, modes.at(id).second), m_clickModeRow);
        m_clickMode->addButton(radio, id);
        clickLayout->addWidget(radio);
    }
    m_clickMode->button(1)->setChecked(true);
    clickLayout->addStretch();
    m_clickModeRow->hide();
    column->addWidget(m_clickModeRow);

    // 2: knob press caption.
    m_knobClickCaption = new QLabel(text("KnobClick", QStringLiteral("旋钮点击 ")), this);
    column->addWidget(m_knobClickCaption);

    // 3, 4: event and button.
    m_eventRow = new QWidget(this);
    auto *eventLayout = rowLayout(m_eventRow);
    eventLayout->addWidget(caption(text("Event_", QStringLiteral("事件："))));
    m_eventPicker = picker();
    m_eventPicker->setItems(keyEvents());
    eventLayout->addWidget(m_eventPicker);
    column->addWidget(m_eventRow);

    m_buttonRow = new QWidget(this);
    auto *buttonLayout = rowLayout(m_buttonRow);
    buttonLayout->addWidget(caption(text("MouseButton_", QStringLiteral("按键："))));
    m_buttonPicker = picker();
    m_buttonPicker->setItems(mouseButtons());
    buttonLayout->addWidget(m_buttonPicker);
    column->addWidget(m_buttonRow);

    // 5, 6: start and destination coordinates.
    auto coordinateRow = [&](const char *startKey, const QString &startDefault, const char *destKey,
                             const QString &destDefault, const char *placeholderKey, const QString &placeholderDefault,
                             QLineEdit *&start, QLineEdit *&dest) {
        auto *row = new QWidget(this);
        auto *layout = rowLayout(row);
        QLabel *startCaption = caption(text(startKey, startDefault));
        start = numberField(text(placeholderKey, placeholderDefault), true);
        QLabel *destCaption = caption(text(destKey, destDefault));
        dest = numberField(text(placeholderKey, placeholderDefault), true);
        layout->addWidget(startCaption);
        layout->addWidget(start, 1);
        layout->addWidget(destCaption);
        layout->addWidget(dest, 1);
        m_startWidgets << startCaption << start;
        m_destWidgets << destCaption << dest;
        column->addWidget(row);
        return row;
    };
    m_xRow = coordinateRow("xCoordinate_", QStringLiteral("横坐标："), "xCoordinate_Dest", QStringLiteral("目标横坐标："),
                           "xCoordinateToolTips", QStringLiteral("横坐标"), m_x, m_xDest);
    m_yRow = coordinateRow("yCoordinate_", QStringLiteral("纵坐标："), "yCoordinate_Dest", QStringLiteral("目标纵坐标："),
                           "yCoordinateToolTips", QStringLiteral("纵坐标"), m_y, m_yDest);

    // 7: wheel amount.
    auto wheelRow = [&](QLineEdit *&field) {
        auto *row = new QWidget(this);
        auto *layout = rowLayout(row);
        layout->addWidget(caption(text("AmountOfWheelMovement_", QStringLiteral("滚动量："))));
        field = numberField(text("AmountOfWheelMovementToolTips", QStringLiteral("鼠标滚轮移动量")), false);
        layout->addWidget(field);
        column->addWidget(row);
        return row;
    };
    m_wheelRow = wheelRow(m_wheel);

    // 8 to 13: knob rotation.
    m_knobRotationCaption = new QLabel(text("KnobRotation", QStringLiteral("旋钮旋转 ")), this);
    column->addWidget(m_knobRotationCaption);
    m_knobEventRow = new QWidget(this);
    auto *knobEventLayout = rowLayout(m_knobEventRow);
    knobEventLayout->addWidget(caption(text("Event_", QStringLiteral("事件："))));
    m_knobEventPicker = picker();
    m_knobEventPicker->setItems({text("MouseWheelScroll", QStringLiteral("鼠标滚轮滚动")),
                                 text("MouseMove", QStringLiteral("鼠标移动"))});
    knobEventLayout->addWidget(m_knobEventPicker);
    column->addWidget(m_knobEventRow);
    m_knobButtonRow = new QWidget(this);
    auto *knobButtonLayout = rowLayout(m_knobButtonRow);
    knobButtonLayout->addWidget(caption(text("MouseButton_", QStringLiteral("按键："))));
    m_knobButtonPicker = picker();
    m_knobButtonPicker->setItems(wheels());
    knobButtonLayout->addWidget(m_knobButtonPicker);
    column->addWidget(m_knobButtonRow);
    const QString growth = text("AmountOfGrowth", QStringLiteral("增长量"));
    auto growthRow = [&](const QString &axis, QLineEdit *&field) {
        auto *row = new QWidget(this);
        auto *layout = rowLayout(row);
        layout->addWidget(caption(axis + growth));
        field = numberField(axis + growth, true);
        layout->addWidget(field);
        column->addWidget(row);
        return row;
    };
    m_xGrowthRow = growthRow(QStringLiteral("x "), m_xGrowth);
    m_yGrowthRow = growthRow(QStringLiteral("y "), m_yGrowth);
    m_knobWheelRow = wheelRow(m_knobWheel);

    // 14, 15: modifiers.
    m_modifierBox = new QCheckBox(text("AddModifier", QStringLiteral("启用修饰键")), this);
    column->addWidget(m_modifierBox);
    m_modifierRow = new QWidget(this);
    auto *modifierLayout = rowLayout(m_modifierRow);
    modifierLayout->addWidget(caption(text("Modifier", QStringLiteral("修饰键"))));
    m_modifierCombo = new KXComboBoxWidget(m_modifierRow);
    m_modifierCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_modifierCombo->setFixedHeight(24);
    modifierLayout->addWidget(m_modifierCombo);
    m_modifierRow->hide();
    column->addWidget(m_modifierRow);

    // 16, 17: capture and the live position.
    m_capture = new QPushButton(text("capture", QStringLiteral("捕捉")), this);
    m_capture->setFixedWidth(100);
    column->addWidget(m_capture);
    auto *readOutRow = new QWidget(this);
    auto *readOutLayout = rowLayout(readOutRow);
    auto *spacer = new QLabel(readOutRow);
    spacer->setFixedSize(80, 24);
    m_readOut = new QLabel(readOutRow);
    QFont bold = m_readOut->font();
    bold.setWeight(QFont::Bold);
    m_readOut->setFont(bold);
    m_readOut->setWordWrap(true);
    m_readOut->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); }"));
    readOutLayout->addWidget(spacer);
    readOutLayout->addWidget(m_readOut, 1);
    column->addWidget(readOutRow);
    // Rows keep their height at the top when the pane is taller than the editor.
    column->addStretch(1);

    // Captions are 80 pixels wide; a language whose captions do not fit widens all of them
    // alike, so the fields stay in one column.
    int captionWidth = 80;
    for (const QLabel *label : std::as_const(m_captions))
        captionWidth = qMax(captionWidth, label->sizeHint().width());
    spacer->setFixedWidth(captionWidth);
    for (QLabel *label : std::as_const(m_captions))
        label->setFixedWidth(captionWidth);

    connect(m_eventPicker, &CustomSelectButton::sigIndexChanged, this, &MouseEventPluginWidget::sigEventChanged);
    connect(m_buttonPicker, &CustomSelectButton::sigIndexChanged, this, &MouseEventPluginWidget::sigButtonChanged);
    connect(m_knobEventPicker, &CustomSelectButton::sigIndexChanged, this,
            &MouseEventPluginWidget::sigKnobEventChanged);
    connect(m_knobButtonPicker, &CustomSelectButton::sigIndexChanged, this,
            &MouseEventPluginWidget::sigKnobButtonChanged);
    connect(m_clickMode, &QButtonGroup::idClicked, this, &MouseEventPluginWidget::sigButtonClicked);
    connect(m_x, &QLineEdit::textEdited, this, &MouseEventPluginWidget::coordinateChanged);
    connect(m_y, &QLineEdit::textEdited, this, &MouseEventPluginWidget::coordinateChanged);
    connect(m_xDest, &QLineEdit::textEdited, this, &MouseEventPluginWidget::destCoordinateChanged);
    connect(m_yDest, &QLineEdit::textEdited, this, &MouseEventPluginWidget::destCoordinateChanged);
    connect(m_wheel, &QLineEdit::textEdited, this, &MouseEventPluginWidget::amountOfWheelMovementChanged);
    connect(m_knobWheel, &QLineEdit::textEdited, this, &MouseEventPluginWidget::knobAmountOfWheelMovementChanged);
    for (QLineEdit *field : {m_xGrowth, m_yGrowth}) {
        connect(field, &QLineEdit::textEdited, this,
                [this] { emit sigKnobCoordinateChanged(amountOf(m_xGrowth), amountOf(m_yGrowth)); });
    }
    connect(m_modifierBox, &QCheckBox::stateChanged, this, &MouseEventPluginWidget::onModifierStateChanged);
    connect(m_capture, &QPushButton::clicked, this, [this] {
        if (!m_capturing)
            setCaptureStatus(true);
    });
    connect(m_modifierCombo, &KXComboBoxWidget::sigUpdateModifierSetting, this,
            &MouseEventPluginWidget::sigUpdateModifierSetting);

    setCaptureStatus(false);
}

QLabel *MouseEventPluginWidget::caption(const QString &captionText)
{
    auto *label = new QLabel(captionText, this);
    label->setFixedSize(80, 24);
    m_captions.append(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *MouseEventPluginWidget::numberField(const QString &placeholder, bool coordinate)
{
    auto *field = new QLineEdit(this);
    field->setFixedHeight(24);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setStyleSheet(QString::fromLatin1(kFieldStyle));
    field->setPlaceholderText(placeholder);
    const QRegularExpression rule(coordinate ? QStringLiteral("^(0|-?[1-9][0-9]{1,4})$")
                                             : QStringLiteral("^0|-?[1-9][0-9]{1,2}"));
    field->setValidator(new QRegularExpressionValidator(rule, field));
    return field;
}

CustomSelectButton *MouseEventPluginWidget::picker()
{
    auto *button = new CustomSelectButton(this);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(24);
    return button;
}

void MouseEventPluginWidget::mouseEventShow()
{
    show();
    const bool knob = isKnobVariant();
    if (knob) {
        m_eventPicker->setItems({text("MouseClick", QStringLiteral("鼠标单击")),
                                 text("MouseDoubleClick", QStringLiteral("鼠标双击"))});
    } else {
        m_eventPicker->setItems(keyEvents());
    }
    m_knobClickCaption->setVisible(knob);
    m_knobRotationCaption->setVisible(knob);
    m_knobEventRow->setVisible(knob);
    m_knobButtonRow->setVisible(knob);
    if (!knob) {
        m_xGrowthRow->hide();
        m_yGrowthRow->hide();
        m_knobWheelRow->hide();
    }
    m_modifierBox->show();
    m_modifierRow->hide();
    m_capture->hide();
}

void MouseEventPluginWidget::setDefaultMouseEvent(int index)
{
    selectIfListed(m_eventPicker, index);
}

void MouseEventPluginWidget::setDefaultMouseEvent(const QString &name)
{
    m_eventPicker->setDefaultItem(name);
}

void MouseEventPluginWidget::setDefaultMouseButton(int index)
{
    selectIfListed(m_buttonPicker, index);
}

void MouseEventPluginWidget::setDefaultMouseButton(const QString &name)
{
    m_buttonPicker->setDefaultItem(name);
}

void MouseEventPluginWidget::setKnobDefaultMouseEvent(int index)
{
    selectIfListed(m_knobEventPicker, index);
}

void MouseEventPluginWidget::setKnobDefaultMouseEvent(const QString &name)
{
    m_knobEventPicker->setDefaultItem(name);
}

void MouseEventPluginWidget::setKnobDefaultMouseButton(int index)
{
    selectIfListed(m_knobButtonPicker, index);
}

void MouseEventPluginWidget::setDefaultMouseRadioButton(int id)
{
    if (QAbstractButton *radio = id >= 0 && id <= 2 ? m_clickMode->button(id) : nullptr)
        radio->setChecked(true);
}

void MouseEventPluginWidget::clearLineEdit()
{
    for (QLineEdit *field : {m_x, m_y, m_xDest, m_yDest, m_wheel, m_xGrowth, m_yGrowth, m_knobWheel})
        field->clear();
}

void MouseEventPluginWidget::setXCoordinate(int value) { m_x->setText(QString::number(value)); }
void MouseEventPluginWidget::setYCoordinate(int value) { m_y->setText(QString::number(value)); }
void MouseEventPluginWidget::setXCoordinateDest(int value) { m_xDest->setText(QString::number(value)); }
void MouseEventPluginWidget::setYCoordinateDest(int value) { m_yDest->setText(QString::number(value)); }
void MouseEventPluginWidget::setKnobXCoordinate(int value) { m_xGrowth->setText(QString::number(value)); }
void MouseEventPluginWidget::setKnobYCoordinate(int value) { m_yGrowth->setText(QString::number(value)); }
void MouseEventPluginWidget::setAmountOfWheelMovement(int value) { m_wheel->setText(QString::number(value)); }
void MouseEventPluginWidget::setKnobAmountOfWheelMovement(int value) { m_knobWheel->setText(QString::number(value)); }

void MouseEventPluginWidget::setOpenModifier(int open)
{
    m_modifierBox->setChecked(open != 0);
    m_modifierRow->setVisible(open != 0);
}

void MouseEventPluginWidget::onModifierStateChanged(int state)
{
    m_modifierRow->setVisible(state != 0);
    emit sigOpenModifier(state);
}

void MouseEventPluginWidget::setStartFieldsVisible(bool visible)
{
    for (QWidget *widget : std::as_const(m_startWidgets))
        widget->setVisible(visible);
}

void MouseEventPluginWidget::setDestFieldsVisible(bool visible)
{
    for (QWidget *widget : std::as_const(m_destWidgets))
        widget->setVisible(visible);
}

void MouseEventPluginWidget::showKeyButtonList(int button)
{
    const bool knob = isKnobVariant();
    m_clickModeRow->setVisible(!knob);
    m_eventRow->show();
    m_buttonRow->show();
    m_buttonPicker->setItems(mouseButtons());
    selectIfListed(m_buttonPicker, button);
    setStartFieldsVisible(!knob);
    setDestFieldsVisible(false);
    m_wheelRow->hide();
    m_modifierBox->show();
    if (!knob)
        m_capture->show();
}

void MouseEventPluginWidget::showMouseClickWidget(int button)
{
    showKeyButtonList(button);
}

void MouseEventPluginWidget::showMouseDoubleClickWidget(int button)
{
    showKeyButtonList(button);
}

void MouseEventPluginWidget::showMouseMoveWidget()
{
    m_clickModeRow->hide();
    m_eventRow->show();
    m_buttonRow->hide();
    setStartFieldsVisible(true);
    setDestFieldsVisible(false);
    m_wheelRow->hide();
    m_modifierBox->show();
    m_capture->hide();
}

void MouseEventPluginWidget::showMouseWheelRollWidget(int button)
{
    m_clickModeRow->hide();
    m_eventRow->show();
    m_buttonRow->show();
    m_buttonPicker->setItems(wheels());
    selectIfListed(m_buttonPicker, button);
    setStartFieldsVisible(false);
    setDestFieldsVisible(false);
    m_wheelRow->show();
    m_modifierBox->show();
    m_capture->hide();
}

void MouseEventPluginWidget::showMouseDragWidget()
{
    m_clickModeRow->hide();
    m_eventRow->show();
    m_buttonRow->hide();
    setStartFieldsVisible(true);
    setDestFieldsVisible(true);
    m_wheelRow->hide();
    m_modifierBox->hide();
    m_modifierBox->setChecked(false);
    // A drag never holds modifiers: reported as off even when the box already was.
    onModifierStateChanged(Qt::Unchecked);
    m_modifierRow->hide();
    m_capture->show();
}

void MouseEventPluginWidget::showKnobMouseWheelRollWidget(int button)
{
    m_knobEventRow->show();
    m_knobButtonRow->show();
    m_knobButtonPicker->setItems(wheels());
    selectIfListed(m_knobButtonPicker, button);
    m_xGrowthRow->hide();
    m_yGrowthRow->hide();
    m_knobWheelRow->show();
}

void MouseEventPluginWidget::showKnobMouseMoveWidget()
{
    m_clickModeRow->hide();
    m_knobEventRow->show();
    m_knobButtonRow->hide();
    m_xGrowthRow->show();
    m_yGrowthRow->show();
    m_knobWheelRow->hide();
}

void MouseEventPluginWidget::setCaptureStatus(bool capturing)
{
    m_capturing = capturing;
    m_capture->setStyleSheet(QString::fromLatin1(capturing ? kActiveCaptureStyle : kIdleCaptureStyle));
}

int MouseEventPluginWidget::coordinateOf(const QLineEdit *field)
{
    if (field->text().isEmpty())
        return -1;
    bool ok = false;
    const int value = field->text().toInt(&ok, 10);
    return ok ? value : 0;
}

int MouseEventPluginWidget::amountOf(const QLineEdit *field)
{
    bool ok = false;
    const int value = field->text().toInt(&ok, 10);
    return ok ? value : 0;
}

void MouseEventPluginWidget::coordinateChanged(const QString &)
{
    emit sigCoordinateChanged(coordinateOf(m_x), coordinateOf(m_y));
}

void MouseEventPluginWidget::destCoordinateChanged(const QString &)
{
    emit sigDestCoordinateChanged(coordinateOf(m_xDest), coordinateOf(m_yDest));
}

void MouseEventPluginWidget::amountOfWheelMovementChanged(const QString &)
{
    emit sigAmountOfWheelMovementChanged(amountOf(m_wheel));
}

void MouseEventPluginWidget::knobAmountOfWheelMovementChanged(const QString &)
{
    emit sigKnobAmountOfWheelMovementChanged(amountOf(m_knobWheel));
}

void MouseEventPluginWidget::updateCurrentCoordinateDisplay(int x, int y)
{
    m_lastX = x;
    m_lastY = y;
    m_readOut->setText(m_readOutTemplate.arg(x).arg(y));
}

void MouseEventPluginWidget::updateCaptureCoordinate()
{
    if (!m_capturing)
        return;
    // A press on the capture button itself only arms the capture: its report may reach the
    // editor after the click armed it, and a second click on the button is no target either.
    if (m_capture->isVisible() && m_capture->rect().contains(m_capture->mapFromGlobal(QPoint(m_lastX, m_lastY))))
        return;
    if (m_eventPicker->getDefaultItemIndex() == kDragEvent && m_captureDestination) {
        setXCoordinateDest(m_lastX);
        setYCoordinateDest(m_lastY);
        destCoordinateChanged(QString());
    } else {
        setXCoordinate(m_lastX);
        setYCoordinate(m_lastY);
        coordinateChanged(QString());
    }
    if (m_eventPicker->getDefaultItemIndex() == kDragEvent)
        m_captureDestination = !m_captureDestination;
    setCaptureStatus(false);
}

void MouseEventPluginWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
