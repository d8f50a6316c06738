#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class AudioOutputDeviceSelectButton;
class AudioPlayTypeSelectButton;
class KXActionCanvasLabel;
class KXBaseSelectButton;
class KXDropTextEdit;
class KXLightKnoLabel;
class MouseEventPluginWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QTextEdit;
class QWidget;

// The controls of the open, application list, close, text, password, mouse, sound,
// website, card and knob light panes. The panel owns them (they are children of its pane
// places); tests reach them through KXPropertyInspectorWidget::actionPanes().
struct ActionPaneWidgets
{
    // Open, application list and close panes
    KXDropTextEdit *openPath = nullptr;
    // Under the path: says that the entered path names nothing on this computer.
    QLabel *openPathMissing = nullptr;
    QLineEdit *openArguments = nullptr;
    QPushButton *openFolderButton = nullptr;
    QPushButton *openFileButton = nullptr;
    QComboBox *appBox = nullptr;
    QPushButton *reloadAppsButton = nullptr;
    KXDropTextEdit *closePath = nullptr;
    QPushButton *closeFileButton = nullptr;
    QCheckBox *forceOutBox = nullptr;

    // Text and password panes
    QTextEdit *textEdit = nullptr;
    QLabel *textCounter = nullptr;
    QCheckBox *textEnterBox = nullptr;
    QCheckBox *textCopyBox = nullptr;
    QFrame *passwordFrame = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLabel *passwordEye = nullptr;
    QCheckBox *passwordEnterBox = nullptr;
    QCheckBox *passwordCopyBox = nullptr;
    QLabel *passwordTip = nullptr;

    // Mouse pane
    QScrollArea *mouseScrollArea = nullptr;
    MouseEventPluginWidget *mouseEditor = nullptr;

    // Sound pane
    KXDropTextEdit *soundPath = nullptr;
    QPushButton *soundFileButton = nullptr;
    AudioPlayTypeSelectButton *playType = nullptr;
    KXBaseSelectButton *fadeType = nullptr;
    KXBaseSelectButton *fadeDuration = nullptr;
    QSlider *volume = nullptr;
    AudioOutputDeviceSelectButton *output = nullptr;

    // Website pane
    QLineEdit *webUrl = nullptr;
    QComboBox *browserBox = nullptr;
    QCheckBox *getRequestBox = nullptr;

    // Knob light pane
    QWidget *knobLightPane = nullptr;
    QPushButton *lightColorButton = nullptr;
    QPushButton *lightUseAllButton = nullptr;
    QComboBox *lightResetTarget = nullptr;
    QPushButton *lightResetButton = nullptr;

    // Card pane
    QWidget *cardPane = nullptr;
    QWidget *cardWidthRow = nullptr;
    QSlider *cardWidth = nullptr;
    QSlider *cardTransparency = nullptr;
    QPushButton *cardColorButton = nullptr;
    QPushButton *cardFileButton = nullptr;
    QPushButton *cardScreenshotButton = nullptr;
    QComboBox *cardBorderStyle = nullptr;
    QPushButton *cardBorderColorButton = nullptr;
    QSlider *cardBorderWidth = nullptr;
};

// What the panes ask of the desktop, replaceable by tests: the modal dialogs.
struct ActionPaneDialogs
{
    // An existing folder (empty when cancelled).
    std::function<QString(const QString &caption, const QString &folder)> chooseFolder;
    // One existing file through the given name filters (empty when cancelled).
    std::function<QString(const QString &caption, const QString &folder, const QStringList &filters)> chooseFile;
    // A colour; an invalid colour when cancelled.
    std::function<QColor(const QColor &initial, const QString &title)> chooseColor;
    // Places a picture (from a file when none is given) on a card of the target size and
    // hands the result over, later or never; done may outlive the key it was asked for.
    std::function<void(const QImage &picture, const QSize &target, std::function<void(const QImage &)> done)> placeCardImage;
    // The screenshot tool the card pane runs (empty: "trevix-screenshot" beside the program).
    QString screenshotTool;
    // Tells the card's plug-in its settings after a change of the card.
    std::function<void(KXActionCanvasLabel *key)> notifySettings;
    // Tells the user why an entered value was refused (a warning box).
    std::function<void(const QString &text)> tellRefused;
};
