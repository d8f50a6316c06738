#include "actionlist/kxsearchwidget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "actionlist/imagebtnbox.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/kxsearchbox.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"

namespace {

#include "actionlist/controllertabmodels.inc"

const QString kKeys = QStringLiteral("keys");
const QString kKeysInformation = QStringLiteral("keys+information");
const QString kKeysKnobs = QStringLiteral("keys+knobs");
const QString kSecondaryScreen = QStringLiteral("secondary screen");
const QString kTapbar = QStringLiteral("tap bar");

int originOf(const QString &modelKey)
{
    return static_cast<int>(DeviceDatasheet::getOriginType(modelKey));
}

} // namespace

KXSearchWidget::KXSearchWidget(QWidget *parent, bool showManageButton) : QWidget(parent)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QString sheetPath = QStringLiteral(":/qss/ActionSearchWidget.qss");
    if (edition == QLatin1String("GRAVOS_DECK"))
        sheetPath = QStringLiteral(":/qss/ActionSearchWidget_GRAVOS_DECK.qss");
    else if (edition == QLatin1String("Ondavis"))
        sheetPath = QStringLiteral(":/qss/ActionSearchWidget_Ondavis.qss");
    QFile sheet(sheetPath);
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    LanguageUtilities *texts = LanguageUtilities::instance();
    m_searchBox = new KXSearchBox(this);
    m_searchBox->setFixedHeight(25);
    connect(m_searchBox, &KXSearchBox::sigCancelSearch, this, &KXSearchWidget::sigCancelSearch);
    connect(m_searchBox, &KXSearchBox::sigSearchContentChanged, this, &KXSearchWidget::sigSearchContentChanged);

    m_controllers = new KXControllerSelectionInterface(this);
    m_themeCardsVisible = Utilities::settingsValue(QStringLiteral("Tolvane/ShowThemeCards"), false).toBool();
    connect(this, &KXSearchWidget::sigOnclickController, m_controllers,
            &KXControllerSelectionInterface::onclickController);
    connect(m_controllers, &KXControllerSelectionInterface::sigControllerChanged, this,
            &KXSearchWidget::sigControllerChanged);

    m_manageButton = new ImagebtnBox(this);
    m_manageButton->setToolTip(texts->getTranslation(QStringLiteral("ManageActions"), QStringLiteral("管理操作")));
    m_manageButton->setVisible(showManageButton);

    auto *row = new QHBoxLayout;
    row->addWidget(m_searchBox);
    if (edition == QLatin1String("QUEMO"))
        m_manageButton->move(400, 400);
    else
        row->addWidget(m_manageButton);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(m_controllers);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 8);
    outer->setSpacing(0);
    outer->addLayout(column);
}

void KXSearchWidget::setActionTreeWidget(KXActionTreeWidget *list)
{
    m_manageButton->setActionTreeWidget(list);
}

void KXSearchWidget::setManageButtonVisible(bool visible)
{
    m_manageButton->setVisible(visible);
}

void KXSearchWidget::setControllerHidden(const QString &controller, bool hidden)
{
    if (controller == QLatin1String("Keypad"))
        m_controllers->setKeypadControllerHidden(hidden);
    else if (controller == QLatin1String("Information"))
        m_controllers->setInformationControllerHidden(hidden);
    else if (controller == QLatin1String("SecondaryScreen"))
        m_controllers->setSecondaryScreenControllerHidden(hidden);
    else if (controller == QLatin1String("Knob"))
        m_controllers->setKnobControllerHidden(hidden);
}

QStringList KXSearchWidget::tabModelList(int n)
{
    switch (n) {
    case 1: return tabModelList1();
    case 2: return tabModelList2();
    case 3: return tabModelList3();
    case 4: return tabModelList4();
    case 5: return tabModelList5();
    case 6: return tabModelList6();
    case 7: return tabModelList7();
    case 8: return tabModelList8();
    default: return {};
    }
}

QString KXSearchWidget::getCurrentController() const
{
    return m_controllers->getCurrentController();
}

void KXSearchWidget::setControllerInterfaceHidden(bool hidden)
{
    m_controllers->setHidden(hidden);
}

void KXSearchWidget::clearSearchInput()
{
    if (m_searchBox->text().isEmpty())
        emit sigCancelSearch();
    else
        m_searchBox->clear();
}

QString KXSearchWidget::tabSetOf(const QString &modelKey)
{
    const int origin = originOf(modelKey);
    if (tabModelList1().contains(modelKey) || origin == 10 || tabModelList2().contains(modelKey) || origin == 13
        || tabModelList3().contains(modelKey))
        return kKeys;
    if (origin == 2 || tabModelList4().contains(modelKey))
        return kKeysInformation;
    if (tabModelList5().contains(modelKey) || origin == 9 || tabModelList6().contains(modelKey))
        return kKeysKnobs;
    if (tabModelList7().contains(modelKey))
        return kSecondaryScreen;
    if (tabModelList8().contains(modelKey))
        return kKeysKnobs;
    if (origin == 14 || origin == 15)
        return kTapbar;
    return {};
}

QString KXSearchWidget::showTabsOf(const QString &modelKey)
{
    KXControllerSelectionInterface *tabs = m_controllers;
    tabs->setCardControllerHidden(true);
    tabs->setThemeControllerHidden(true);
    tabs->setTapbarControllerHidden(true);
    const QString set = tabSetOf(modelKey);
    if (set.isEmpty())
        return {};
    if (set == kTapbar) {
        tabs->setKeypadControllerHidden(true);
        tabs->setTapbarControllerHidden(false);
        tabs->setInformationControllerHidden(true);
        tabs->setSecondaryScreenControllerHidden(true);
        tabs->setKnobControllerHidden(true);
        tabs->setThemeControllerHidden(true);
        tabs->setCardControllerHidden(!(originOf(modelKey) == 15 || m_themeCardsVisible));
        return QStringLiteral("Keypad");
    }
    const bool secondaryOnly = set == kSecondaryScreen;
    tabs->setKeypadControllerHidden(secondaryOnly);
    tabs->setInformationControllerHidden(set != kKeysInformation);
    tabs->setSecondaryScreenControllerHidden(!secondaryOnly);
    tabs->setKnobControllerHidden(set != kKeysKnobs);
    tabs->setThemeControllerHidden(true);
    return secondaryOnly ? QStringLiteral("SecondaryScreen") : QStringLiteral("Keypad");
}

void KXSearchWidget::onCurrentDeviceChanged(const QString &modelKey)
{
    m_modelKey = modelKey;
    const QString first = showTabsOf(modelKey);
    if (!first.isEmpty())
        m_controllers->setCurrentController(first);
}

void KXSearchWidget::setThemeCardsVisible(bool visible)
{
    m_themeCardsVisible = visible;
    if (originOf(m_modelKey) != 14)
        return;
    m_controllers->setCardControllerHidden(!visible);
    if (!visible)
        m_controllers->setCurrentController(QStringLiteral("Keypad"));
}

void KXSearchWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
