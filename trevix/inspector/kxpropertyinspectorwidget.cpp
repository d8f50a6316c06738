// The panel itself: construction in order, style variants, tips, header, state radios,
// the missing plug-in pane, keyboard and mouse handling.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/deviceviewservices.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "sceneeditor/scenemissingpluginsdialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The panel that instance() returns: null before one is built and after it is gone. If a second
// panel is built, the newer one takes its place.
KXPropertyInspectorWidget *g_panel = nullptr;

// The colours that differ between the looks of the panel; everything else in the sheet is common
// to them.
struct StyleVariant
{
    // Also serves as the variant's identity: applyStyleVariant finds a variant by this path, and
    // styleSheetOf recognises the default one by it. The paths must therefore stay distinct.
    QString resource;
    QString text;
    QString background;
    QString separator;
};

const StyleVariant kDefaultStyle{QStringLiteral(":/qss/PropertyInspectorWidget.qss"), QStringLiteral("rgb(230, 230, 230)"),
                                 QStringLiteral("#2D2D2D"), QStringLiteral("rgb(71, 71, 71)")};
const StyleVariant kGravosStyle{QStringLiteral(":/qss/PropertyInspectorWidget_GRAVOS_DECK.qss"),
                                QStringLiteral("rgb(230, 230, 230)"), QStringLiteral("#2C2D31"), QStringLiteral("rgb(71, 71, 71)")};
const StyleVariant kOndavisStyle{QStringLiteral(":/qss/PropertyInspectorWidget_Ondavis.qss"),
                                 QStringLiteral("rgb(255, 255, 255)"), QStringLiteral("#000000"), QStringLiteral("#883792")};
const StyleVariant kVarnokStyle{QStringLiteral(":/qss/PropertyInspectorWidget_VarnokPro.qss"),
                                QStringLiteral("rgb(230, 230, 230)"), QStringLiteral("#1E1E20"), QStringLiteral("rgb(71, 71, 71)")};

// The one template of the four variants. A resource of the variant's name, when the build
// carries one, is used as it stands.
QString styleSheetOf(const StyleVariant &variant)
{
    QFile file(variant.resource);
    // The text of a resource is not run through arg(), so it must hold finished colours and no %1
    // to %3.
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    const QString T = variant.text, B = variant.background, S = variant.separator;
    // Here %1 is the text colour, %2 the background and %3 the separator line. The rules address
    // widgets by object name, so renaming for example "deleteActionButton" in the code silently
    // drops its style.
    QString sheet = QStringLiteral(
                        "QWidget{color:%1;background:%2;}"
                        "QCheckBox{color:%1;}"
                        "QFrame#passwordframe{border:1px solid rgb(122, 122, 122);}"
                        "QLabel{color:%1;background:%2;border:none;}"
                        "QLabel#lineLabel{background:%3;border:none;}"
                        "QLineEdit,QTextEdit{color:%1;border:1px solid rgb(122, 122, 122);}"
                        "QPushButton:focus{outline:none;}"
                        "QPushButton#deleteActionButton,QPushButton#titleStyleButton,QPushButton#hotkeySelectButton"
                        "{background:%2;border:none;}"
                        "QPushButton#dirButton{background:rgb(150, 150, 150);border-radius:8px;}"
                        "QPushButton#dirButton:hover{background:rgb(210, 210, 210);}"
                        "QPushButton#accessibilityButtonHotkey,QPushButton#keyboardButton,"
                        "QPushButton#vMixPluginsInstallButton{background:rgb(61, 61, 61);"
                        "border:1px solid rgb(122, 122, 122);color:%1;}"
                        "QPushButton#accessibilityButtonHotkey:hover,QPushButton#keyboardButton:hover,"
                        "QPushButton#vMixPluginsInstallButton:hover{background:rgb(71, 71, 71);}"
                        "QPushButton#openFolderSelectButton{border:none;border-image:url(:/images/selectFolder_icon_969696.png);}"
                        "QPushButton#openFolderSelectButton:hover{border-image:url(:/images/selectFolder_icon.png);}"
                        "QPushButton#openFileSelectButton{border:none;border-image:url(:/images/selectFile_icon_969696.png);}"
                        "QPushButton#openFileSelectButton:hover{border-image:url(:/images/selectFile_icon.png);}"
                        "QPushButton#audioFileSelectButton{border:none;border-image:url(:/images/select_icon_969696.png);}"
                        "QPushButton#audioFileSelectButton:hover{border-image:url(:/images/select_icon.png);}")
                        .arg(T, B, S);
    // Only the default look gets scroll bar rules. Their rgb(45, 45, 45) is the same colour as its
    // background #2D2D2D, so the track blends in with the text field.
    if (variant.resource == kDefaultStyle.resource) {
        sheet += QStringLiteral(
            "QTextEdit QScrollBar:vertical{width:10px;background:rgb(45, 45, 45);margin:0;}"
            "QTextEdit QScrollBar:horizontal{height:10px;background:rgb(45, 45, 45);margin:0;}"
            "QTextEdit QScrollBar::handle{background:rgb(80, 80, 80);border-radius:3px;min-height:15px;min-width:15px;}"
            "QTextEdit QScrollBar::add-line,QTextEdit QScrollBar::sub-line{width:0;height:0;}"
            "QTextEdit QScrollBar::add-page,QTextEdit QScrollBar::sub-page{background:rgb(45, 45, 45);}");
    }
    return sheet;
}

// The look that depends on the edition alone. The fourth variant is not returned here because it
// follows the connected device; updateDeviceStyle picks it.
const StyleVariant &editionVariant()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("GRAVOS_DECK"))
        return kGravosStyle;
    if (edition == QLatin1String("Ondavis"))
        return kOndavisStyle;
    return kDefaultStyle;
}

// Picks the animation by edition first and by interface language second. An empty result means
// that the edition has none, and the board label then stays without a movie.
QString boardAnimation()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString language = Utilities::getLanguageString(edition);
    if (edition == QLatin1String("Quenby") || edition == QLatin1String("QARNDovrin") || edition == QLatin1String("VENTIK-ONE"))
        return language == QLatin1String("zh_CN") ? QStringLiteral(":/images/LorvaBoard_cn.gif")
                                                  : QStringLiteral(":/images/LorvaBoard_en.gif");
    // This edition has a Korean animation but no Chinese one, so every other language falls back
    // to English.
    if (edition == QLatin1String("Bexlin"))
        return language == QLatin1String("ko") ? QStringLiteral(":/images/LorvaBoard_ko.gif")
                                               : QStringLiteral(":/images/LorvaBoard_en.gif");
    if (edition == QLatin1String("PELTRIN_TM_GRID"))
        return QStringLiteral(":/images/LorvaBoard_en.gif");
    return QString();
}

// Fixes only the height; the width follows from the icon and the style. The caller places the
// button in a layout and connects it.
QPushButton *headerButton(QWidget *parent, const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setFixedHeight(24);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    return button;
}

// Starts a label's movie when the label is shown and stops it when it is hidden (also
// through a hidden ancestor).
class MoviePlaysWhileShown : public QObject
{
public:
    // The filter is a child of the movie, and the movie is a child of the label it is installed
    // on. All go together, so the plain pointer needs no guard.
    explicit MoviePlaysWhileShown(QMovie *movie) : QObject(movie), m_movie(movie) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_movie->start();
        else if (event->type() == QEvent::Hide)
            m_movie->stop();
        // Show and hide are only observed; the base returns false, so the label still handles them
        // itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QMovie *m_movie;
};

} // namespace

// May return null, so callers have to check it when a panel may not exist.
KXPropertyInspectorWidget *KXPropertyInspectorWidget::instance() { return g_panel; }

KXPropertyInspectorWidget::KXPropertyInspectorWidget(QWidget *parent)
    : QWidget(parent), d(std::make_unique<KXPropertyInspectorWidgetPrivate>())
{
    // Set before anything else is built, so code that runs during construction can already reach
    // the panel through instance().
    g_panel = this;
    setObjectName(QStringLiteral("KXPropertyInspectorWidget"));
    // Done before the panel has children, so setting the sheet does not have to restyle any.
    applyStyleVariant(editionVariant().resource);

    // The hook's key and mouse signals reach the hotkey and mouse panes, which connect
    // them (automatic connections: they come from the hook's own thread).

    d->m_boardLabel = new QLabel(this);
    d->m_boardLabel->setAlignment(Qt::AlignCenter);
    const QString gif = boardAnimation();
    // Without an animation the label still exists, because the layout and shownPane use it in
    // every edition.
    if (!gif.isEmpty()) {
        auto *movie = new QMovie(gif, QByteArray(), d->m_boardLabel);
        d->m_boardLabel->setMovie(movie);
        // The animation plays only while it can be seen: a hidden board costs no frames.
        d->m_boardLabel->installEventFilter(new MoviePlaysWhileShown(movie));
    }
    d->m_boardLabel->hide();

    // The tips must exist before layoutPanel, which adds them to the panel's row. The body is
    // later inserted relative to the last of them.
    createTips();
    layoutPanel();
    // The body (header, title row, pane column, the carousel's fields) is built when first
    // needed (ensureBody), the action panes in it on first use (ensureBuilt).
    createActionPanes();
    createStreamingPanes();
    showSelectActionTipsWidget();

    // Keyboard scenes hide the panel while shown; Lorva boards show the board animation.
    const QPointer<KXPropertyInspectorWidget> panel(this);
    // The services object is a singleton that can outlive the panel, and it keeps these callbacks.
    // They therefore hold a QPointer and do nothing once the panel is deleted. A second panel
    // would replace them with its own.
    DeviceViewServices &services = DeviceViewServices::instance();
    services.setPropertyInspectorVisible = [panel](bool visible) {
        if (panel)
            panel->setVisible(visible);
    };
    // Leaving board mode always goes back to the "select an action" tips, not to the key that was
    // shown before.
    services.setInspectorBoardMode = [panel](bool board) {
        if (!panel)
            return;
        if (board)
            panel->hideAllForBoardLabel();
        else
            panel->showSelectActionTipsWidget();
    };
}

// The private data is a member and is destroyed right after this body, while the QWidget base
// would delete the children only later. Deleting them here keeps the data alive for as long as
// they may use it. The web view is released first, before the widgets around it go.
KXPropertyInspectorWidget::~KXPropertyInspectorWidget()
{
    releasePropertyInspectorWebView();
    // A newer panel may have taken the pointer over; it must not be cleared by the older one.
    if (g_panel == this)
        g_panel = nullptr;
    // The panes go in the order Qt would delete them, but while the panel's state is still
    // there: a pane that signals the panel as it goes finds it whole.
    delete layout();
    // The list is read anew in each round, because deleting one child removes it from the list and
    // may take others with it. An iterator over the list would be left dangling.
    while (!children().isEmpty())
        delete children().constFirst();
}

// Finds the variant by its resource path and sets its sheet. A path that matches none of the four
// leaves the current look unchanged.
void KXPropertyInspectorWidget::applyStyleVariant(const QString &resource)
{
    for (const StyleVariant *variant : {&kDefaultStyle, &kGravosStyle, &kOndavisStyle, &kVarnokStyle}) {
        if (variant->resource == resource) {
            // Setting a sheet again re-polishes every child of the panel, unchanged or not.
            const QString sheet = styleSheetOf(*variant);
            // The comparison matters because updateDeviceStyle can ask for the same look again,
            // for example when changing between two devices of the same kind.
            if (styleSheet() != sheet)
                setStyleSheet(sheet);
            return;
        }
    }
}

// A device of this origin overrides the edition's look. Any other device brings the edition's look
// back, so the override does not stick after a change of device.
void KXPropertyInspectorWidget::updateDeviceStyle(const QString &modelKey)
{
    if (DeviceDatasheet::getOriginType(modelKey) == DeviceOriginType::OriginVarnok)
        applyStyleVariant(kVarnokStyle.resource);
    else
        applyStyleVariant(editionVariant().resource);
}

// Builds the header and panes on first use and costs one test afterwards. Methods that touch body
// widgets call it first, since those pointers are not set before. It is const so that const
// queries such as visiblePanes can call it, hence the cast.
void KXPropertyInspectorWidget::ensureBody() const
{
    if (!d->m_body)
        const_cast<KXPropertyInspectorWidget *>(this)->createBody();
}

// Order matters: m_body is set first, so a nested ensureBody returns at once instead of building
// twice. layoutBody then needs the widgets of both the header and the pane column.
void KXPropertyInspectorWidget::createBody()
{
    // Hidden until a key is shown, as the tips are shown instead.
    d->m_body = new QWidget(this);
    d->m_body->hide();
    d->m_content = new QWidget(d->m_body);
    // The content keeps this width however wide the panel is; layoutBody centres it with a stretch
    // on each side.
    d->m_content->setFixedWidth(520);
    createHeader();
    createPaneColumn();
    layoutBody();
    createCarouselFields();
    createStepTimeDebounce();
}

// The three tips are children of the panel and not of the body, so they can be shown before any
// body exists.
void KXPropertyInspectorWidget::createTips()
{
    d->m_greyTips = new QLabel(LanguageUtilities::text("GreyActionTips", "Double-click to edit this action, or drop another action here to replace it."), this);
    d->m_selectTips = new QLabel(LanguageUtilities::text("SelectActionTips", "选择要配置其操作的按键。"), this);
    d->m_addTips = new QLabel(LanguageUtilities::text("AddActionTips", "从右侧拖一个操作，将其放入上方的空按键上。"), this);
    for (QLabel *tips : {d->m_greyTips, d->m_selectTips, d->m_addTips}) {
        tips->setAlignment(Qt::AlignCenter);
        // All start hidden, so the row is empty until one of the show methods picks what to
        // display.
        tips->hide();
    }
}

// Creates the header row, icon column and state radios and connects them. Nothing is placed here:
// layoutBody puts the widgets into layouts, so they must all exist when it runs.
void KXPropertyInspectorWidget::createHeader()
{
    d->m_categoryLabel = new QLabel(d->m_content);
    d->m_categoryLabel->setFixedHeight(24);
    d->m_actionNameLabel = new QLabel(d->m_content);
    d->m_actionNameLabel->setFixedHeight(24);
    d->m_tutorialButton = headerButton(d->m_content, QStringLiteral(":/images/question_icon3.png"),
                                    LanguageUtilities::text("FunctionTutorial", "Function Tutorial"));
    d->m_tutorialButton->setObjectName(QStringLiteral("TutorialButton"));
    // Stays hidden until setTutoralUrl finds an address that may be opened.
    d->m_tutorialButton->hide();
    d->m_cardSettingsButton = headerButton(d->m_content, QStringLiteral(":/images/setting.png"),
                                        LanguageUtilities::text("TapbarSettingsMenu", QStringLiteral("Tapbar Settings")));
    // Only a shown key of a card-strip keyboard has card settings.
    d->m_cardSettingsButton->hide();
    d->m_deleteButton = headerButton(d->m_content, QStringLiteral(":/images/delete.png"), LanguageUtilities::text("DeleteActionToolTips", "删除当前操作"));
    d->m_deleteButton->setObjectName(QStringLiteral("deleteActionButton"));
    d->m_lineLabel = new QLabel(d->m_content);
    d->m_lineLabel->setObjectName(QStringLiteral("lineLabel"));
    // A label one pixel high serves as the separator line; its colour comes from the "lineLabel"
    // rule of the style sheet. At 500 pixels it fits into the 520 pixel content.
    d->m_lineLabel->setFixedSize(500, 1);
    d->m_lineLabel->setFocusPolicy(Qt::NoFocus);

    d->m_iconLabel = new KXActionPropertyInspectorLabel(d->m_content);
    d->m_iconLabel->setFixedSize(76, 76);
    // Reads the parent at the moment the body is built; moving the panel to another parent later
    // does not update it.
    d->m_iconLabel->setTrevixWidget(parentWidget());
    d->m_iconLabel->setToolTip(LanguageUtilities::text("ChangeActionIconToolTips", "鼠标右键点击可以更换图标"));
    d->m_knobGroupTip = new QLabel(d->m_content);
    d->m_knobGroupTip->setWordWrap(true);
    d->m_knobGroupTip->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    QFont font = d->m_knobGroupTip->font();
    font.setPointSize(10);
    d->m_knobGroupTip->setFont(font);
    // The icon's width was fixed at 76 above, so the tip wraps within the icon column instead of
    // widening it. This line therefore has to come after the icon's size is set.
    d->m_knobGroupTip->setFixedWidth(d->m_iconLabel->width());
    d->m_knobGroupTip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    d->m_knobGroupTip->hide();
    // The radios share a parent of their own. Radio buttons exclude each other among siblings, so
    // these two form one group and do not affect other radios of the panel.
    d->m_stateRadios = new QWidget(d->m_content);
    d->m_stateRadios->setMaximumWidth(76);
    d->m_stateRadio0 = new QRadioButton(d->m_stateRadios);
    d->m_stateRadio1 = new QRadioButton(d->m_stateRadios);
    d->m_stateRadio0->resize(25, 25);
    d->m_stateRadio1->resize(25, 25);
    auto *radios = new QHBoxLayout(d->m_stateRadios);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->addSpacing(5);
    radios->addStretch();
    radios->addWidget(d->m_stateRadio0);
    radios->addStretch();
    radios->addWidget(d->m_stateRadio1);
    radios->addStretch();
    d->m_stateRadios->hide();

    // Hides itself before opening the card settings of the shown key, so the button cannot be
    // clicked again while they are open.
    connect(d->m_cardSettingsButton, &QPushButton::clicked, this, [this] {
        d->m_cardSettingsButton->hide();
        showTouchbarSettingWidget(shownActionCanvasLabel());
    });
    connect(d->m_tutorialButton, &QPushButton::clicked, this, [this] {
        // setTutoralUrl has already limited the address to http and https, or cleared it. This
        // test covers the cleared case.
        if (!d->m_tutorialUrl.isEmpty())
            Utilities::openWebUrl(d->m_tutorialUrl);
    });
    connect(d->m_deleteButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::deleteCurrentAction);
    // Follows a state change made elsewhere. setChecked does not emit clicked, so
    // onStateRadioClicked does not run and the change is not sent back. States other than 0 and 1
    // are ignored.
    connect(d->m_iconLabel, &KXActionPropertyInspectorLabel::sigHotkeySwitchRadio, this, [this](int state) {
        if (state == 0)
            d->m_stateRadio0->setChecked(true);
        else if (state == 1)
            d->m_stateRadio1->setChecked(true);
    });
    // The icon's signals are passed on as the panel's own, so outside code connects to the panel
    // and need not know about an icon that is built late.
    connect(d->m_iconLabel, &KXActionPropertyInspectorLabel::sigShowTrevixIconLibrary, this,
            &KXPropertyInspectorWidget::sigShowTrevixIconLibrary);
    connect(d->m_iconLabel, &KXActionPropertyInspectorLabel::sigScreenshotCompleted, this,
            &KXPropertyInspectorWidget::sigScreenshotCompleted);
    // Connected to clicked and not to toggled, so only the user's click counts; toggled would also
    // fire for the other radio and for setChecked.
    connect(d->m_stateRadio0, &QRadioButton::clicked, this, [this] { onStateRadioClicked(0); });
    connect(d->m_stateRadio1, &QRadioButton::clicked, this, [this] { onStateRadioClicked(1); });
}

// Builds the message and button shown for an action whose plug-in is absent. It has no Pane value,
// so it is not entered in m_panes and visiblePanes never reports it.
void KXPropertyInspectorWidget::createMissingPluginPane()
{
    d->m_missingPluginWidget = new QWidget(d->m_content);
    d->m_missingPluginWidget->setObjectName(QStringLiteral("missingPluginWidget"));
    d->m_missingPluginWidget->setMinimumHeight(145);
    d->m_missingPluginMessage = new QLabel(LanguageUtilities::text("ActionMissingPlugin", "此动作缺少插件"), d->m_missingPluginWidget);
    d->m_missingPluginMessage->setAlignment(Qt::AlignCenter);
    d->m_viewNowButton = new QPushButton(LanguageUtilities::text("ViewNow", "马上查看"), d->m_missingPluginWidget);
    d->m_viewNowButton->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(d->m_missingPluginWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(d->m_missingPluginMessage);
    layout->addWidget(d->m_viewNowButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    // The sheet is set on this widget, so its plain QLabel and QPushButton rules reach only the
    // message and the button, and they win over the panel's sheet there.
    d->m_missingPluginWidget->setStyleSheet(QStringLiteral(
        "QWidget#missingPluginWidget{background:transparent;}QLabel{background:transparent;color:#b8b8b8;}"
        "QPushButton{min-width:74px;min-height:24px;padding:0 10px;background:#353535;color:#f2f2f2;border:1px solid "
        "#8a8a8a;}QPushButton:hover{background:#1689f5;border-color:#55aaff;}"));
    d->m_missingPluginWidget->hide();
    connect(d->m_viewNowButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onViewNow);
}

// Makes an empty, hidden place and registers it three times: in the map to find it by pane, in the
// list of column widgets, and in the column layout. The order of calls is the order on screen. Use
// it once per pane: a second call would replace the map entry and leave the first place in the
// column.
QWidget *KXPropertyInspectorWidget::createPanePlace(InspectorDispatch::Pane pane, const QString &objectName)
{
    auto *place = new QWidget(d->m_content);
    place->setObjectName(objectName);
    place->hide();
    d->m_panes.insert(pane, place);
    d->m_columnWidgets << place;
    d->m_paneColumn->addWidget(place);
    return place;
}

// Fills the column beside the icon from top to bottom. The layout has no parent yet; layoutBody
// adopts it, and the widgets already belong to the content.
void KXPropertyInspectorWidget::createPaneColumn()
{
    using InspectorDispatch::Pane;
    d->m_paneColumn = new QVBoxLayout;
    d->m_paneColumn->setContentsMargins(0, 5, 0, 5);
    d->m_paneColumn->setAlignment(Qt::AlignTop);

    // Must come first, since the next line adds the row it creates.
    createTitleRow();
    d->m_paneColumn->addWidget(d->m_titleRow);
    QWidget *card = new QWidget(d->m_content); // the touch-bar card pane's place
    card->setObjectName(QStringLiteral("touchbarCardPane"));
    card->hide();
    // Handed to the action panes, which build the card controls inside it. Like the knob light
    // place further down, it is not in m_panes, because no Pane value stands for it: it can show
    // beside the action's own pane.
    d->m_actionPanes.cardPane = card;
    d->m_columnWidgets << card;
    d->m_paneColumn->addWidget(card);
    d->m_paneColumn->addSpacing(5);
    createMissingPluginPane();
    d->m_columnWidgets << d->m_missingPluginWidget;
    d->m_paneColumn->addWidget(d->m_missingPluginWidget);
    // Loop rows, summary row and trigger hint of the multi-action pane.
    createPanePlace(Pane::MultiAction, QStringLiteral("multiActionPane"));
    createPanePlace(Pane::Folder, QStringLiteral("folderPane"));
    createPanePlace(Pane::Scene, QStringLiteral("scenePane"));
    createPanePlace(Pane::Page, QStringLiteral("pagePane"));
    // One label for the tip panes, such as the return-folder and page tips, which differ only in
    // their text. It is listed as a column widget but not in m_panes.
    d->m_actionTipLabel = new QLabel(d->m_content);
    d->m_actionTipLabel->setFixedHeight(64);
    d->m_actionTipLabel->setContentsMargins(40, 0, 0, 0);
    d->m_actionTipLabel->setWordWrap(true);
    d->m_actionTipLabel->hide();
    d->m_columnWidgets << d->m_actionTipLabel;
    d->m_paneColumn->addWidget(d->m_actionTipLabel);
    createPanePlace(Pane::Brightness, QStringLiteral("brightnessPane"));
    createPanePlace(Pane::Microphone, QStringLiteral("microphonePane"));
    createPanePlace(Pane::Website, QStringLiteral("websitePane"));
    createPanePlace(Pane::Hotkey, QStringLiteral("hotkeyPane"));
    createPanePlace(Pane::HotkeySwitch, QStringLiteral("hotkeySwitchPane"));
    createPanePlace(Pane::Open, QStringLiteral("openPane"));
    createPanePlace(Pane::AppList, QStringLiteral("appListPane"));
    createPanePlace(Pane::Close, QStringLiteral("closePane"));
    createPanePlace(Pane::Text, QStringLiteral("textPane"));
    createPanePlace(Pane::Password, QStringLiteral("passwordPane"));
    // Kept in a pointer of its own as well, beside the map entry that createPanePlace makes.
    d->m_mouseScrollArea = createPanePlace(Pane::Mouse, QStringLiteral("mouseScrollArea"));
    createPanePlace(Pane::Sound, QStringLiteral("soundPane"));
    createPanePlace(Pane::TouchbarShortcut, QStringLiteral("touchbarShortcutPane"));
    createPanePlace(Pane::DelayStep, QStringLiteral("delayStepPane"));
    createPanePlace(Pane::Network, QStringLiteral("networkPane"));
    createPanePlace(Pane::ActionRing, QStringLiteral("actionRingPane"));

    // Holds the plug-in's web page. Unlike the other places it has a layout of its own from the
    // start, without margins, so the page fills it to the edges.
    d->m_pageContainer = new QWidget(d->m_content);
    auto *pageLayout = new QVBoxLayout(d->m_pageContainer);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    d->m_pageContainer->setAutoFillBackground(true);
    QPalette palette = d->m_pageContainer->palette();
    palette.setColor(QPalette::Window, QColor::fromString(WebEngineStartup::cefBackgroundColor()));
    d->m_pageContainer->setPalette(palette);
    d->m_pageContainer->hide();
    d->m_panes.insert(Pane::PluginPage, d->m_pageContainer);
    d->m_columnWidgets << d->m_pageContainer;
    // The stretch factor gives the page all spare height of the column. While it is hidden, the
    // stretch at the end takes that space and keeps the other panes at the top.
    d->m_paneColumn->addWidget(d->m_pageContainer, 1);
    QWidget *light = new QWidget(d->m_content); // the knob light pane's place
    light->setObjectName(QStringLiteral("knobLightPane"));
    light->hide();
    d->m_actionPanes.knobLightPane = light;
    d->m_columnWidgets << light;
    d->m_paneColumn->addWidget(light);
    d->m_paneColumn->addStretch();
}

// The panel's own row. Hidden widgets take no space in a layout, so the one that is shown fills
// the panel. The body is not here yet; layoutBody adds it.
void KXPropertyInspectorWidget::layoutPanel()
{
    auto *panel = new QHBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(d->m_boardLabel);
    panel->addWidget(d->m_greyTips);
    panel->addWidget(d->m_selectTips);
    panel->addWidget(d->m_addTips);
}

// Arranges what createHeader and createPaneColumn made: header on top, line below it, then the
// icon column beside the pane column. Must run after both.
void KXPropertyInspectorWidget::layoutBody()
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 8);
    header->setSpacing(0);
    header->addWidget(d->m_categoryLabel);
    // The name takes all spare width, which pushes the buttons to the right edge.
    header->addWidget(d->m_actionNameLabel, 1);
    header->addWidget(d->m_tutorialButton);
    header->addSpacing(8);
    header->addWidget(d->m_cardSettingsButton);
    header->addSpacing(30);
    header->addWidget(d->m_deleteButton);

    auto *icon = new QVBoxLayout;
    icon->setContentsMargins(0, 0, 0, 0);
    icon->addSpacing(5);
    icon->addWidget(d->m_iconLabel);
    icon->addWidget(d->m_knobGroupTip);
    icon->addWidget(d->m_stateRadios);
    icon->addStretch();

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(icon);
    // The content layout takes the pane column over here, and the column gets the width that the
    // icon column leaves.
    columns->addLayout(d->m_paneColumn, 1);

    auto *content = new QVBoxLayout(d->m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(header);
    content->addWidget(d->m_lineLabel);
    content->addLayout(columns, 1);

    auto *body = new QHBoxLayout(d->m_body);
    body->setContentsMargins(0, 5, 0, 0);
    // Equal stretches on both sides centre the fixed-width content.
    body->addStretch();
    body->addWidget(d->m_content);
    body->addStretch();

    // After the tips, as when the panel made it at once.
    auto *panel = static_cast<QBoxLayout *>(layout());
    // layoutPanel created this layout as a QHBoxLayout, so the cast holds; a plain QLayout has no
    // insertWidget. The board and the three tips have indexes 0 to 3, so the body goes in at 4.
    panel->insertWidget(panel->indexOf(d->m_addTips) + 1, d->m_body);
}

// Names what the panel displays. isVisibleTo asks whether a widget would show if the panel did, so
// the answer is also right while the panel itself is hidden.
QString KXPropertyInspectorWidget::shownPane() const
{
    // The body may not be built yet, and asking must not build it.
    if (d->m_body && d->m_body->isVisibleTo(this))
        return QStringLiteral("actionProperties");
    if (d->m_addTips->isVisibleTo(this))
        return QStringLiteral("addActionTips");
    if (d->m_greyTips->isVisibleTo(this))
        return QStringLiteral("greyActionTips");
    if (d->m_boardLabel->isVisibleTo(this))
        return QStringLiteral("boardAnimation");
    // Also the answer when nothing in the row is shown.
    return QStringLiteral("selectActionTips");
}

// Lists the panes that are switched on inside the content. Visibility is taken relative to the
// content, so a pane is reported even while the body is hidden behind a tip. Tip panes, the card
// and the knob light never appear, as they are not in m_panes.
QList<InspectorDispatch::Pane> KXPropertyInspectorWidget::visiblePanes() const
{
    ensureBody();
    QList<InspectorDispatch::Pane> shown;
    for (auto it = d->m_panes.constBegin(); it != d->m_panes.constEnd(); ++it) {
        if (it.value()->isVisibleTo(d->m_content))
            shown << it.key();
    }
    // Sorting by enum value makes the result independent of the order in which the map is walked.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Null when no key is set or when the stored object is of another type. Callers have to check it
// each time and should not keep the result.
KXActionCanvasLabel *KXPropertyInspectorWidget::shownActionCanvasLabel() const
{
    // No body yet: no key was shown.
    return d->m_iconLabel ? qobject_cast<KXActionCanvasLabel *>(d->m_iconLabel->getActionCanvasLabel()) : nullptr;
}

// Only asks: the key emits its own signal, and whoever is connected to it removes the action.
// Without a shown key nothing happens.
void KXPropertyInspectorWidget::deleteCurrentAction()
{
    ensureBody();
    if (KXActionCanvasLabel *key = shownActionCanvasLabel())
        emit key->sigDeleteThisAction();
}

void KXPropertyInspectorWidget::onViewNow()
{
    // No missing action is recorded, so there is nothing to look up.
    if (d->m_missingPluginActionId.isEmpty())
        return;
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // Without a shown key the model stays empty and the dialog is still opened.
    const QString modelKey = key ? key->getCurrentDeviceUUID() : QString();
    // The store's dialog for that one action: sign-in when needed, then the plug-in to install.
    SceneMissingPluginsDialog::showPluginForActionUuid(d->m_missingPluginActionId, modelKey, this);
}

// Decides from the action's plug-in data whether the tutorial button shows, and stores the address
// for its click handler. A null key changes nothing, so the button keeps its previous state.
void KXPropertyInspectorWidget::setTutoralUrl(KXActionCanvasLabel *key)
{
    ensureBody();
    if (!key)
        return;
    const QJsonObject entry = KXPluginManager::instance()->findActionDataFromPluginByUUID(key->getActionUUID());
    // Only a JSON true counts: a missing entry or the text "true" reads as false and hides the
    // button.
    if (entry.value(QStringLiteral("SupportTutorial")).toBool()) {
        d->m_tutorialUrl = entry.value(QStringLiteral("Tutorial")).toString();
        // A manifest's address opens in the user's browser: only web addresses, never
        // "file:" or "javascript:".
        const QUrl url(d->m_tutorialUrl);
        const QString scheme = url.scheme().toLower();
        // An address without a scheme is refused too, since its scheme is empty. Clearing it makes
        // the setVisible below hide the button.
        if (!d->m_tutorialUrl.isEmpty() && (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))) {
            // Cut to 200 characters, because the text comes from the manifest and may be of any
            // length.
            qWarning().noquote() << "Tutorial address refused (only http and https):" << d->m_tutorialUrl.left(200);
            d->m_tutorialUrl.clear();
        }
        d->m_tutorialButton->setVisible(!d->m_tutorialUrl.isEmpty());
    } else {
        d->m_tutorialButton->hide();
    }
}

// Delete or Backspace removes the selected step of a multi-action, but only while the editor is
// open, a step is selected (index 0 or more), the key is in its clicked state and no modifier is
// held. The return-folder key is excluded.
void KXPropertyInspectorWidget::keyPressEvent(QKeyEvent *event)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_editorOpen && d->m_selectedSubAction >= 0 && key
        && key->getActionUUID() != QLatin1String("com.quenby.trevix.profile.backtoparent") && key->isOnClickStyles()
        && event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace))
        emit sigDeleteMultiActionItemData();
    // Called in every case, also after the signal. The base ignores the key, so it travels on to
    // the parent widget.
    QWidget::keyPressEvent(event);
}

// A click on a free part of the panel ends the icon's clicked state and moves the focus from an
// input field to the panel. Key presses then reach keyPressEvent instead of the field.
void KXPropertyInspectorWidget::mousePressEvent(QMouseEvent *event)
{
    ensureBody();
    d->m_iconLabel->changeToReleaseStyles();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

// Works only for widgets on which the panel is installed as event filter. The edit is checked as
// well, because the password controls are null until their pane is built.
bool KXPropertyInspectorWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The password shows in clear only while the pointer is over the eye.
    if (watched == d->m_actionPanes.passwordEye && d->m_actionPanes.passwordEdit) {
        if (event->type() == QEvent::Enter)
            d->m_actionPanes.passwordEdit->setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::Leave)
            d->m_actionPanes.passwordEdit->setEchoMode(QLineEdit::Password);
    }
    // The event is not consumed, so the eye label still receives its enter and leave events.
    return QWidget::eventFilter(watched, event);
}

// A direct subclass of QWidget does not draw the background of its style sheet by itself. Drawing
// PE_Widget here does it; without this the panel's own background rule would have no effect.
void KXPropertyInspectorWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
