// The mouse pane: the mouse event editor in a scroll area, the handlers that store what it
// reports, and the coordinate capture over the global mouse hook. The hook's mouse side is
// on only while the editor shows (every pane change and every tip pane turn it off), and a
// capture takes a point only once the hook has reported one.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inputwidgets/kxcomboboxwidget.h"
#include "inputwidgets/mouseeventpluginwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/hook.h"

#include <QFile>
#include <QScrollArea>
#include <QVBoxLayout>

using InspectorDispatch::Pane;

namespace {

// Carries mouse settings both ways between the editor widget and the shown key's JSON settings.
// Reports from the editor reach lambdas and member handlers that store them unless d->m_filling is
// set or no key is shown. fillMousePane goes the other way: under that flag it pushes the stored
// values into the editor and writes any repairs, then it switches the mouse hook on. From then on
// hook positions set d->m_mousePositionKnown, which a press needs to complete a capture.
// createMousePane has to run before a fill or a hook report uses the editor.
const QStringList kModifierNames{QStringLiteral("Shift"), QStringLiteral("Control"), QStringLiteral("Option"),
                                 QStringLiteral("Command")};

// Gives missing for an absent entry, for a value that is not a JSON number and for a number that
// is no whole int. With missing = -1, an entry of 3 reads as 3, while 2.5 or a 3 stored as text
// reads as -1.
int number(const QJsonObject &settings, const char *name, int missing)
{
    const QJsonValue value = settings.value(QLatin1String(name));
    return value.isDouble() ? value.toInt(missing) : missing;
}

} // namespace

void KXPropertyInspectorWidget::createMousePane()
{
    ActionPaneWidgets &w = d->m_actionPanes;
    QWidget *place = d->m_panes.value(Pane::Mouse);
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    w.mouseEditor = new MouseEventPluginWidget(this);
    w.mouseScrollArea = new QScrollArea(place);
    w.mouseScrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    w.mouseScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.mouseScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w.mouseScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    w.mouseScrollArea->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    w.mouseScrollArea->setFrameShape(QFrame::NoFrame);
    w.mouseScrollArea->setWidgetResizable(true);
    QFile sheet(QStringLiteral(":/qss/QScrollArea.qss"));
    const QString base = sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
    w.mouseScrollArea->setStyleSheet(base + QStringLiteral("QScrollArea {background-color: rgb(45, 45, 45); border: none; }"));
    // setWidget reparents the editor into the scroll area, which owns it from here on; the parent
    // given at construction is only temporary.
    w.mouseScrollArea->setWidget(w.mouseEditor);
    layout->addWidget(w.mouseScrollArea);

    MouseEventPluginWidget *editor = w.mouseEditor;
    connect(editor, &MouseEventPluginWidget::sigEventChanged, this, &KXPropertyInspectorWidget::mouseEventEventChanged);
    connect(editor, &MouseEventPluginWidget::sigButtonClicked, this, &KXPropertyInspectorWidget::mouseButtonClicked);
    connect(editor, &MouseEventPluginWidget::sigButtonChanged, this, &KXPropertyInspectorWidget::mouseEventButtonChanged);
    connect(editor, &MouseEventPluginWidget::sigCoordinateChanged, this, &KXPropertyInspectorWidget::mouseEventCoordinateChanged);
    connect(editor, &MouseEventPluginWidget::sigDestCoordinateChanged, this,
            &KXPropertyInspectorWidget::mouseEventDestCoordinateChanged);
    connect(editor, &MouseEventPluginWidget::sigAmountOfWheelMovementChanged, this,
            &KXPropertyInspectorWidget::amountOfWheelMovementChanged);
    connect(editor, &MouseEventPluginWidget::sigKnobEventChanged, this, [this](int index) {
        if (d->m_filling || !shownActionCanvasLabel())
            return;
        // The button index belongs to the event it was chosen for, so both entries change in one
        // write and the button starts again at 0. An index other than 0 or 1 is stored too but
        // leaves the knob rows as they are.
        writeSettings({{QStringLiteral("mouseEventIndexKnob"), index}, {QStringLiteral("mouseButtonIndexKnob"), 0}});
        if (index == 0)
            d->m_actionPanes.mouseEditor->showKnobMouseWheelRollWidget(0);
        else if (index == 1)
            d->m_actionPanes.mouseEditor->showKnobMouseMoveWidget();
    });
    connect(editor, &MouseEventPluginWidget::sigKnobButtonChanged, this, [this](int index) {
        if (!d->m_filling && shownActionCanvasLabel())
            writeSetting(QStringLiteral("mouseButtonIndexKnob"), index);
    });
    connect(editor, &MouseEventPluginWidget::sigKnobCoordinateChanged, this, [this](int x, int y) {
        if (!d->m_filling && shownActionCanvasLabel())
            writeSettings({{QStringLiteral("xCoordinateKnob"), x}, {QStringLiteral("yCoordinateKnob"), y}});
    });
    connect(editor, &MouseEventPluginWidget::sigOpenModifier, this, [this](int state) {
        if (!d->m_filling && shownActionCanvasLabel())
            writeSetting(QStringLiteral("openModifier"), state);
    });
    connect(editor, &MouseEventPluginWidget::sigUpdateModifierSetting, this, [this](const QMap<QString, bool> &map) {
        if (d->m_filling || !shownActionCanvasLabel())
            return;
        // Each map key becomes a boolean entry of its own. fillMousePane reads such entries back
        // under the names in kModifierNames, so the spellings have to agree.
        QJsonObject values;
        for (auto it = map.begin(); it != map.end(); ++it)
            values.insert(it.key(), it.value());
        writeSettings(values);
    });
    connect(editor, &MouseEventPluginWidget::sigKnobAmountOfWheelMovementChanged, this, [this](int amount) {
        // This entry ends in a small "knob", unlike xCoordinateKnob. fillMousePane reads the same
        // spelling, so changing it in one place would cut off amounts already stored.
        if (KXActionCanvasLabel *key = shownActionCanvasLabel(); key && !d->m_filling)
            storeIfChanged(key, QStringLiteral("amountOfWheelMovementknob"), amount);
    });

    // Connected after mouseEditor is set, because both slots use the editor without calling
    // ensureBuilt. With no hook instance the pane still edits and stores but gets no positions or
    // presses.
    if (Hook *hook = Hook::instance()) {
        connect(hook, &Hook::sendCurrentMouseCoordinate, this, &KXPropertyInspectorWidget::getCurrentMouseCoordinate);
        connect(hook, &Hook::sendMousePressValue, this, &KXPropertyInspectorWidget::getMousePressValue);
    }
}

// ---- Handlers

void KXPropertyInspectorWidget::mouseEventEventChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    // A missing index reads as -1, so even a first choice of 0 is written. Going from event 3 to 1
    // stores 1 together with button 0, so the button chosen for event 3 is not carried over.
    if (number(key->getSettings(-2), "mouseEventIndex", -1) != index)
        writeSettings({{QStringLiteral("mouseEventIndex"), index}, {QStringLiteral("mouseButtonIndex"), 0}});
    MouseEventPluginWidget *editor = d->m_actionPanes.mouseEditor;
    switch (index) {
    case 0:
        editor->showMouseClickWidget(0);
        break;
    case 1:
        editor->showMouseDoubleClickWidget(0);
        break;
    case 2:
        editor->showMouseMoveWidget();
        break;
    case 3:
        editor->showMouseWheelRollWidget(0);
        break;
    case 4:
        editor->showMouseDragWidget();
        break;
    default:
        break;
    }
}

void KXPropertyInspectorWidget::mouseButtonClicked(int id)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    if (KXActionCanvasLabel *key = shownActionCanvasLabel(); key && !d->m_filling)
        writeKeySettings(key, {{QStringLiteral("mouseRadioButtonIndex"), id}});
}

void KXPropertyInspectorWidget::mouseEventButtonChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    if (KXActionCanvasLabel *key = shownActionCanvasLabel(); key && !d->m_filling)
        storeIfChanged(key, QStringLiteral("mouseButtonIndex"), index);
}

void KXPropertyInspectorWidget::mouseEventCoordinateChanged(int x, int y)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    const QJsonObject settings = key->getSettings(-2);
    // -1 stands for a coordinate that is not stored, as in fillMousePane. The pair is written
    // whole when either half differs: with 10, 20 stored, a report of 10, 25 writes both, and
    // repeating it writes nothing.
    if (number(settings, "xCoordinate", -1) != x || number(settings, "yCoordinate", -1) != y)
        writeSettings({{QStringLiteral("xCoordinate"), x}, {QStringLiteral("yCoordinate"), y}});
}

void KXPropertyInspectorWidget::mouseEventDestCoordinateChanged(int x, int y)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    const QJsonObject settings = key->getSettings(-2);
    if (number(settings, "xCoordinateDest", -1) != x || number(settings, "yCoordinateDest", -1) != y)
        writeSettings({{QStringLiteral("xCoordinateDest"), x}, {QStringLiteral("yCoordinateDest"), y}});
}

void KXPropertyInspectorWidget::amountOfWheelMovementChanged(int amount)
{
    ensureBody();
    ensureBuilt(PaneGroup::Mouse);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    if (number(key->getSettings(-2), "amountOfWheelMovement", 0) != amount)
        writeSetting(QStringLiteral("amountOfWheelMovement"), amount);
}

void KXPropertyInspectorWidget::getCurrentMouseCoordinate(int x, int y)
{
    ensureBody();
    // isVisibleTo asks whether the pane would show once d->m_content does, so the state of the
    // window around it does not matter, while hiding the pane itself stops the positions.
    if (!d->m_panes.value(Pane::Mouse)->isVisibleTo(d->m_content))
        return;
    d->m_mousePositionKnown = true;
    d->m_actionPanes.mouseEditor->updateCurrentCoordinateDisplay(x, y);
}

// A press completes an armed capture only while the editor shows and a position is known;
// otherwise the capture stays armed for the next press.
void KXPropertyInspectorWidget::getMousePressValue(unsigned int value)
{
    ensureBody();
    Q_UNUSED(value)
    Hook *hook = Hook::instance();
    MouseEventPluginWidget *editor = d->m_actionPanes.mouseEditor;
    if (!hook || !hook->isMouseHookEnabled() || !d->m_panes.value(Pane::Mouse)->isVisibleTo(d->m_content)
        || !editor->getCaptureStatus() || !d->m_mousePositionKnown)
        return;
    // No point is passed and the press value is unused, so the editor depends on positions it got
    // earlier through getCurrentMouseCoordinate; hence the check of d->m_mousePositionKnown above.
    editor->updateCaptureCoordinate();
}

// ---- Fill

void KXPropertyInspectorWidget::fillMousePane(KXActionCanvasLabel *key)
{
    MouseEventPluginWidget *editor = d->m_actionPanes.mouseEditor;
    const QString controller = key->getController();
    const bool knob = controller == QLatin1String("Knob");
    // Raised before the first setter and lowered after the last one. Changes the editor reports in
    // between would otherwise pass for user input and be stored, for example as a button reset to
    // 0 by mouseEventEventChanged.
    d->m_filling = true;
    editor->setController(controller);
    editor->mouseEventShow();
    editor->show();
    d->m_actionPanes.mouseScrollArea->show();
    d->m_panes.value(Pane::Mouse)->show();

    // Missing or negative indices are repairs the fill stores, in one write of the settings
    // as they were when the pane opened.
    QJsonObject settings = key->getSettings(-2);
    bool repaired = false;
    // Collects repairs in the local copy until the single write near the end. With mouseEventIndex
    // 3 and mouseButtonIndex -1 stored, the first call returns 3 and changes nothing; the second
    // returns 0, puts 0 into the copy and sets repaired.
    auto index = [&](const char *name) {
        int value = number(settings, name, -1);
        if (value < 0) {
            settings.insert(QLatin1String(name), 0);
            repaired = true;
            value = 0;
        }
        return value;
    };
    const int event = index("mouseEventIndex");
    editor->setDefaultMouseEvent(event);
    const int button = index("mouseButtonIndex");
    editor->setDefaultMouseButton(button);
    editor->setDefaultMouseRadioButton(index("mouseRadioButtonIndex"));

    // The setters below run only for stored values, so the fields are emptied first; otherwise
    // they could keep the coordinates of the key shown before.
    editor->clearLineEdit();
    if (const int x = number(settings, "xCoordinate", -1); x != -1)
        editor->setXCoordinate(x);
    if (const int y = number(settings, "yCoordinate", -1); y != -1)
        editor->setYCoordinate(y);
    if (const int x = number(settings, "xCoordinateDest", -1); x != -1)
        editor->setXCoordinateDest(x);
    if (const int y = number(settings, "yCoordinateDest", -1); y != -1)
        editor->setYCoordinateDest(y);
    if (const int amount = number(settings, "amountOfWheelMovement", 0); amount != 0)
        editor->setAmountOfWheelMovement(amount);

    // Chosen here and not through mouseEventEventChanged, which returns during a fill and passes 0
    // where the stored button is needed.
    switch (event) {
    case 0:
        editor->showMouseClickWidget(button);
        break;
    case 1:
        editor->showMouseDoubleClickWidget(button);
        break;
    case 2:
        editor->showMouseMoveWidget();
        break;
    case 3:
        editor->showMouseWheelRollWidget(button);
        break;
    case 4:
        editor->showMouseDragWidget();
        break;
    default:
        break;
    }

    // Knob entries are read, and so repaired, only for a knob, which keeps them out of other keys'
    // settings. For knob coordinates 0 means not set, whereas the plain ones use -1.
    if (knob) {
        const int knobEvent = index("mouseEventIndexKnob");
        editor->setKnobDefaultMouseEvent(knobEvent);
        const int knobButton = index("mouseButtonIndexKnob");
        editor->setKnobDefaultMouseButton(knobButton);
        if (const int x = number(settings, "xCoordinateKnob", 0); x != 0)
            editor->setKnobXCoordinate(x);
        if (const int y = number(settings, "yCoordinateKnob", 0); y != 0)
            editor->setKnobYCoordinate(y);
        if (const int amount = number(settings, "amountOfWheelMovementknob", 0); amount != 0)
            editor->setKnobAmountOfWheelMovement(amount);
        if (knobEvent == 1)
            editor->showKnobMouseMoveWidget();
        else if (knobEvent == 0)
            editor->showKnobMouseWheelRollWidget(knobButton);
    }

    // A drag holds no modifiers: its rows reported the option off, which is stored.
    int modifier = event == 4 ? 0 : number(settings, "openModifier", knob ? 0 : -1);
    // A drag with openModifier 1 stored starts at modifier 0, reads 1 here and stores 0; with
    // nothing stored it reads -1 and stores 0 as well. For other events a key that is no knob gets
    // a missing entry repaired to 0, while a knob falls back to 0 without a write.
    if (modifier < 0 || (event == 4 && number(settings, "openModifier", -1) != 0)) {
        modifier = 0;
        settings.insert(QStringLiteral("openModifier"), 0);
        repaired = true;
    }
    editor->setOpenModifier(modifier);
    QMap<QString, bool> modifiers;
    for (const QString &name : kModifierNames)
        modifiers.insert(name, settings.value(name).toBool(false));
    editor->getModifierComboBox()->updatemap(modifiers);
    if (repaired)
        static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
    d->m_filling = false;

    // Positions seen before this fill no longer count, so a press completes a capture only after a
    // new report. The flag is cleared before the hook goes on, so that a fresh report is not
    // wiped.
    d->m_mousePositionKnown = false;
    if (Hook *hook = Hook::instance())
        hook->enableMouseHook();
}
