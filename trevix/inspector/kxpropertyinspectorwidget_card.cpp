// The touch-bar card pane: the looks of one touch-strip item or Tolvane card (background
// picture, colour and transparency, width, border). It is opened for a key, not chosen by
// action type id. Filling it changes nothing: only a user's change redraws the card, tells
// its plug-in and lays the strip out again.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/panerows.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginserver/kxpluginserver.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/tolvaneconstants.h"
#include "screendevices/tolvaneshowwidget.h"
#include "screenmedia/editor/customslidert.h"
#include "screenmedia/editor/kxbackgroundstyle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QMetaEnum>
#include <QUuid>
#include <QTextEdit>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>

namespace {

// Item widths of the touch strip (device pixels) and the matching widths on the canvas.
const QList<int> kStripWidths{66, 85, 116, 142, 180, 370, 750};
// Paired with kStripWidths by index: position 3 means 142 on the strip and 71 on the canvas. The
// canvas width is half the strip width, rounded down (85 gives 42). A new width needs an entry at
// the same index in both lists and a larger slider range, which is 0 to 6 for these seven.
const QList<int> kStripLabelWidths{33, 42, 58, 71, 90, 185, 375};

// 16 MiB, or 16777216 bytes. The limit is inclusive and is checked on the file size before a
// captured picture is decoded.
constexpr qint64 kMaxCardPictureBytes = 16 * 1024 * 1024;

const QString kPictureButtonSheet =
    QStringLiteral("QPushButton {text-align: center;border: 1px solid rgb(211, 211, 211);border-radius: 2px;padding: 0px 6px;}");

// A horizontal slider from 0 to the given maximum. Arrow and page keys both move it by 1, so every
// whole value can be reached from the keyboard.
QSlider *cardSlider(QWidget *parent, int maximum, int width)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setFixedSize(width, 24);
    return slider;
}

// The box at least `minimumWidth` wide and wider where its longest entry needs it, its list
// as wide as its longest entry: nothing is cut.
void fitToLongestEntry(QComboBox *box, int minimumWidth)
{
    // Applies the style sheet's font before measuring; with the unpolished font the widths below
    // could come out too small.
    box->ensurePolished();
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = qMax(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    // Asks the style how much of a box of the minimum width is left for text; the rest is frame
    // and arrow. With a minimum of 80 and a field of 54, the frame takes 26: a longest entry of 70
    // gives 96, while one of 40 gives 66 and so stays at 80.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, minimumWidth, box->height());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    box->setFixedWidth(qMax(minimumWidth, minimumWidth - field.width() + longest));
    QAbstractItemView *list = box->view();
    list->ensurePolished();
    // The column hint covers the entries only, so the list's frame is added for both sides.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
}

// Tells the card kinds apart by the type of the widget that manages the key, not by the key's own
// data. A key without a managing widget counts as a strip item, since qobject_cast of null is
// null.
bool isTolvaneCard(KXActionCanvasLabel *key)
{
    return qobject_cast<TolvaneShowWidget *>(key->managementWidget()) != nullptr;
}

} // namespace

// Installs the two card functions among the replaceable dialogs. Both are tested before they are
// called, so leaving one unset switches that step off.
void KXPropertyInspectorWidget::createCardDialogs()
{
    // The placement dialog: the user places the picture (given, or picked or dropped in the
    // dialog) over the card at twice its size; the dialog closes when its result is taken.
    d->m_dialogs.placeCardImage = [](const QImage &given, const QSize &target, std::function<void(const QImage &)> done) {
        // The dialog is shown without blocking, so placeCardImage returns before the user has
        // placed anything and the callback may run much later. The callback is therefore copied
        // into the connection, and the dialog deletes itself when closed.
        auto *dialog = new KXBackGroundStyle();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setImageSize(target.width(), target.height());
        if (!given.isNull())
            dialog->InitImage(given);
        QObject::connect(dialog, &KXBackGroundStyle::sigGetImage, dialog,
                         [done](const QImage &placed, KXBackGroundStyle *from) {
                             done(placed);
                             from->close();
                         });
        dialog->show();
    };
    // Tells the plug-in server about the key's settings, with the event's context replaced by the
    // key's own. Without a running server instance the call does nothing.
    d->m_dialogs.notifySettings = [](KXActionCanvasLabel *key) {
        KXPluginServer *server = KXPluginServer::instance();
        if (!server)
            return;
        PluginEventContext event = key->pluginEventContext();
        event.context = key->getContext();
        server->didReceiveSettings(QString(), event);
    };
}

// Creates the rows from top to bottom and connects their signals last. It runs once, from
// ensureBuilt(), and expects cardPane to exist already. The values shown here are only initial;
// fillCardPane() sets those of a card.
void KXPropertyInspectorWidget::createCardPane()
{
    ActionPaneWidgets &w = d->m_actionPanes;
    QWidget *pane = w.cardPane;
    QVBoxLayout *column = PaneRows::column(pane);
    column->setSpacing(2);
    // Adds a captioned row to the column. With a row widget the row gets its own container, which
    // can be hidden as a whole together with its caption; without one it is a bare layout inside
    // the pane.
    auto row = [&](const char *key, const char *fallback, QWidget *rowWidget = nullptr) {
        QHBoxLayout *layout = nullptr;
        if (rowWidget) {
            layout = new QHBoxLayout(rowWidget);
            layout->setContentsMargins(0, 0, 0, 0);
            column->addWidget(rowWidget);
        } else {
            layout = PaneRows::row(column);
        }
        layout->addWidget(PaneRows::caption(rowWidget ? rowWidget : pane,
                                            LanguageUtilities::withColon(LanguageUtilities::text(key, QString::fromUtf8(fallback))),
                                            120));
        return layout;
    };

    w.cardWidthRow = new QWidget(pane);
    auto *cardWidth = new CustomSliderT(w.cardWidthRow);
    // The slider moves over positions in the width list, not over pixels. fillCardPane() sets the
    // range again for the kind of card shown.
    cardWidth->setRange(0, 6);
    cardWidth->setSingleStep(1);
    cardWidth->setPageStep(1);
    cardWidth->setShowTicks(true);
    cardWidth->setGrooveHeight(6);
    cardWidth->setHandleRadius(6);
    cardWidth->setFocusPolicy(Qt::StrongFocus);
    cardWidth->setFixedSize(300, 24);
    w.cardWidth = cardWidth;
    QHBoxLayout *widthRow = row("Width", "宽度", w.cardWidthRow);
    widthRow->addWidget(w.cardWidth);
    widthRow->addStretch();

    w.cardTransparency = cardSlider(pane, 100, 180);
    QHBoxLayout *transparency = row("transparency", "透明度");
    transparency->addWidget(w.cardTransparency);
    transparency->addStretch();

    w.cardColorButton = new QPushButton(pane);
    w.cardColorButton->setFixedSize(36, 24);
    PaneRows::paintColorButton(w.cardColorButton, d->m_cardColor, true);
    QHBoxLayout *colour = row("BackgroundColor", "背景色");
    colour->addWidget(w.cardColorButton);
    colour->addStretch();

    w.cardFileButton = new QPushButton(LanguageUtilities::text("SelectFile", "选择文件"), pane);
    w.cardFileButton->setToolTip(LanguageUtilities::text("SelectLocalFile", "选择本地文件"));
    w.cardScreenshotButton = new QPushButton(LanguageUtilities::text("ScreenCapture", "截图"), pane);
    for (QPushButton *button : {w.cardFileButton, w.cardScreenshotButton}) {
        // 100 wide, or as wide as a language's longer text needs.
        button->setStyleSheet(kPictureButtonSheet);
        button->setFixedHeight(24);
        // The sheet's padding and border count in the size hint only once the button is polished.
        button->ensurePolished();
        button->setFixedWidth(qMax(100, button->sizeHint().width()));
    }
    QHBoxLayout *picture = row("BackgroundSelect", "背景选择");
    picture->addWidget(w.cardFileButton);
    picture->addWidget(w.cardScreenshotButton);
    picture->addStretch();

    // The position of an entry is what gets stored as borderStyle, so the order is part of the
    // saved format: "dashed" is saved as 3. Inserting or moving an entry would change the look of
    // existing cards; new ones belong at the end.
    w.cardBorderStyle = new QComboBox(pane);
    for (const auto &[key, fallback] : {std::pair{"None", "无"}, std::pair{"solid", "实线"}, std::pair{"dotted", "点线"},
                                        std::pair{"dashed", "虚线"}, std::pair{"double", "双线"}, std::pair{"3d", "3D"}})
        w.cardBorderStyle->addItem(LanguageUtilities::text(key, fallback));
    // 80 wide at the least and as wide as its longest entry needs (the texts of some languages
    // are long), its list as well: nothing is cut.
    w.cardBorderStyle->setStyleSheet(PaneRows::comboBoxStyleSheet());
    w.cardBorderStyle->setFixedHeight(24);
    // Comes after the entries, style sheet and height, since the measurement uses all three.
    fitToLongestEntry(w.cardBorderStyle, 80);
    QHBoxLayout *style = row("BorderStyle", "边框风格");
    style->addWidget(w.cardBorderStyle);
    style->addStretch();

    w.cardBorderColorButton = new QPushButton(pane);
    w.cardBorderColorButton->setFixedSize(36, 24);
    PaneRows::paintColorButton(w.cardBorderColorButton, d->m_cardTextColor, true);
    QHBoxLayout *borderColour = row("BorderColor", "边框颜色");
    borderColour->addWidget(w.cardBorderColorButton);
    borderColour->addStretch();

    w.cardBorderWidth = cardSlider(pane, 20, 180);
    QHBoxLayout *borderWidth = row("BorderWidth", "边框宽度");
    borderWidth->addWidget(w.cardBorderWidth);
    borderWidth->addStretch();

    // Connected only after the controls are set up. Adding the first entry to an empty combo box
    // moves its index from -1 to 0, which with an earlier connection would have tried to write a
    // border style.
    connect(w.cardWidth, &QSlider::valueChanged, this, &KXPropertyInspectorWidget::onCardWidthChanged);
    connect(w.cardTransparency, &QSlider::valueChanged, this, [this](int value) {
        KXActionCanvasLabel *key = shownActionCanvasLabel();
        if (!key)
            return;
        // Transparency is kept through the key's own setter, not in the Settings object as the
        // border values are, so it does not pass through writeCardSetting().
        key->setbackgroundTransparency(value);
        key->updateThisPixmap();
        key->sendThisPixmap();
        emit key->sigUpdateTouchbarWidget();
    });
    connect(w.cardBorderStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { writeCardSetting(QStringLiteral("borderStyle"), index); });
    connect(w.cardBorderWidth, &QSlider::valueChanged, this,
            [this](int value) { writeCardSetting(QStringLiteral("borderWidth"), value); });
    connect(w.cardColorButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onCardColorClicked);
    connect(w.cardBorderColorButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onCardBorderColorClicked);
    connect(w.cardFileButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onCardFileClicked);
    connect(w.cardScreenshotButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::onCardScreenshotClicked);
}

// Switches the panel to the card pane for a key. The order matters at the end: the header, title
// row and card values are filled after the general display reset, and fillCardPane() comes last.
void KXPropertyInspectorWidget::showTouchbarSettingWidget(KXActionCanvasLabel *key)
{
    ensureBody();
    ensureBuilt(PaneGroup::Card);
    // Done before the null check, so a call without a key still lets go of the web view and then
    // leaves the rest of the panel as it is.
    releasePropertyInspectorWebView();
    if (!key)
        return;
    key->setPropertyInspectorContext(QString());
    d->m_cardSettingsButton->hide();
    key->setFocus(Qt::OtherFocusReason);
    d->m_iconLabel->setActionCanvasLabel(key);
    d->m_iconLabel->setPixmap(key->pixmap());
    d->m_iconLabel->show();
    setTutoralUrl(key);
    initAllActionsConfigWidgetDisplay();
    // The header keeps naming the item's action ("System monitor: CPU usage") over its settings.
    if (key->haveAction())
        fillHeader(key->getThisActionUUID(), key->getActionData().Name);
    d->m_deleteButton->hide();
    d->m_tutorialButton->hide();
    d->m_actionPanes.cardPane->show();
    // Set before fillTitleRow(), which takes the state back from the edit. isEnabled() is also
    // false while a parent widget is disabled, so the row follows the effective state and not just
    // the key's flag.
    d->m_titleEdit->setEnabled(key->userTitleEnabled());
    fillTitleRow(key->getStates(-2), d->m_titleEdit->isEnabled());
    fillCardPane(key);
}

// Every control shows the card's values with its signals blocked, so viewing a card
// neither rewrites its width nor tells its plug-in.
void KXPropertyInspectorWidget::fillCardPane(KXActionCanvasLabel *key)
{
    ActionPaneWidgets &w = d->m_actionPanes;
    // The blockers must stand before the range changes as well as the values: a slider at 5 whose
    // range shrinks to 0 to 3 moves to 3 and would report that as a user's change. They release
    // the signals when the function returns.
    const QSignalBlocker widthBlocker(w.cardWidth);
    const QSignalBlocker transparencyBlocker(w.cardTransparency);
    const QSignalBlocker styleBlocker(w.cardBorderStyle);
    const QSignalBlocker borderBlocker(w.cardBorderWidth);
    // Chooses the tables that both this function and onCardWidthChanged() read, so a slider
    // position means a different width for each kind of card. m_cardWidthIndex is the default
    // position for a card without a stored width.
    if (isTolvaneCard(key)) {
        d->m_cardWidths = TolvaneConstants::TolvaneWidth;
        d->m_cardLabelWidths = TolvaneConstants::TolvaneLabelWidth;
        d->m_cardWidthIndex = 0;
        w.cardWidth->setRange(0, 3);
        w.cardWidth->setFixedSize(180, 24);
        w.cardWidthRow->setVisible(key->getController() != QLatin1String("Card"));
    } else {
        d->m_cardWidths = kStripWidths;
        d->m_cardLabelWidths = kStripLabelWidths;
        d->m_cardWidthIndex = 3;
        w.cardWidth->setRange(0, 6);
    }
    int width = static_cast<const PluginEventKey &>(*key).getTouchbarWidth();
    // A width below 1 counts as not set. A strip item then shows position 3, which is 142; the key
    // itself is not changed.
    if (width < 1)
        width = d->m_cardWidths.value(d->m_cardWidthIndex);
    // Looks for an exact match. On the strip 116 gives position 2, while 100 is not in the list,
    // so indexOf returns -1 and the slider shows position 0. The stored width stays 100 until the
    // user moves the slider.
    w.cardWidth->setValue(std::max(0, int(d->m_cardWidths.indexOf(width))));
    w.cardTransparency->setValue(key->getbackgroundTransparency());
    d->m_cardColor = key->getbackgroundColor();
    PaneRows::paintColorButton(w.cardColorButton, d->m_cardColor, false);
    const QJsonObject settings = key->getSettings(-2);
    // A missing colour is read as white. Text that is no colour gives an invalid QColor, and then
    // the member keeps its last valid value for the button and the next dialog.
    const QColor border = QColor::fromString(settings.value(QStringLiteral("borderColor")).toString(QStringLiteral("#ffffff")));
    w.cardBorderStyle->setCurrentIndex(settings.value(QStringLiteral("borderStyle")).toInt(0));
    if (border.isValid())
        d->m_cardTextColor = border;
    PaneRows::paintColorButton(w.cardBorderColorButton, d->m_cardTextColor, false);
    w.cardBorderWidth->setValue(settings.value(QStringLiteral("borderWidth")).toInt(0));
}

// The common end of a card change: redraw first, then the plug-in if asked for and if the function
// is set, then the signal that lays the strip out again with the finished picture.
void KXPropertyInspectorWidget::afterCardChange(KXActionCanvasLabel *key, bool notify)
{
    key->updateThisPixmap();
    if (notify && d->m_dialogs.notifySettings)
        d->m_dialogs.notifySettings(key);
    emit key->sigUpdateTouchbarWidget();
}

// Shared by the border style, width and colour. The value is merged into the key's existing
// Settings, so the other entries survive, and the usual follow-up runs with the plug-in told.
void KXPropertyInspectorWidget::writeCardSetting(const QString &name, const QJsonValue &value)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    writeKeySettings(key, {{name, value}});
    afterCardChange(key, true);
}

void KXPropertyInspectorWidget::onCardWidthChanged(int position)
{
    ensureBuilt(PaneGroup::Card);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // The position is checked against the table of the card last filled, because the slider range
    // and the table are set separately.
    if (!key || position < 0 || position >= d->m_cardWidths.size())
        return;
    // Must precede setSettings(), which stores the width along with the action. For a strip item,
    // position 4 sets 180 here and then 90 as the label's width on the canvas.
    key->setTouchbarWidth(d->m_cardWidths.at(position));
    static_cast<DeviceViewSceneKey &>(*key).setSettings(key->getSettings(-2)); // stores the new width with the action
    key->setFixedWidth(d->m_cardLabelWidths.value(position));
    afterCardChange(key, true);
}

// Cancelling the dialog gives an invalid colour and changes nothing. A valid one is remembered and
// painted on the button even when no key is shown, and the card itself is redrawn without telling
// the plug-in.
void KXPropertyInspectorWidget::onCardColorClicked()
{
    ensureBuilt(PaneGroup::Card);
    const QColor chosen = d->m_dialogs.chooseColor(d->m_cardColor, LanguageUtilities::text("SelectColor", "选择颜色"));
    if (!chosen.isValid())
        return; // the last valid colour stays for the next dialog
    d->m_cardColor = chosen;
    PaneRows::paintColorButton(d->m_actionPanes.cardColorButton, chosen, false);
    // Asked for after the dialog, not before: the colour dialog runs its own event loop, so the
    // shown key may have changed or gone meanwhile.
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    key->tryToRemoveOldBackGroundImage();
    key->setbackgroundColor(chosen);
    key->updateThisPixmap();
}

void KXPropertyInspectorWidget::onCardBorderColorClicked()
{
    ensureBuilt(PaneGroup::Card);
    const QColor chosen = d->m_dialogs.chooseColor(d->m_cardTextColor, LanguageUtilities::text("SelectColor", "选择颜色"));
    if (!chosen.isValid())
        return;
    d->m_cardTextColor = chosen;
    PaneRows::paintColorButton(d->m_actionPanes.cardBorderColorButton, chosen, false);
    // name() gives the form "#rrggbb", so pure red is stored as "#ff0000" and any alpha is
    // dropped. fillCardPane() reads the same text back.
    writeCardSetting(QStringLiteral("borderColor"), chosen.name());
}

// The placed picture goes to the card it was asked for, whichever key is shown by then; a
// picture that cannot be written leaves the card's background as it was.
void KXPropertyInspectorWidget::placeCardPicture(KXActionCanvasLabel *key, const QImage &picture)
{
    // Two forms of one picture name are needed: the absolute path for writing the file, and the
    // short name that the key keeps.
    const QString name = KXProfileManager::instance()->getCustomImagesName(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath(), QStringLiteral("png"));
    const QString file = key->getCustomImagesAbsolutePath(name);
    // The key takes the new name only after the file is written, so it never points to a picture
    // that failed to save. PNG is lossless; the 100 affects compression, not image quality.
    if (picture.isNull() || !picture.save(file, "PNG", 100)) {
        qWarning().noquote() << "Card background: the picture could not be written to" << file << "- the card keeps its background";
        return;
    }
    key->setbackGroundImage(name);
}

// Opens the placement dialog with a null image, which leaves the choice of picture to the user.
void KXPropertyInspectorWidget::onCardFileClicked()
{
    ensureBuilt(PaneGroup::Card);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || !d->m_dialogs.placeCardImage)
        return;
    // The dialog does not block, so the key can be destroyed before a picture is placed. The
    // guarded pointer is then null and the result is dropped.
    const QPointer<KXActionCanvasLabel> guarded(key);
    // Twice the label's size brings a strip item back to about its strip width: a label 71 wide
    // asks for a picture 142 wide.
    d->m_dialogs.placeCardImage(QImage(), key->size() * 2, [this, guarded](const QImage &picture) {
        if (guarded)
            placeCardPicture(guarded, picture);
    });
}

// The screenshot tool (the icon preview's, started by its launcher) writes its picture into
// the private capture folder and exits 0, or exits 2 without one. Only that file is read:
// nothing another program puts on the clipboard is taken.
void KXPropertyInspectorWidget::onCardScreenshotClicked()
{
    ensureBuilt(PaneGroup::Card);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    // A fresh UUID for each capture keeps two captures from sharing a file. The Id128 form has no
    // braces or dashes.
    const QString output = KXActionPropertyInspectorLabel::screenCaptureFolder() + QLatin1Char('/')
                           + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".png");
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QStringList arguments{QStringLiteral("-language"), Utilities::getLanguageString(edition),
                                QStringLiteral("-softwareUUID"), edition,
                                QStringLiteral("-targetQSize"), QStringLiteral("%1,%2").arg(key->width()).arg(key->height()),
                                QStringLiteral("-isRoundRect"), QStringLiteral("false"),
                                QStringLiteral("-isKXScale"), QStringLiteral("false"),
                                QStringLiteral("-isEllipse"), QStringLiteral("false"),
                                QStringLiteral("-output"), output};
    // A path set in screenshotTool takes the place of the default capture program.
    const QString program =
        d->m_dialogs.screenshotTool.isEmpty() ? KXActionPropertyInspectorLabel::screenCaptureProgram() : d->m_dialogs.screenshotTool;
    const QPointer<KXActionCanvasLabel> guarded(key);
    // The capture runs while the panel stays usable, so the result handler checks the key again.
    // Each of the three callbacks removes the output file, whichever way the run ends.
    startScreenCaptureProcess(
        this, program, arguments,
        [this, guarded, output] {
            // isFile() follows links, so links are ruled out separately. An empty file or one
            // above the size limit is not decoded, and the picture stays null.
            const QFileInfo info(output);
            QImage picture;
            if (info.isFile() && !info.isSymLink() && info.size() > 0 && info.size() <= kMaxCardPictureBytes)
                picture = QImage(output);
            // The picture is already in memory, so the file can go now, before the early return
            // below.
            QFile::remove(output);
            // Up to here the capture is dropped if another key is shown. Once the placement dialog
            // is open, only the key's existence counts, and the picture goes to that key even if
            // the user has moved on.
            if (picture.isNull() || !guarded || shownActionCanvasLabel() != guarded || !d->m_dialogs.placeCardImage)
                return;
            d->m_dialogs.placeCardImage(picture, guarded->size() * 2, [this, guarded](const QImage &placed) {
                if (guarded)
                    placeCardPicture(guarded, placed);
            });
        },
        [output](QProcess::ProcessError error) {
            // A failed run may still have left a partial file, so it is removed before the error
            // is logged by its enum name.
            QFile::remove(output);
            qWarning().noquote() << "Background screen capture process failed:"
                                 << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
        },
        [output] { QFile::remove(output); });
}
