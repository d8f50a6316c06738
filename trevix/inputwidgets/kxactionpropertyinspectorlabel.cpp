// The icon preview: its look, the binding to the selected key, the preview picture, mouse
// handling and the context menu.
#include "inputwidgets/kxactionpropertyinspectorlabel.h"

#include "appearance/doubaoaifeaturepage.h"
#include "common/languageutilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "settings/kxsetting.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidgetAction>

namespace {

KXActionPropertyInspectorLabel::MenuRunner &menuRunner()
{
    static KXActionPropertyInspectorLabel::MenuRunner runner;
    return runner;
}

bool isKnobFamily(const QString &modelKey)
{
    const int family = DeviceDatasheet::getOriginType(modelKey);
    return family == DeviceOriginType::OriginPirrel || family == DeviceOriginType::OriginPirrelPro;
}

// One check box of the screenshot settings sub-menu, laid out right to left.
QCheckBox *addMenuCheckBox(QMenu *menu, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    auto *entry = new QWidgetAction(menu);
    entry->setDefaultWidget(box);
    menu->addAction(entry);
    return box;
}

} // namespace

KXActionPropertyInspectorLabel::KXActionPropertyInspectorLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("KXActionPropertyInspectorLabel"));
    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);
    menuButton = new QPushButton(this);
    menuButton->setObjectName(QStringLiteral("iconMenuButton"));
    changeStyles(false);
    onClickStyles = false;
    connect(menuButton, &QPushButton::clicked, this, [this] {
        if (clickable)
            showMenu();
    });
}

KXActionPropertyInspectorLabel::~KXActionPropertyInspectorLabel()
{
    delete webIconManager;
    webIconManager = nullptr;
}

void KXActionPropertyInspectorLabel::setMenuRunner(MenuRunner runner) { menuRunner() = std::move(runner); }

KXActionCanvasLabel *KXActionPropertyInspectorLabel::getActionCanvasLabel() const { return actionCanvasLabel.data(); }

void KXActionPropertyInspectorLabel::changeStyles(bool pressed)
{
    const QColor border = pressed ? QColor(0, 120, 255) : QColor(71, 71, 71);
    setStyleSheet(QStringLiteral("QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(%1, %2, %3);"
                                 "   border-radius: %4px;   background-color: rgb(35, 35, 35);    border-top-right-radius: 0px;}")
                      .arg(border.red())
                      .arg(border.green())
                      .arg(border.blue())
                      .arg(height() / 4));
    menuButton->setStyleSheet(QStringLiteral("QPushButton { border: 3px solid rgb(71, 71, 71); background-color: white;"
                                             " background-image: url(:/images/tp-2.png); border-bottom-left-radius: 30px; }"));
}

void KXActionPropertyInspectorLabel::changeToClickStyles()
{
    changeStyles(true);
    onClickStyles = true;
}

void KXActionPropertyInspectorLabel::changeToReleaseStyles()
{
    changeStyles(false);
    onClickStyles = false;
}

void KXActionPropertyInspectorLabel::placeMenuButton()
{
    menuButton->resize(30, 30);
    menuButton->move(width() - 30, 0);
}

void KXActionPropertyInspectorLabel::setActionCanvasLabel(KXActionCanvasLabel *key)
{
    changeToReleaseStyles();
    placeMenuButton();
    if (KXActionCanvasLabel *old = actionCanvasLabel.data()) {
        disconnect(old, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap, this, nullptr);
        disconnect(old, &KXActionCanvasLabel::sigUpdatePropertyInspectorStep, this, nullptr);
        disconnect(old, &KXActionCanvasLabel::sigHotkeySwitchRadio, this, nullptr);
    }
    // A website icon chain belongs to the key it started for: another key ends it.
    if (!key || key != actionCanvasLabel.data()) {
        delete webIconManager;
        webIconManager = nullptr;
    }
    actionCanvasLabel = key;
    if (!key)
        return;
    connect(key, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap, this,
            &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorPixmap);
    connect(key, &KXActionCanvasLabel::sigUpdatePropertyInspectorStep, this,
            &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorStep);
    connect(key, &KXActionCanvasLabel::sigHotkeySwitchRadio, this, &KXActionPropertyInspectorLabel::onHotkeySwitchRadio);
    setThisLabelSize(key->getController());
    placeMenuButton();
    setPixmap(key->pixmap());
}

void KXActionPropertyInspectorLabel::setThisLabelSize(const QString &controller)
{
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (!key)
        return;
    const bool wide = controller == QLatin1String("Knob") && isKnobFamily(key->getCurrentDeviceUUID());
    setFixedSize(wide ? 119 : 76, 76);
    placeMenuButton();
}

void KXActionPropertyInspectorLabel::setPixmap(const QPixmap &picture)
{
    if (picture.isNull() || height() <= 0) {
        QLabel::setPixmap(picture);
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    const float ratio = float(width()) / float(height());
    int cutWidth = w;
    int cutHeight = h;
    if (float(w) / float(h) > ratio)
        cutWidth = int(h * ratio);
    else
        cutHeight = int(w / ratio);
    const QPixmap cut = picture.copy((w - cutWidth) / 2, (h - cutHeight) / 2, cutWidth, cutHeight);
    QPixmap rounded(cut.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const int radius = (2 * cutWidth) / 9;
    clip.addRoundedRect(rounded.rect(), radius, radius, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, cut);
    painter.end();
    QLabel::setPixmap(rounded);
}

void KXActionPropertyInspectorLabel::onUpdatePropertyInspectorPixmap(KXActionCanvasLabel *key, const QPixmap &pixmap)
{
    if (key && key == actionCanvasLabel.data())
        setPixmap(pixmap);
}

void KXActionPropertyInspectorLabel::onUpdatePropertyInspectorStep(int step)
{
    if (stepLabel)
        stepLabel->setText(LanguageUtilities::text("CurrentStepBy", QStringLiteral("当前执行：%1步")).arg(step));
}

void KXActionPropertyInspectorLabel::onHotkeySwitchRadio(KXActionCanvasLabel *key, int index)
{
    if (key && key->isOnClickStyles() && key == actionCanvasLabel.data())
        emit sigHotkeySwitchRadio(index);
}

void KXActionPropertyInspectorLabel::resetToDefaultIcon()
{
    if (KXActionCanvasLabel *key = actionCanvasLabel.data())
        key->resetImage();
}

void KXActionPropertyInspectorLabel::mousePressEvent(QMouseEvent *event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    event->accept();
    doubleClickPending = leftPressed = rightPressed = false;
    if (event->button() == Qt::RightButton)
        rightPressed = true;
    else if (event->button() == Qt::LeftButton)
        leftPressed = true;
}

void KXActionPropertyInspectorLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton)
        doubleClickPending = true;
}

void KXActionPropertyInspectorLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    event->accept();
    KXActionCanvasLabel *key = actionCanvasLabel.data();
    const bool editable = key && key->getController() != QLatin1String("SecondaryScreen");
    if (doubleClickPending) {
        doubleClickPending = false;
        if (editable)
            selectIconFromFile();
    } else if (leftPressed) {
        leftPressed = false;
        if (!onClickStyles)
            changeToClickStyles();
    } else if (rightPressed) {
        rightPressed = false;
        if (!onClickStyles)
            changeToClickStyles();
        if (editable)
            showMenu();
    }
}

void KXActionPropertyInspectorLabel::showMenu()
{
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("iconPreviewMenu"));
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
        // Room on the right for the sub-menu arrow, so that no text runs into it.
        "QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 6px 24px 6px 6px; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        "QLabel { color: rgb(120, 120, 120); padding: 6px 6px 6px 3px; }"));

    auto *title = new QWidgetAction(menu);
    title->setDefaultWidget(new QLabel(LanguageUtilities::text("Icon", QStringLiteral("图标"))));
    title->setEnabled(false);
    menu->addAction(title);
    connect(menu->addAction(LanguageUtilities::text("SelectLocalFile", QStringLiteral("选择本地文件"))),
            &QAction::triggered, this, &KXActionPropertyInspectorLabel::selectIconFromFile);
    connect(menu->addAction(LanguageUtilities::text("OpenIconLibrary", QStringLiteral("打开图标库"))),
            &QAction::triggered, this, &KXActionPropertyInspectorLabel::showTrevixIconLibrary);
    connect(menu->addAction(LanguageUtilities::text("ScreenCapture", QStringLiteral("截图"))), &QAction::triggered,
            this, &KXActionPropertyInspectorLabel::startScreenCapture);

    if (KXCoreConfiguration::getSoftwareUUID() != QLatin1String("QUEMO")) {
        auto *options = new QMenu(LanguageUtilities::text("ScreenshotOptions", QStringLiteral("选择项")), menu);
        options->setObjectName(QStringLiteral("screenshotOptionsMenu"));
        QAction *optionsEntry = menu->addMenu(options);
        optionsEntry->setText(LanguageUtilities::text("ScreenSettingButton", QStringLiteral("截图设置")));
        QCheckBox *scaling = addMenuCheckBox(options, LanguageUtilities::text("Proportional_scaling", QStringLiteral("等比缩放: ")));
        QCheckBox *rounded = addMenuCheckBox(options, LanguageUtilities::text("Rounded_corners_screenshot", QStringLiteral("圆角截图: ")));
        QCheckBox *circular = addMenuCheckBox(options, LanguageUtilities::text("Circular_screenshots", QStringLiteral("圆形截图: ")));
        scaling->setObjectName(QStringLiteral("Proportional_scaling"));
        rounded->setObjectName(QStringLiteral("Rounded_corners_screenshot"));
        circular->setObjectName(QStringLiteral("Circular_screenshots"));
        if (KXSetting *settings = KXSetting::GetInstance()) {
            scaling->setChecked(settings->proportionalScalingCheckBox()->isChecked());
            rounded->setChecked(settings->roundedCornersCheckBox()->isChecked());
            circular->setChecked(settings->circularScreenshotCheckBox()->isChecked());
        }
        // Each box writes through to the settings window, which keeps the options and their
        // one rule: rounded corners and a circle exclude each other, proportional scaling goes
        // with either. The menu then shows what the settings window holds.
        const QList<std::pair<QCheckBox *, QCheckBox *(KXSetting::*)() const>> boxes = {
            {scaling, &KXSetting::proportionalScalingCheckBox},
            {rounded, &KXSetting::roundedCornersCheckBox},
            {circular, &KXSetting::circularScreenshotCheckBox}};
        for (const auto &entry : boxes) {
            const auto counterpart = entry.second;
            connect(entry.first, &QCheckBox::clicked, menu, [boxes, counterpart](bool on) {
                KXSetting *settings = KXSetting::GetInstance();
                if (!settings || !(settings->*counterpart)())
                    return;
                (settings->*counterpart)()->setChecked(on);
                for (const auto &shown : boxes)
                    if (QCheckBox *kept = (settings->*shown.second)())
                        shown.first->setChecked(kept->isChecked());
            });
        }
    }

    // The AI page needs the image service's host, a setting; without it the entry would
    // only lead to a page that cannot send.
    if (douBaoAIFeaturePage::isServiceConfigured()) {
        connect(menu->addAction(LanguageUtilities::text("aiFeature", QStringLiteral("豆包智能绘图"))),
                &QAction::triggered, this, &KXActionPropertyInspectorLabel::doubaoGenerateImageFeature);
    }

    KXActionCanvasLabel *key = actionCanvasLabel.data();
    if (key && key->canResetImage()) {
        connect(menu->addAction(LanguageUtilities::text("ResetToDefault", QStringLiteral("重置为默认"))),
                &QAction::triggered, this, &KXActionPropertyInspectorLabel::resetToDefaultIcon);
    }

    if (menuRunner()) {
        if (QAction *chosen = menuRunner()(menu))
            chosen->trigger();
    } else {
        menu->exec(QCursor::pos());
    }
    menu->clear();
    delete menu;
}

void KXActionPropertyInspectorLabel::doubaoGenerateImageFeature()
{
    if (!aiPage) {
        aiPage = new douBaoAIFeaturePage(nullptr);
        connect(aiPage, &douBaoAIFeaturePage::confirmBtnClicked, this, &KXActionPropertyInspectorLabel::printOnScreen);
        QPointer<douBaoAIFeaturePage> page(aiPage);
        connect(this, &QObject::destroyed, page, [page] {
            if (page)
                page->deleteLater();
        });
    }
    aiPage->show();
}

void KXActionPropertyInspectorLabel::printOnScreen(const QPixmap &doubaoPixmap)
{
    loadPixmap(doubaoPixmap, QStringLiteral("png"), false);
    aiPage = nullptr;
}
