/*
 * Maps page names to a selector button and a page widget, and shows one page at a time beside the
 * selector column. A selector's clicked() signal leads to onClickedBtn, which checks that the ring
 * page may be opened and lets showEntry swap the pages; ShowPageForName reaches showEntry without
 * that check. Calls about the ring are forwarded to the ring page and do nothing, or return an
 * empty result, while it does not exist. The action list is looked up when needed, and the end of
 * its drags hides the action buttons of the current page.
 */
#include "devicepanels/hadrixwidget.h"

#include "actionlist/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "devicepanels/hadrixbutton.h"
#include "devicepanels/orvohadrixactionringwidget.h"
#include "devicepanels/orvohadrixdialpodwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

struct PageRow
{
    const char *name;
    const char *selectedImage;
    const char *normalImage;
};

// The names become the keys of m_pages. The order of the rows does not matter, because the map
// sorts by name.
const PageRow kPageRows[] = {
    {HadrixWidget::kActionRingPage, ":/images/HadrixDevices/Hadrix-Action Ring_Select.png",
     ":/images/HadrixDevices/Hadrix-Action Ring.png"},
    {HadrixWidget::kDialpodPage, ":/images/HadrixDevices/Hadrix-Dialpod_Select.png",
     ":/images/HadrixDevices/Hadrix-Dialpod.png"},
    {HadrixWidget::kKeyPadPage, ":/images/HadrixDevices/Hadrix-Keyboard_Select.png",
     ":/images/HadrixDevices/Hadrix-Keyboard.png"},
};

} // namespace

// viewKeys is kept as a reference and handed on to the pages, so the caller's list must outlive
// this widget.
HadrixWidget::HadrixWidget(QList<KXActionCanvasLabel *> &viewKeys, KXDeviceDisplayWidget *view, QWidget *mainWindow,
                           QWidget *parent)
    : QWidget(parent), m_view(view), m_viewKeys(viewKeys), m_mainWindow(mainWindow)
{
    findActionTree();
    m_layout = new QHBoxLayout(this);
    m_selectorColumn = new QVBoxLayout;
    m_selectorColumn->setSpacing(10);
    m_layout->addLayout(m_selectorColumn);
    // This empty label stays the last item of the row; showEntry inserts the page just before it.
    m_layout->addWidget(new QLabel(this));
    for (const PageRow &row : kPageRows) {
        auto *button = new HadrixButton(QString::fromUtf8(row.selectedImage), QString::fromUtf8(row.normalImage), this);
        // The page starts as null; createHadrixWidget fills it in.
        m_pages.insert(QString::fromUtf8(row.name), Entry(button, nullptr));
    }
    // Runs in the order of the map's keys, so the page names decide the order of the column.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        m_selectorColumn->addWidget(it->first);
        // The key pad has no page to open, so its selector is left unconnected and a press on it
        // changes nothing.
        if (it.key() != QLatin1String(kKeyPadPage))
            connect(it->first, &HadrixButton::clicked, this, &HadrixWidget::onClickedBtn);
    }
    auto *gap = new QLabel;
    gap->setFixedHeight(50);
    // Index 2 puts the gap after the first two selectors and before the third.
    m_selectorColumn->insertWidget(2, gap);
    createHadrixWidget(QString::fromUtf8(kActionRingPage));
    createHadrixWidget(QString::fromUtf8(kDialpodPage));
    setFixedSize(730, 400);
    setAcceptDrops(true);
    // Opens the dial pod as if its selector had been pressed. The pages and connections must exist
    // by now, since onClickedBtn runs within this emit.
    emit m_pages[QString::fromUtf8(kDialpodPage)].first->clicked();
}

HadrixWidget::~HadrixWidget() = default;

// Moves the drag-end connection from the old list to the new one. The old one is disconnected
// first, so that its drags no longer reach this widget; null just detaches.
void HadrixWidget::setActionTree(KXActionTreeWidget *tree)
{
    if (tree == m_actionTree)
        return;
    if (m_actionTree)
        disconnect(m_actionTree, &KXActionTreeWidget::sigPluginDragResult, this, &HadrixWidget::onSignalsDragEvent);
    m_actionTree = tree;
    // A drag from the list that ends, dropped or not, hides the keys it showed.
    if (tree)
        connect(tree, &KXActionTreeWidget::sigPluginDragResult, this, &HadrixWidget::onSignalsDragEvent);
}

// Returns the known list or searches the main window again. The result can be null, and the
// pointer clears itself when the list is destroyed, so a later call finds a new one.
KXActionTreeWidget *HadrixWidget::findActionTree()
{
    // The action list may be made after the first device view.
    if (!m_actionTree && m_mainWindow)
        setActionTree(m_mainWindow->findChild<KXActionTreeWidget *>());
    return m_actionTree;
}

// Returns whether the page exists after the call. An existing page is kept, so repeated calls are
// harmless; the key pad and unknown names give false.
bool HadrixWidget::createHadrixWidget(const QString &pageName)
{
    auto it = m_pages.find(pageName);
    if (it == m_pages.end())
        return false;
    if (it->second)
        return true;
    if (pageName == QLatin1String(kDialpodPage)) {
        it->second = new OrvoHadrixDialpodWidget(m_viewKeys, m_view, this);
        // Emitted after the entry is filled, so that a slot can already reach the page through
        // dialpodPage().
        emit signalCreateHadrixWidget();
        return true;
    }
    if (pageName == QLatin1String(kActionRingPage)) {
        auto *ring = new OrvoHadrixActionRingWidget(m_viewKeys, m_view, this);
        // Goes through the selector's click, so the return to the dial pod takes the same path as
        // a press by the user.
        connect(ring, &OrvoHadrixActionRingWidget::sigShowDialpodPage, this,
                [this] { GoWidgetForWidgetName(QString::fromUtf8(kDialpodPage)); });
        it->second = ring;
        return true;
    }
    return false;
}

void HadrixWidget::setOnConfigActionRing(bool on)
{
    if (KXActionTreeWidget *tree = findActionTree())
        tree->setOnConfigActionRing(on);
}

// Needs an entry whose page has been created, since entry.second is used without a null check.
// Showing the current page again works too: it is taken out, then put back and selected.
void HadrixWidget::showEntry(Entry &entry)
{
    if (m_currentButton)
        m_currentButton->setisShow(false);
    if (m_currentPage) {
        // removeWidget only ends the layout's control of the page; the page remains a child of
        // this widget and would stay visible without hide().
        m_layout->removeWidget(m_currentPage);
        m_currentPage->hide();
    }
    m_currentButton = entry.first;
    m_currentButton->setisShow(true);
    m_currentPage = entry.second;
    m_currentPage->setCurrentDevice();
    for (KXActionCanvasLabel *key : m_currentPage->keys())
        static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
    // With the old page gone the row holds the selector column and the empty label, so count() is
    // 2 and the page goes in at index 1, between them.
    m_layout->insertWidget(m_layout->count() - 1, m_currentPage);
    m_currentPage->show();
    m_currentPage->setAllActionBtnisShow(false);
}

// Relies on sender(), so it works only as a slot of a selector's signal; called directly it
// returns at once.
void HadrixWidget::onClickedBtn()
{
    auto *button = qobject_cast<HadrixButton *>(sender());
    if (!button)
        return;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first != button || !createHadrixWidget(it.key()))
            continue;
        if (it.key() == QLatin1String(kActionRingPage)) {
            // The ring page belongs to a clicked key of the dial pod that holds the ring action.
            // Without one the user is warned and the current page stays.
            KXActionCanvasLabel *key = GetNowClickedActionRing();
            if (!key) {
                ShowWarringDialog();
                return;
            }
            setOnConfigActionRing(true);
            emit key->doubleClickedActionRingAction(key->getActionData());
        } else {
            setOnConfigActionRing(false);
        }
        showEntry(it.value());
        return;
    }
}

// Unlike onClickedBtn this asks for no clicked ring key, shows no warning and creates no page.
void HadrixWidget::ShowPageForName(const QString &pageName)
{
    if (pageName.isEmpty())
        return;
    auto it = m_pages.find(pageName);
    setOnConfigActionRing(pageName != QLatin1String(kDialpodPage));
    if (it == m_pages.end() || !it->second)
        return;
    showEntry(it.value());
}

// Acts like a press on the selector, so asking for the ring page can end in the warning instead.
// Unknown names are ignored.
void HadrixWidget::GoWidgetForWidgetName(const QString &pageName)
{
    auto it = m_pages.find(pageName);
    if (it != m_pages.end())
        emit it->first->clicked();
}

// The cast holds because createHadrixWidget stores only this type under this name. value() gives a
// null page for a missing entry and does not insert one.
OrvoHadrixActionRingWidget *HadrixWidget::RACtionWidget() const
{
    return static_cast<OrvoHadrixActionRingWidget *>(m_pages.value(QString::fromUtf8(kActionRingPage)).second);
}

OrvoHadrixDialpodWidget *HadrixWidget::dialpodPage() const
{
    return static_cast<OrvoHadrixDialpodWidget *>(m_pages.value(QString::fromUtf8(kDialpodPage)).second);
}

HadrixButton *HadrixWidget::selector(const QString &pageName) const
{
    return m_pages.value(pageName).first;
}

QWidget *HadrixWidget::GetCurrentShowWidget() const
{
    return m_currentPage;
}

// Returns the first dial-pod key that is both in its clicked style and holds the ring action, or
// null.
KXActionCanvasLabel *HadrixWidget::GetNowClickedActionRing() const
{
    OrvoHadrixDialpodWidget *page = dialpodPage();
    if (!page)
        return nullptr;
    for (KXActionCanvasLabel *key : page->keys()) {
        if (key->isOnClickStyles()
            && key->getActionData().UUID == QLatin1String(KXDeviceDisplayWidget::kActionRingAction))
            return key;
    }
    return nullptr;
}

void HadrixWidget::ShowWarringDialog()
{
    if (m_warning) {
        m_warning();
        return;
    }
    QMessageBox::warning(nullptr, QStringLiteral("Trevix"),
                         LanguageUtilities::text("ActionRingNotChosen",
                                                 QStringLiteral("您并未选择Action Ring插件!\n\t故无法进入Action Ring配置页面")),
                         QMessageBox::Ok);
}

// The selector's click is handled in full before the ring page is given the key.
void HadrixWidget::enterActionRingPage(KXActionCanvasLabel *key)
{
    emit m_pages[QString::fromUtf8(kActionRingPage)].first->clicked();
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->setCurrentActionLabel(key);
}

// Looks for the key first, so without a clicked ring key nothing happens and no warning appears.
void HadrixWidget::onEnterActionRingSettingPageSig()
{
    if (KXActionCanvasLabel *key = GetNowClickedActionRing())
        enterActionRingPage(key);
}

void HadrixWidget::setAllActionBtnisShow(bool show)
{
    if (m_currentPage)
        m_currentPage->setAllActionBtnisShow(show);
}

void HadrixWidget::onSignalsDragEvent(bool)
{
    if (m_currentPage)
        m_currentPage->setAllActionBtnisShow(false);
}

void HadrixWidget::setActionRingShowPos(const QPoint &point)
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->setRingShowPos(point);
}

void HadrixWidget::AskingStatusForDevice()
{
    if (DeviceController *controller = m_view ? m_view->currentController() : nullptr)
        controller->requestDialPadStatus();
}

void HadrixWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that started from this widget itself is refused and does not bring up the action
    // buttons.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    if (!event->mimeData() || event->mimeData()->objectName() != QLatin1String("kxAction"))
        event->ignore();
    findActionTree(); // its drag's end hides the keys again
    if (m_currentPage)
        m_currentPage->setAllActionBtnisShow(true);
}

bool HadrixWidget::hasActionRing() const
{
    OrvoHadrixActionRingWidget *ring = RACtionWidget();
    return ring && ring->rotaryWidget();
}

bool HadrixWidget::isActionRingShown() const
{
    OrvoHadrixActionRingWidget *ring = RACtionWidget();
    return ring && ring->RRotaryWidgetIsShow();
}

bool HadrixWidget::isActionRingPageCurrent() const
{
    // The first test keeps two null pointers, no current page and no ring page, from counting as a
    // match.
    return m_currentPage && m_currentPage == RACtionWidget();
}

QString HadrixWidget::currentActionId() const
{
    OrvoHadrixActionRingWidget *ring = RACtionWidget();
    return ring ? ring->ringActionId() : QString();
}

void HadrixWidget::setCurrentActionId(const QString &actionId)
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->setRingActionId(actionId);
}

void HadrixWidget::clickedCanvasLabel()
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->clickedCanvasLabel();
}

void HadrixWidget::closeActionRingWidgetAnimation()
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->closeActionRingWidgetAnimation();
}

void HadrixWidget::closeActionRingWidgetSteps()
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->closeActionRingWidgetSteps();
}

void HadrixWidget::showActionRingWidget()
{
    if (OrvoHadrixActionRingWidget *ring = RACtionWidget())
        ring->showActionRingWidget();
}

QList<KXActionCanvasLabel *> HadrixWidget::ringKeys() const
{
    OrvoHadrixActionRingWidget *ring = RACtionWidget();
    return ring ? ring->keys() : QList<KXActionCanvasLabel *>();
}
