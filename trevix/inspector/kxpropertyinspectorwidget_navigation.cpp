// The folder, back key and action ring panes, the page goto pane and the page tips, the
// device brightness and the microphone panes.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/kxpagegotoactionselectbutton.h"
#include "inputwidgets/kxshowpagenumcheckbox.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using InspectorDispatch::Pane;

namespace {

QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(suffix); }

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *rowLayout(QWidget *parent)
{
    auto *row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft);
    return row;
}

} // namespace

void KXPropertyInspectorWidget::createNavigationPanes()
{
    // Folder pane: the count of the child scene's keys and the open button.
    QWidget *folder = d->m_panes.value(Pane::Folder);
    QHBoxLayout *folderRow = rowLayout(folder);
    folderRow->addWidget(rowLabel(LanguageUtilities::text("Include_", "内含："), folder));
    d->m_folderCountLabel = new QLabel(folder);
    d->m_folderCountLabel->setFixedHeight(24);
    folderRow->addWidget(d->m_folderCountLabel);
    d->m_folderOpenButton = new QPushButton(folder);
    d->m_folderOpenButton->setObjectName(QStringLiteral("dirButton"));
    d->m_folderOpenButton->setFixedSize(16, 16);
    d->m_folderOpenButton->setIcon(QIcon(QStringLiteral(":/images/button_arrow_right.png")));
    d->m_folderOpenButton->setIconSize(QSize(12, 12));
    folderRow->addWidget(d->m_folderOpenButton);
    folderRow->addStretch();
    connect(d->m_folderOpenButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::showDirWidget);

    QWidget *ring = d->m_panes.value(Pane::ActionRing);
    QHBoxLayout *ringRow = rowLayout(ring);
    ringRow->addWidget(rowLabel(LanguageUtilities::text("GoSettingsPage", "前往配置："), ring));
    d->m_ringOpenButton = new QPushButton(ring);
    d->m_ringOpenButton->setObjectName(QStringLiteral("dirButton"));
    d->m_ringOpenButton->setFixedSize(24, 24);
    d->m_ringOpenButton->setIcon(QIcon(QStringLiteral(":/images/button_arrow_right.png")));
    d->m_ringOpenButton->setIconSize(QSize(12, 12));
    ringRow->addWidget(d->m_ringOpenButton);
    ringRow->addWidget(new QLabel(ring));
    connect(d->m_ringOpenButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::showDirWidget);

    QWidget *page = d->m_panes.value(Pane::Page);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setAlignment(Qt::AlignLeft);
    QHBoxLayout *pickRow = rowLayout(nullptr);
    pickRow->addWidget(rowLabel(LanguageUtilities::text("Page_", "页码："), page));
    d->m_pageGotoButton = new KXPageGotoActionSelectButton(this, page);
    d->m_pageGotoButton->setFixedHeight(24);
    d->m_pageGotoButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pickRow->addWidget(d->m_pageGotoButton);
    pageColumn->addLayout(pickRow);
    QHBoxLayout *numberRow = rowLayout(nullptr);
    numberRow->addWidget(rowLabel(QString(), page));
    d->m_showPageNumBox = new KXShowPageNumCheckBox(this, page);
    d->m_showPageNumBox->setText(LanguageUtilities::text("Show page number", "Show page number"));
    numberRow->addWidget(d->m_showPageNumBox);
    pageColumn->addLayout(numberRow);
    connect(d->m_pageGotoButton, &KXBaseSelectButton::sigIndexChanged, this, &KXPropertyInspectorWidget::onPageIndexChanged);

    QWidget *brightness = d->m_panes.value(Pane::Brightness);
    QHBoxLayout *brightnessRow = rowLayout(brightness);
    brightnessRow->addWidget(rowLabel(LanguageUtilities::text("Operation_", "操作："), brightness));
    d->m_brightnessChooser = new KXBaseSelectButton(brightness);
    d->m_brightnessChooser->setFixedHeight(24);
    d->m_brightnessChooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->m_brightnessChooser->setItems({LanguageUtilities::text("Brighten", "变亮"), LanguageUtilities::text("Darken", "变暗")}, {QString(), QString()});
    d->m_brightnessChooser->setDefaultItem(0);
    brightnessRow->addWidget(d->m_brightnessChooser);
    connect(d->m_brightnessChooser, &KXBaseSelectButton::sigIndexChanged, this,
            &KXPropertyInspectorWidget::onDeviceBrightnessActionChanged);

    QWidget *microphone = d->m_panes.value(Pane::Microphone);
    auto *micColumn = new QVBoxLayout(microphone);
    micColumn->setContentsMargins(0, 0, 0, 0);
    const auto valueLabel = [microphone](const QString &text) {
        auto *label = new QLabel(text, microphone);
        label->setFixedSize(330, 24);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    d->m_micRotateRow = new QWidget(microphone);
    QHBoxLayout *rotate = rowLayout(d->m_micRotateRow);
    rotate->addWidget(rowLabel(LanguageUtilities::withColon(LanguageUtilities::text("Rotate", "旋转")), d->m_micRotateRow));
    rotate->addWidget(valueLabel(LanguageUtilities::text("Volume", "音量") + QStringLiteral("+/-")));
    micColumn->addWidget(d->m_micRotateRow);
    auto *pressRow = new QWidget(microphone);
    QHBoxLayout *press = rowLayout(pressRow);
    press->addWidget(rowLabel(LanguageUtilities::text("Press_", "按下："), pressRow));
    press->addWidget(valueLabel(LanguageUtilities::text("Mute", "静音")));
    micColumn->addWidget(pressRow);
}

// The keys of the child scene, named by the folder in the current main scene's "profiles"
// folder; a name that is no scene folder there (a path, "..") counts nothing.
int KXPropertyInspectorWidget::folderKeyCount(KXActionCanvasLabel *key)
{
    const QString name = key->getActionProfileUUID();
    if (name.isEmpty())
        return 0;
    const QString folder = SceneFolders::subSceneFolder(KXProfileManager::getCurrentMainKXProfilePath(), name);
    if (folder.isEmpty())
        return 0;
    const ProfileData child = KXProfileManager::instance()->getProfileData(name, folder);
    const QJsonObject actions = child.manifest.object().value(QStringLiteral("Actions")).toObject();
    int count = 0;
    for (auto it = actions.begin(); it != actions.end(); ++it)
        if (it.value().toObject().value(QStringLiteral("UUID")).toString() != id("profile.backtoparent"))
            ++count;
    return count;
}

bool KXPropertyInspectorWidget::fillNavigationPane(Pane pane, KXActionCanvasLabel *key, const QString &actionUUID,
                                                   bool subAction)
{
    const bool knob = key->getController() == QLatin1String("Knob");
    const auto tip = [this](const QString &text) {
        d->m_actionTipLabel->setText(text);
        d->m_actionTipLabel->show();
    };
    switch (pane) {
    case Pane::Folder:
        d->m_folderCountLabel->setText(LanguageUtilities::text("ActionCount", "%1 个项目").arg(folderKeyCount(key)));
        d->m_panes.value(Pane::Folder)->show();
        return true;
    case Pane::ReturnFolderTip:
        d->m_deleteButton->hide();
        d->m_tutorialButton->hide();
        tip(LanguageUtilities::text("dirReturnedTip", "Close the folder and return to the previous level."));
        return true;
    case Pane::ActionRing:
        d->m_panes.value(Pane::ActionRing)->show();
        return true;
    case Pane::Page: {
        // The picker shows the target page of the key, or of the selected step of its
        // multi-action; a page that is gone shows (and becomes) the first.
        d->m_pageGotoButton->refreshItems();
        const int page = key->getSettings(-2).value(QStringLiteral("PageIndex")).toInt(1);
        d->m_pageGotoButton->setDefaultItem(page >= 2 && page <= d->m_pageGotoButton->count() ? page - 1 : 0);
        // Whether page keys draw their number is the device's choice, not a step's.
        d->m_showPageNumBox->setVisible(!subAction);
        d->m_panes.value(Pane::Page)->show();
        return true;
    }
    case Pane::PageTip:
        if (actionUUID == id("page.indicator"))
            tip(LanguageUtilities::text("pageIndicatorTip", "The currently displayed page cannot be hidden."));
        else if (actionUUID == id("page.previous"))
            tip(LanguageUtilities::text("PreviousPageActionTip", "Go to the previous page\nif on the first page, switch to the last page."));
        else if (actionUUID == id("page.next"))
            tip(LanguageUtilities::text("NextPageActionTip", "Go to the next page\nif on the last page, switch to the first page."));
        else
            tip(LanguageUtilities::text("ChangePageActionTip", "Turn left: Previous Page\nTurn right:Next Page\nPress: First Page"));
        return true;
    case Pane::KnobBrightnessTip:
    case Pane::Brightness:
        if (knob) {
            tip(LanguageUtilities::text("BrightnessActionTip", "Turn left: Reduce the device screen brightness.\nTuen right: "
                                                     "Increase the device screen brightness."));
            return true;
        }
        if (const int index = qMax(0, key->getSettings(-2).value(QStringLiteral("actionIdx")).toInt(0)); index < 2)
            d->m_brightnessChooser->setDefaultItem(index);
        d->m_panes.value(Pane::Brightness)->show();
        return true;
    case Pane::Microphone:
        d->m_micRotateRow->setVisible(knob);
        d->m_panes.value(Pane::Microphone)->show();
        return true;
    default:
        return false;
    }
}

void KXPropertyInspectorWidget::writeActionIndex(int index)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || key->getSettings(-2).value(QStringLiteral("actionIdx")).toInt(0) == index)
        return;
    writeSetting(QStringLiteral("actionIdx"), index);
    if (inSubActionMode()) {
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
    } else {
        key->updateThisPixmap();
        d->m_iconLabel->setPixmap(key->pixmap());
    }
    key->sendThisPixmap();
}

void KXPropertyInspectorWidget::onDeviceBrightnessActionChanged(int index) { ensureBody(); writeActionIndex(index); }

void KXPropertyInspectorWidget::multimediaActionChanged(int index) { ensureBody(); writeActionIndex(index); }
