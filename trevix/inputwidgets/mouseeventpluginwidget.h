#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class CustomSelectButton;
class KXComboBoxWidget;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of the mouse-event action, on a key or a knob: event kind, button or wheel,
// click mode, coordinates (typed, or captured from the live pointer), wheel amounts, the
// pointer step per knob turn and the modifiers held. It keeps no settings: the inspector
// fills it through the setters and stores what its signals report. Live positions and
// presses come from the inspector's relay of the global mouse hook.
class MouseEventPluginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MouseEventPluginWidget(QWidget *parent = nullptr);

    // "Knob" (exactly) gives the knob variant, anything else the key variant; it takes
    // effect at the next mouseEventShow.
    void setController(const QString &controller) { m_controller = controller; }
    bool isKnobVariant() const { return m_controller == QLatin1String("Knob"); }
    void mouseEventShow();

    // Indices or texts that are not listed are ignored. No signal.
    void setDefaultMouseEvent(int index);
    void setDefaultMouseEvent(const QString &text);
    void setDefaultMouseButton(int index);
    void setDefaultMouseButton(const QString &text);
    void setKnobDefaultMouseEvent(int index);
    void setKnobDefaultMouseEvent(const QString &text);
    void setKnobDefaultMouseButton(int index);
    void setDefaultMouseRadioButton(int id);

    void clearLineEdit();
    void setXCoordinate(int value);
    void setYCoordinate(int value);
    void setXCoordinateDest(int value);
    void setYCoordinateDest(int value);
    void setKnobXCoordinate(int value);
    void setKnobYCoordinate(int value);
    void setAmountOfWheelMovement(int value);
    void setKnobAmountOfWheelMovement(int value);
    // Ticks or unticks the modifier box and shows or hides the modifier row; a change of
    // the tick reports sigOpenModifier.
    void setOpenModifier(int open);

    void showMouseClickWidget(int button);
    void showMouseDoubleClickWidget(int button);
    void showMouseMoveWidget();
    void showMouseWheelRollWidget(int button);
    // Also reports the modifiers as off (sigOpenModifier(0)), whatever the box showed.
    void showMouseDragWidget();
    void showKnobMouseWheelRollWidget(int button);
    void showKnobMouseMoveWidget();

    bool getCaptureStatus() const { return m_capturing; }
    void setCaptureStatus(bool capturing);
    // A global mouse press while capturing: the last reported position goes into the start
    // fields, or for a drag alternately into the start and the destination fields.
    void updateCaptureCoordinate();

    KXComboBoxWidget *getModifierComboBox() const { return m_modifierCombo; }

    // The controls, for the inspector's layout and for tests.
    CustomSelectButton *eventPicker() const { return m_eventPicker; }
    CustomSelectButton *buttonPicker() const { return m_buttonPicker; }
    CustomSelectButton *knobEventPicker() const { return m_knobEventPicker; }
    CustomSelectButton *knobButtonPicker() const { return m_knobButtonPicker; }
    QLineEdit *xField() const { return m_x; }
    QLineEdit *xDestField() const { return m_xDest; }
    QLineEdit *yDestField() const { return m_yDest; }
    QLineEdit *wheelField() const { return m_wheel; }
    QLineEdit *xGrowthField() const { return m_xGrowth; }
    QLineEdit *yGrowthField() const { return m_yGrowth; }
    QLineEdit *knobWheelField() const { return m_knobWheel; }
    QCheckBox *modifierBox() const { return m_modifierBox; }
    QWidget *modifierRow() const { return m_modifierRow; }
    QPushButton *captureButton() const { return m_capture; }
    QLabel *readOutLabel() const { return m_readOut; }
    QWidget *clickModeRow() const { return m_clickModeRow; }
    QButtonGroup *clickModeGroup() const { return m_clickMode; }

signals:
    void sigEventChanged(int index);
    void sigButtonChanged(int index);
    void sigCoordinateChanged(int x, int y);
    void sigDestCoordinateChanged(int x, int y);
    void sigAmountOfWheelMovementChanged(int amount);
    void sigButtonClicked(int id);
    void sigKnobAmountOfWheelMovementChanged(int amount);
    void sigUpdateModifierSetting(QMap<QString, bool> map);
    void sigKnobEventChanged(int index);
    void sigOpenModifier(int state);
    void sigKnobButtonChanged(int index);
    void sigKnobCoordinateChanged(int x, int y);

public slots:
    void updateCurrentCoordinateDisplay(int x, int y);
    void coordinateChanged(const QString &text);
    void destCoordinateChanged(const QString &text);
    void amountOfWheelMovementChanged(const QString &text);

public:
    void knobAmountOfWheelMovementChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *caption(const QString &text);
    QLineEdit *numberField(const QString &placeholder, bool coordinate);
    CustomSelectButton *picker();
    void showKeyButtonList(int button);
    void onModifierStateChanged(int state);
    void setStartFieldsVisible(bool visible);
    void setDestFieldsVisible(bool visible);
    static int coordinateOf(const QLineEdit *field);
    static int amountOf(const QLineEdit *field);

    QString m_controller;
    bool m_capturing = false;
    bool m_captureDestination = false;
    int m_lastX = 0;
    int m_lastY = 0;
    QString m_readOutTemplate;

    QWidget *m_clickModeRow = nullptr;
    QButtonGroup *m_clickMode = nullptr;
    QLabel *m_knobClickCaption = nullptr;
    QWidget *m_eventRow = nullptr;
    CustomSelectButton *m_eventPicker = nullptr;
    QWidget *m_buttonRow = nullptr;
    CustomSelectButton *m_buttonPicker = nullptr;
    QWidget *m_xRow = nullptr;
    QWidget *m_yRow = nullptr;
    QList<QWidget *> m_startWidgets;
    QList<QWidget *> m_destWidgets;
    QLineEdit *m_x = nullptr;
    QLineEdit *m_y = nullptr;
    QLineEdit *m_xDest = nullptr;
    QLineEdit *m_yDest = nullptr;
    QWidget *m_wheelRow = nullptr;
    QLineEdit *m_wheel = nullptr;
    QLabel *m_knobRotationCaption = nullptr;
    QWidget *m_knobEventRow = nullptr;
    CustomSelectButton *m_knobEventPicker = nullptr;
    QWidget *m_knobButtonRow = nullptr;
    CustomSelectButton *m_knobButtonPicker = nullptr;
    QWidget *m_xGrowthRow = nullptr;
    QLineEdit *m_xGrowth = nullptr;
    QWidget *m_yGrowthRow = nullptr;
    QLineEdit *m_yGrowth = nullptr;
    QWidget *m_knobWheelRow = nullptr;
    QLineEdit *m_knobWheel = nullptr;
    QCheckBox *m_modifierBox = nullptr;
    QWidget *m_modifierRow = nullptr;
    KXComboBoxWidget *m_modifierCombo = nullptr;
    QPushButton *m_capture = nullptr;
    QLabel *m_readOut = nullptr;
    QList<QLabel *> m_captions;
};
