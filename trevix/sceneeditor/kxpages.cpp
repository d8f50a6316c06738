/*
 * Shows the pages of a device's main scene as a row of numbered buttons and keeps the row in step
 * with the stored page list. createButtonAndMenus has to build the row before initPageWidget names
 * the buttons, makes missing pages and saves a changed list. Clicks, the menu and dragging then
 * change buttons, layout and stored list together, and sigPageChanged announces the page. Page
 * numbers start at 1 and equal layout positions, because a stretch sits at position 0; indexes
 * into m_pageButtons and the list start at 0.
 */
#include "sceneeditor/kxpages.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/keydeletequestion.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

const char kClickStyle[] = "QPushButton {  color: rgb(45, 45, 45); background-color: rgb(200, 200, 200); border: 2px "
                           "solid rgb(71, 71, 71); border-radius: 10px; }QPushButton:focus { outline: none; }";
const char kReleaseStyle[] = "QPushButton {  color: rgb(150, 150, 150); background-color: rgb(50, 50, 50); border: 2px "
                             "solid rgb(71, 71, 71); border-radius: 10px;}QPushButton:hover { background-color: rgb(60, "
                             "60, 60); }QPushButton:focus { outline: none; }";
const char kAddStyle[] = "QPushButton {    border: 2px groove gray;    border-radius: 10px;    padding: 2px 4px;    "
                         "font-size: 26px;    font-weight: bold;}QPushButton:pressed {    border: 2px;    border-radius: "
                         "10px;    padding: 2px 4px;}";
const char kClipboardName[] = "kxCopyPage";

// With this software id the pages are fixed in place: the + button is hidden and drags are
// swallowed.
bool isQuemo()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO");
}

QString text(const QString &key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, QString::fromUtf8(fallback));
}

std::function<int(QMessageBox &)> &messageRunner()
{
    static std::function<int(QMessageBox &)> runner;
    return runner;
}

int runBox(QMessageBox &box)
{
    return messageRunner() ? messageRunner()(box) : box.exec();
}

// A value that is not a string becomes an empty name, so positions stay aligned with the array.
QStringList stringsOf(const QJsonArray &array)
{
    QStringList names;
    for (const QJsonValue &value : array)
        names.append(value.toString());
    return names;
}

} // namespace

// ---- DraggableButton

DraggableButton::DraggableButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

// Starts a drag but still passes the press on, so that the button can also be clicked. The offset
// is the global pointer position minus the button's position in its parent: a press at global x
// 500 with the button at x 137 gives 363.
void DraggableButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && draggable) {
        dragActive = true;
        const QPointF global = event->globalPosition();
        dragOffset = QPoint(int(std::lround(global.x())), int(std::lround(global.y()))) - pos();
        event->accept();
    }
    QPushButton::mousePressEvent(event);
}

void DraggableButton::mouseReleaseEvent(QMouseEvent *event)
{
    dragActive = false;
    QPushButton::mouseReleaseEvent(event);
}

// Works out the lowest and highest x a drag may reach. Stretches count as items but have no
// widget, and the + button counts among the others. With three pages there are six items; at width
// 400, spacing 10 and buttons 32 wide, others is 96, left is 10 + (400 - 50 - 96) / 2 = 137 and
// right is 137 + 96 + 60 - 64 = 229.
QPair<int, int> DraggableButton::dragBounds() const
{
    // Without a layout or a parent both bounds are the present x, so the button stays where it is.
    if (!ownerLayout || !parentWidget())
        return {x(), x()};
    const int width = parentWidget()->width();
    const int spacing = ownerLayout->spacing();
    const int items = ownerLayout->count();
    int others = 0;
    for (int i = 0; i < items; ++i) {
        QWidget *widget = ownerLayout->itemAt(i)->widget();
        if (widget && widget != this)
            others += widget->width();
    }
    const int left = spacing + (width - (items - 1) * spacing - others) / 2;
    const int right = left + others + items * spacing - 2 * this->width();
    return {left, right};
}

// Moves the button sideways only and keeps its y. With an offset of 363 a pointer at global x 520
// gives x 157; a result outside dragBounds is set to the nearer bound.
void DraggableButton::mouseMoveEvent(QMouseEvent *event)
{
    if (dragActive && draggable && (event->buttons() & Qt::LeftButton)) {
        const int globalX = int(std::lround(event->globalPosition().x()));
        const QPair<int, int> bounds = dragBounds();
        int x = globalX - dragOffset.x();
        if (x < bounds.first)
            x = bounds.first;
        if (x > bounds.second)
            x = bounds.second;
        move(x, y());
        event->accept();
    }
    QPushButton::mouseMoveEvent(event);
}

// ---- KXPages

void KXPages::setMessageRunner(std::function<int(QMessageBox &)> runner)
{
    messageRunner() = std::move(runner);
}

// Builds an empty row and the page menu; the buttons come with createButtonAndMenus. One menu
// serves all buttons, so its actions work on menuTargetButton, which is set just before the menu
// pops up.
KXPages::KXPages(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    pageRowLayout = new QHBoxLayout;
    pageRowLayout->setContentsMargins(0, 0, 0, 0);
    pageRowLayout->setSpacing(10);
    outer->addLayout(pageRowLayout);
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }") + QString::fromLatin1(kReleaseStyle));

    copyPageAction = new QAction(text(QStringLiteral("PageCopy"), "页面复制"), this);
    pastePageAction = new QAction(text(QStringLiteral("PagePaste"), "页面粘贴"), this);
    deletePageAction = new QAction(text(QStringLiteral("PageDelete"), "页面删除"), this);
    m_pageMenu = new QMenu(this);
    QFile menuStyle(QStringLiteral(":/qss/QMenu.qss"));
    if (menuStyle.open(QIODevice::ReadOnly))
        m_pageMenu->setStyleSheet(QString::fromUtf8(menuStyle.readAll()));
    m_pageMenu->addAction(copyPageAction);
    m_pageMenu->addAction(pastePageAction);
    m_pageMenu->addSeparator();
    m_pageMenu->addAction(deletePageAction);
    connect(copyPageAction, &QAction::triggered, this, [this] { copyPage(menuTargetButton); });
    connect(pastePageAction, &QAction::triggered, this, [this] { pastePage(menuTargetButton); });
    connect(deletePageAction, &QAction::triggered, this, [this] { deletePage(menuTargetButton); });
    setMinimumWidth(240);
}

void KXPages::setClickStyle(QPushButton *button)
{
    if (button)
        button->setStyleSheet(QString::fromLatin1(kClickStyle));
}

void KXPages::setReleaseStyle(QPushButton *button)
{
    if (button)
        button->setStyleSheet(QString::fromLatin1(kReleaseStyle));
}

// Empties the row. takeAt hands over the layout item but not its widget, so each is deleted
// separately. The members are reset as well, since they would otherwise point to deleted buttons.
void KXPages::clearPageLayout()
{
    while (QLayoutItem *item = pageRowLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            delete widget;
        }
        delete item;
    }
    m_pageButtons.clear();
    m_addPageButton = nullptr;
    m_lastAddedPageButton = nullptr;
}

// Makes a button but adds it to neither the layout nor m_pageButtons; the caller does both. Its
// number is kept in the "index" property, which the handlers read, and "PageID" is set later to
// name its page. With keyboardCheck the menu is held back in a keyboard scene; keyboardScene is
// read when the menu is asked for, not when the button is made.
DraggableButton *KXPages::makePageButton(int number, bool keyboardCheck)
{
    auto *button = new DraggableButton(QString::number(number), this);
    button->setOwnerLayout(pageRowLayout);
    button->setFixedSize(32, 32);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    button->setProperty("index", number);
    setReleaseStyle(button);
    connect(button, &QPushButton::clicked, this, &KXPages::onPageClicked);
    QPointer<DraggableButton> guarded(button);
    connect(button, &QWidget::customContextMenuRequested, this, [this, guarded, keyboardCheck](const QPoint &) {
        if (!guarded || (keyboardCheck && keyboardScene))
            return;
        menuTargetButton = guarded;
        m_pageMenu->popup(QCursor::pos());
    });
    if (DeviceModelRecords::of(currentDeviceUUID).isDialPad())
        button->hide();
    // Dragging depends on this: eventFilter gets the button's moves and releases ahead of the
    // button.
    button->installEventFilter(this);
    return button;
}

// Rebuilds the row as stretch, page buttons, + button, stretch; the leading stretch puts page n at
// layout position n. A count of 0 still gives one page. The stored list is not read here, so
// initPageWidget has to follow.
void KXPages::createButtonAndMenus(int count, bool)
{
    if (pageRowLayout->count() > 0)
        clearPageLayout();
    pageRowLayout->addStretch();
    m_pageCount = count == 0 ? 1 : count;
    for (int i = 1; i <= m_pageCount; ++i) {
        DraggableButton *button = makePageButton(i, true);
        m_pageButtons.append(button);
        pageRowLayout->addWidget(button);
    }
    m_addPageButton = new QPushButton(QStringLiteral("+"), this);
    m_addPageButton->setFixedSize(32, 32);
    m_addPageButton->setToolTip(text(QStringLiteral("NewPage"), "新增页面"));
    m_addPageButton->setStyleSheet(QString::fromLatin1(kAddStyle));
    connect(m_addPageButton, &QPushButton::clicked, this, &KXPages::addPage);
    pageRowLayout->addWidget(m_addPageButton);
    if (isQuemo()) {
        m_addPageButton->hide();
        m_addPageButton->setEnabled(false);
    }
    pageRowLayout->addStretch();
    // The pages known from the last build, page 1 highlighted until the next build.
    for (int i = 0; i < m_pageButtons.size() && i < m_pageNames.size(); ++i)
        m_pageButtons[i]->setProperty("PageID", m_pageNames.at(i));
    gotoPage(1);
}

// Fills in the main scene's name and path if either is missing: from the saved device setting,
// else from the first scene the store lists, else by creating one. The last two results are saved
// as the device's setting. With forUpdate the list is asked for by device id alone, and its first
// scene counts only if the serial number matches.
void KXPages::resolveMainScene(bool forUpdate)
{
    if (currentMainProfileName.isEmpty() || currentMainProfilePath.isEmpty())
        Utilities::getDeviceConfig(currentDeviceUUID, currentMainProfileName, currentMainProfilePath,
                                   currentDeviceSerialNumber);
    if (!currentMainProfileName.isEmpty() && !currentMainProfilePath.isEmpty())
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QList<ProfileInformation> scenes = forUpdate
        ? store->getProfileInformationList(currentDeviceUUID)
        : store->getDeviceSerialNumberProfileNameList(currentDeviceUUID, currentDeviceSerialNumber);
    if (!scenes.isEmpty()
        && (scenes.first().DeviceSerialNumber == currentDeviceSerialNumber
            || (!forUpdate && scenes.first().sceneCategory == QLatin1String("TrevixProfileTest")))) {
        currentMainProfileName = scenes.first().folderName;
        currentMainProfilePath = scenes.first().folderPath;
    } else {
        const ProfileData created = store->createProfile(currentDeviceUUID, currentDeviceSerialNumber);
        currentMainProfileName = created.folderName;
        currentMainProfilePath = created.folderPath;
    }
    Utilities::saveDeviceConfig(currentDeviceUUID, currentMainProfileName, currentMainProfilePath,
                                currentDeviceSerialNumber, QString());
}

// Reads the page object from the store at each call. The caller gets a copy, so a change takes
// effect only once it is handed back for saving.
QJsonObject KXPages::getPages()
{
    resolveMainScene(false);
    return KXProfileManager::instance()->getProfilePages(currentMainProfileName, currentMainProfilePath);
}

void KXPages::updatePages(const QJsonObject &pages, bool writeSoon)
{
    resolveMainScene(true);
    KXProfileManager::instance()->saveProfilePages(pages, currentMainProfileName, currentMainProfilePath, writeSoon);
}

// Also renews keyboardScene, since hasIsKeyBoardField keeps its answer there for the page menu and
// the drag filter.
void KXPages::refreshAddButton()
{
    if (!m_addPageButton)
        return;
    const bool keyboard = !currentMainProfilePath.isEmpty()
        && hasIsKeyBoardField(currentMainProfilePath + QStringLiteral("/manifest.json"));
    const bool hidden = keyboard || isQuemo() || DeviceModelRecords::of(currentDeviceUUID).isDialPad();
    m_addPageButton->setVisible(!hidden);
}

// Brings the buttons and the stored list together; an empty pageData means the list is read from
// the store. Buttons are named first, then missing pages are made, the current number is set,
// empty entries are dropped and a changed list is saved, so that the signal goes out last, when
// all of this is settled. Without buttons it returns early.
void KXPages::initPageWidget(const QJsonObject &pageData, bool emitChange)
{
    if (DeviceModelRecords::of(currentDeviceUUID).isDialPad() && m_addPageButton)
        m_addPageButton->hide();
    if (m_pageButtons.isEmpty())
        return;
    KXProfileManager *store = KXProfileManager::instance();
    QJsonObject pages = pageData.isEmpty() ? getPages() : pageData;
    const QJsonValue stored = pages.value(QLatin1String("Pages"));
    QJsonArray list = stored.isArray() ? stored.toArray() : QJsonArray();
    pageNumbers.clear();
    // Makes the page for a position counted from 1 and appends its name. If creation yields an
    // empty name, it stays in the list for now, so that the loop below still ends, and is dropped
    // before saving.
    const auto makePage = [&](int position) {
        const ProfileData page = store->createPageProfile(currentDeviceUUID, currentMainProfileName, QJsonObject());
        if (!page.folderName.isEmpty())
            store->addVarnokProDefaultActionsToProfile(page.folderName, page.folderPath);
        list.append(page.folderName);
        m_pageButtons[position - 1]->setProperty("PageID", page.folderName);
        pageNumbers.insert(page.folderName, position);
    };
    // With no list yet, the main scene itself becomes page 1 and the current page; the remaining
    // buttons get new pages.
    if (list.isEmpty()) {
        currentPageID = currentMainProfileName;
        pages.insert(QStringLiteral("Current"), currentPageID);
        list.append(currentPageID);
        m_pageButtons.first()->setProperty("PageID", currentPageID);
        pageNumbers.insert(currentPageID, 1);
        for (int i = 2; i <= m_pageButtons.size(); ++i)
            makePage(i);
    } else {
        currentPageID = pages.value(QLatin1String("Current")).toString();
        const int shown = qMin(int(list.size()), int(m_pageButtons.size()));
        for (int i = 1; i <= shown; ++i) {
            const QString id = list.at(i - 1).toString();
            m_pageButtons[i - 1]->setProperty("PageID", id);
            // For a name listed twice the first position counts, as in renumberButtons.
            if (!pageNumbers.contains(id))
                pageNumbers.insert(id, i);
        }
        // With two listed pages and four buttons this makes pages 3 and 4; makePage lengthens the
        // list, which ends the loop.
        while (list.size() < m_pageCount && list.size() < m_pageButtons.size())
            makePage(int(list.size()) + 1);
    }
    // The current page's number follows "Current", also after pages were made.
    currentPageIndex = currentPageNumber = pageNumbers.value(currentPageID, 0);
    // Runs from the end, because removeAt shifts the entries behind the removed one.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (!list.at(i).isString() || list.at(i).toString().isEmpty())
            list.removeAt(i);
    }
    m_pageNames = stringsOf(list);
    // An unchanged list is not written back. A missing value, or one that is no array, counts as a
    // change.
    if (list != stored.toArray() || !stored.isArray()) {
        pages.insert(QStringLiteral("Pages"), list);
        updatePages(pages);
    }
    refreshAddButton();
    changedCurrentPageButtonStyle();
    if (emitChange)
        emit sigPageChanged(currentPageID);
}

void KXPages::changedCurrentPageButtonStyle()
{
    for (DraggableButton *button : std::as_const(m_pageButtons)) {
        if (button->property("PageID").toString() == currentPageID)
            setClickStyle(button);
        else
            setReleaseStyle(button);
    }
}

// Finds the clicked button through sender(), so it works only when called by a signal. The
// highlight is set and "Current" handed to the store before sigPageChanged goes out, so receivers
// meet the new state.
void KXPages::onPageClicked()
{
    auto *button = qobject_cast<DraggableButton *>(sender());
    if (!button || !m_pageButtons.contains(button))
        return;
    const QString id = button->property("PageID").toString();
    const int number = button->property("index").toInt();
    // Buttons the page list names no page for are told apart by their number.
    if (id == currentPageID && (!id.isEmpty() || number == currentPageNumber))
        return;
    currentPageID = id;
    currentPageIndex = currentPageNumber = id.isEmpty() ? number : pageNumbers.value(id, 0);
    changedCurrentPageButtonStyle();
    if (!id.isEmpty()) {
        QJsonObject pages = getPages();
        pages.insert(QStringLiteral("Current"), id);
        updatePages(pages, true);
    }
    // A receiver of the signal may rebuild the row and delete this button, so it is used
    // afterwards only if it still exists.
    const QPointer<DraggableButton> guarded(button);
    // A page the list does not name still changes: the view then reports it as missing.
    emit sigPageChanged(id.isEmpty() ? QString::number(number) : id);
    if (guarded)
        currentPageIndex = currentPageNumber = guarded->property("index").toInt();
}

// Marks a page as current in the bar alone: unlike clickPage it neither stores "Current" nor emits
// sigPageChanged. A number outside the row returns false and changes nothing.
bool KXPages::gotoPage(int page)
{
    if (page < 1 || page > m_pageButtons.size())
        return false;
    currentPageID = m_pageButtons.at(page - 1)->property("PageID").toString();
    currentPageIndex = currentPageNumber = page;
    changedCurrentPageButtonStyle();
    return true;
}

// Goes through click(), so the page changes by the same path as for the user, with saving and
// signal.
void KXPages::clickPage(int page)
{
    if (page >= 1 && page <= m_pageButtons.size())
        m_pageButtons.at(page - 1)->click();
}

// Tries the remembered number first and falls back to the first button with the current name. The
// number matters when several buttons share a name or have none, where the name alone would always
// give the first of them. The result is an index from 0, or -1.
int KXPages::currentButtonPosition() const
{
    if (currentPageNumber >= 1 && currentPageNumber <= m_pageButtons.size()
        && m_pageButtons.at(currentPageNumber - 1)->property("PageID").toString() == currentPageID)
        return currentPageNumber - 1;
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons.at(i)->property("PageID").toString() == currentPageID)
            return i;
    }
    return -1;
}

// Wraps round: of five buttons, the one before index 0 is index 4. Nothing happens when no button
// is current.
void KXPages::previousPage()
{
    const int i = currentButtonPosition();
    if (i >= 0)
        m_pageButtons.at(i == 0 ? m_pageButtons.size() - 1 : i - 1)->click();
}

// Wraps round the other way: of five buttons, index 4 is followed by index 0.
void KXPages::nextPage()
{
    const int i = currentButtonPosition();
    if (i >= 0)
        m_pageButtons.at(i == m_pageButtons.size() - 1 ? 0 : i + 1)->click();
}

// Until a page list is known, page 1 is the main scene itself. A number outside the list gives an
// empty string, since QList::value returns a default there.
QString KXPages::pageFolderName(int page) const
{
    if (page == 1 && m_pageNames.isEmpty())
        return currentMainProfileName;
    return m_pageNames.value(page - 1);
}

// The main scene's own folder serves as its first page; other pages lie below it in profiles.
QString KXPages::pagePathOf(const QString &pageId) const
{
    if (pageId == currentMainProfileName)
        return currentMainProfilePath;
    return QDir::toNativeSeparators(currentMainProfilePath + QStringLiteral("/profiles/") + pageId);
}

// Takes the name from the stored list by the current number, not from the button. The result is
// empty if the number is 0, for no current page, or lies past the end of the list.
QString KXPages::getPages_FileName()
{
    const QJsonValue list = getPages().value(QLatin1String("Pages"));
    if (!list.isArray() || currentPageNumber < 1 || currentPageNumber > list.toArray().size())
        return QString();
    return list.toArray().at(currentPageNumber - 1).toString();
}

QString KXPages::getPages_FilePath()
{
    const QString name = getPages_FileName();
    return name.isEmpty() ? QString() : pagePathOf(name);
}

// More than a query: the answer is kept in keyboardScene, so asking about another scene's manifest
// would change how the menu and dragging behave in this one.
bool KXPages::hasIsKeyBoardField(QString manifestPath, bool *value)
{
    keyboardScene = false;
    keyboardScene = KXProfileManager::instance()->hasIsKeyBoardField(manifestPath, value);
    return keyboardScene;
}

// Has to run after m_pageButtons changes its order or length. Numbers, texts and pageNumbers are
// rebuilt from the button order, then the current page is looked up by name; 0 means that it is no
// longer in the row.
void KXPages::renumberButtons()
{
    pageNumbers.clear();
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        m_pageButtons[i]->setProperty("index", i + 1);
        m_pageButtons[i]->setText(QString::number(i + 1));
        const QString id = m_pageButtons[i]->property("PageID").toString();
        if (!pageNumbers.contains(id))
            pageNumbers.insert(id, i + 1);
    }
    currentPageIndex = currentPageNumber = pageNumbers.value(currentPageID, 0);
}

void KXPages::showRefusal(const QString &titleKey, const char *titleDefault, const QString &textKey,
                          const char *textDefault)
{
    QMessageBox box(QMessageBox::Critical, text(titleKey, titleDefault), text(textKey, textDefault), QMessageBox::Ok,
                    this);
    box.setStyleSheet(QStringLiteral("QLabel { color: white;}"));
    runBox(box);
}

// Adds only the button and the higher count. initPageWidget then finds the stored list shorter
// than the count, makes the page and saves the list, so the button must be in m_pageButtons before
// that call.
void KXPages::addPage()
{
    if (m_pageCount >= kMostPages) {
        showRefusal(QStringLiteral("AddFailed"), "添加失败", QStringLiteral("AddFailedTip"), "目前只能添加10个");
        return;
    }
    ++m_pageCount;
    DraggableButton *button = makePageButton(m_pageCount, false);
    m_pageButtons.append(button);
    // Thanks to the leading stretch the new count is also the layout position: a fourth page goes
    // to position 4 and moves the + button from 4 to 5.
    pageRowLayout->insertWidget(m_pageCount, button);
    initPageWidget(QJsonObject(), true);
    m_lastAddedPageButton = button;
}

// Records the page's actions and its folder path. The actions are read now, so later edits to the
// page are not pasted, while its images are fetched from the folder only when pasting.
void KXPages::copyPage(DraggableButton *target)
{
    if (!target)
        return;
    const int n = target->property("index").toInt();
    const QJsonArray list = getPages().value(QLatin1String("Pages")).toArray();
    if (n < 1 || n > list.size())
        return;
    const QString name = list.at(n - 1).toString();
    copiedPagePath = pagePathOf(name);
    copiedActions = KXProfileManager::instance()
                        ->getProfileData(name, copiedPagePath)
                        .manifest.object()
                        .value(QLatin1String("Actions"))
                        .toObject();
    // The record travels as an object name and dynamic properties, not as a MIME format, and
    // pastePage knows it by that name. The clipboard takes ownership in setMimeData.
    auto *record = new QMimeData;
    record->setObjectName(QString::fromLatin1(kClipboardName));
    record->setProperty("deviceUUID", currentDeviceUUID);
    record->setProperty("actionsObject", copiedActions);
    // The page's folder comes along, so that its images follow into any bar of the device.
    record->setProperty("pagePath", copiedPagePath);
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setMimeData(record);
}

// Puts a copy of the recorded page right behind the target, for a record with the same device id
// only. The list has to be saved before the click at the end, because the click handler reads it
// again, sets "Current" and writes it back.
void KXPages::pastePage(DraggableButton *target)
{
    const QMimeData *record = QApplication::clipboard()->mimeData();
    if (!record || record->objectName() != QLatin1String(kClipboardName)
        || record->property("deviceUUID").toString() != currentDeviceUUID)
        return;
    copiedActions = record->property("actionsObject").toJsonObject();
    const QString sourcePath = record->property("pagePath").toString();
    if (m_pageCount >= kMostPages) {
        setStyleSheet(styleSheet() + QStringLiteral("QMessageBox QLabel { color: white; }"));
        showRefusal(QStringLiteral("AddFailed"), "添加失败", QStringLiteral("AddFailedTip"), "目前只能添加10个");
        return;
    }
    if (!target)
        return;
    const int d = target->property("index").toInt();
    QJsonObject pages = getPages();
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData page = store->copyPageProfile(currentDeviceUUID, currentMainProfileName, copiedActions);
    ++m_pageCount;
    DraggableButton *button = makePageButton(m_pageCount, false);
    button->setProperty("PageID", page.folderName);
    // The target's number, counted from 1, is also the index just behind it: pasting on page 2 of
    // three inserts at index 2 here and at position 3 in the layout.
    m_pageButtons.insert(qBound(0, d, int(m_pageButtons.size())), button);
    pageRowLayout->insertWidget(qBound(0, d, int(m_pageButtons.size()) - 1) + 1, button);
    list.insert(qBound(0, d, int(list.size())), page.folderName);
    pages.insert(QStringLiteral("Pages"), list);
    const QString imagesFrom = QDir::toNativeSeparators((sourcePath.isEmpty() ? copiedPagePath : sourcePath)
                                                        + QStringLiteral("/Images"));
    if (!page.folderName.isEmpty() && !imagesFrom.isEmpty() && QFileInfo(imagesFrom).isDir())
        Utilities::copyDirectoryFiles(imagesFrom, QDir::toNativeSeparators(page.folderPath + QStringLiteral("/Images")),
                                      true);
    pages.insert(QStringLiteral("Current"), page.folderName);
    renumberButtons();
    updatePages(pages);
    m_pageNames = stringsOf(list);
    // The bar shows the page the manifest now calls current.
    currentPageID = QString();
    // Runs the usual page change for the new button, including the highlight and sigPageChanged.
    button->click();
}

// Counts the entries under "Actions" with a non-empty "UUID"; an entry without one does not count
// as a key.
int KXPages::keysOnPage(const QString &pageId) const
{
    const QString path = pagePathOf(pageId);
    if (path.isEmpty())
        return 0;
    // What the store holds: a waiting edit before the file.
    const QJsonObject manifest =
        KXProfileManager::instance()->readProfile(QDir(path).filePath(QStringLiteral("manifest.json"))).object();
    int count = 0;
    const QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
        count += it.value().toObject().value(QLatin1String("UUID")).toString().isEmpty() ? 0 : 1;
    return count;
}

// The refusals and the question come first, while nothing stored has changed. After them the
// page's folder goes, then its list entry and button, and the shortened list is saved before
// sigPageChanged goes out.
void KXPages::deletePage(DraggableButton *target)
{
    QJsonObject pages = getPages();
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    if (list.size() <= 1) {
        setStyleSheet(styleSheet() + QStringLiteral("QMessageBox QLabel { color: white; }"));
        showRefusal(QStringLiteral("DeleteFailed"), "删除失败", QStringLiteral("DeleteFailedTip"), "至少留存一个");
        return;
    }
    if (!target)
        return;
    const int c = target->property("index").toInt();
    if (c < 1 || c > list.size() || list.at(c - 1).toString().isEmpty()) {
        qWarning() << "KXPages delete page: invalid index or empty page name, skip"
                   << "index =" << c << "pageCount =" << list.size();
        return;
    }
    const QString name = list.at(c - 1).toString();
    // The main scene's own keys are its first page: removing that entry would hide them. The
    // refusal says so, since the scene still has other pages.
    if (name == currentMainProfileName) {
        setStyleSheet(styleSheet() + QStringLiteral("QMessageBox QLabel { color: white; }"));
        showRefusal(QStringLiteral("DeleteFailed"), "删除失败", QStringLiteral("DeleteFirstPageTip"),
                    "第一页是场景本身的按键，不能删除。");
        return;
    }
    // A page with keys goes only as a key goes: after the same question, unless the user
    // asked not to be asked again.
    const int keys = keysOnPage(name);
    // One key has a text of its own: "its 1 keys" is no English.
    const QString question = keys == 1
        ? text(QStringLiteral("SureDeletePageOneKey"), "确定要删除第 %1 页及其 %2 个按键吗？")
        : text(QStringLiteral("SureDeletePage"), "确定要删除第 %1 页及其 %2 个按键吗？");
    // A page without keys goes unasked. arg fills %1 before %2, so the page number has to be
    // passed ahead of the key count.
    if (keys > 0 && Utilities::getShowQueryDeleteActionDialogFlag() && !askKeyDeleteQuestion(question.arg(c).arg(keys)))
        return;
    // Only a page folder of this main scene goes, with the folder sub-scenes it names.
    if (!SceneFolders::subSceneFolder(currentMainProfilePath, name).isEmpty())
        KXProfileManager::instance()->deletePageProfile(name, currentMainProfileName);
    list.removeAt(c - 1);
    pages.insert(QStringLiteral("Pages"), list);
    if (c - 1 < m_pageButtons.size()) {
        DraggableButton *button = m_pageButtons.takeAt(c - 1);
        pageRowLayout->removeWidget(button);
        button->setParent(nullptr);
        // deleteLater keeps the button alive until control is back in the event loop, so an event
        // still being handled for it does not meet a deleted object.
        button->deleteLater();
    }
    // If the shown page goes, the first entry left becomes current; list has already lost the
    // deleted name, so it cannot be picked again.
    if (name == currentPageID || c == currentPageIndex) {
        currentPageID = list.first().toString();
        pages.insert(QStringLiteral("Current"), currentPageID);
    }
    m_pageCount = qMax(0, m_pageCount - 1);
    renumberButtons();
    m_pageNames = stringsOf(list);
    updatePages(pages);
    changedCurrentPageButtonStyle();
    emit sigPageChanged(currentPageID);
}

// Exchanges two pages, given by index from 0, in the layout, the button list and the stored list.
// Equal or out-of-range indexes return before anything changes. sigPageChanged is not emitted: the
// current page keeps its name and at most its number changes.
void KXPages::swapA_B(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= m_pageCount || b >= m_pageCount || a >= m_pageButtons.size()
        || b >= m_pageButtons.size())
        return;
    const int itemA = pageRowLayout->indexOf(m_pageButtons.at(a));
    const int itemB = pageRowLayout->indexOf(m_pageButtons.at(b));
    if (itemA < 0 || itemB < 0)
        return;
    QWidget *low = pageRowLayout->itemAt(qMin(itemA, itemB))->widget();
    QWidget *high = pageRowLayout->itemAt(qMax(itemA, itemB))->widget();
    pageRowLayout->removeWidget(high);
    pageRowLayout->removeWidget(low);
    // The lower place has to be filled first: for positions 2 and 4, inserting at 4 and then at 2
    // would push the first widget on to 5.
    pageRowLayout->insertWidget(qMin(itemA, itemB), high);
    pageRowLayout->insertWidget(qMax(itemA, itemB), low);
    m_pageButtons.swapItemsAt(a, b);
    QJsonObject pages = getPages();
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    if (a < list.size() && b < list.size()) {
        const QJsonValue first = list.at(a);
        list.replace(a, list.at(b));
        list.replace(b, first);
        pages.insert(QStringLiteral("Pages"), list);
        KXProfileManager::instance()->saveProfilePages(pages, currentMainProfileName, currentMainProfilePath);
    }
    renumberButtons();
    initPageWidget(QJsonObject(), false);
    pageRowLayout->activate();
}

// Exchanges the dragged button with the first other one it covers by at least half that one's
// width, 16 of 32 pixels. The stored list is saved at each exchange, while the numbers on the
// buttons wait for the release; pagesReordered tells eventFilter that this is due. Both rectangles
// are in global coordinates, so they can be compared directly.
void KXPages::exchangeDuringDrag(DraggableButton *dragged)
{
    const QRect draggedRect(dragged->mapToGlobal(QPoint(0, 0)), dragged->size());
    for (DraggableButton *other : std::as_const(m_pageButtons)) {
        if (other == dragged)
            continue;
        const QRect otherRect(other->mapToGlobal(QPoint(0, 0)), other->size());
        if (otherRect.intersected(draggedRect).width() < otherRect.width() / 2)
            continue;
        const int itemDragged = pageRowLayout->indexOf(dragged);
        const int itemOther = pageRowLayout->indexOf(other);
        if (itemDragged < 0 || itemOther < 0)
            return;
        const int low = qMin(itemDragged, itemOther);
        const int high = qMax(itemDragged, itemOther);
        QWidget *lowWidget = pageRowLayout->itemAt(low)->widget();
        QWidget *highWidget = pageRowLayout->itemAt(high)->widget();
        pageRowLayout->removeWidget(highWidget);
        pageRowLayout->removeWidget(lowWidget);
        pageRowLayout->insertWidget(low, highWidget);
        pageRowLayout->insertWidget(high, lowWidget);
        // Layout positions are one higher than button indexes because of the leading stretch:
        // positions 2 and 3 are buttons 1 and 2.
        m_pageButtons.swapItemsAt(itemDragged - 1, itemOther - 1);
        QJsonObject pages = getPages();
        QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
        const int a = itemDragged - 1;
        const int b = itemOther - 1;
        if (a >= 0 && b >= 0 && a < list.size() && b < list.size()) {
            const QJsonValue first = list.at(a);
            list.replace(a, list.at(b));
            list.replace(b, first);
            pages.insert(QStringLiteral("Pages"), list);
            KXProfileManager::instance()->saveProfilePages(pages, currentMainProfileName, currentMainProfilePath);
        }
        pagesReordered = true;
        // The loop must end here, since the list it runs over has just been changed; a further
        // exchange waits for the next move.
        return;
    }
}

// Gets a page button's events ahead of the button. An exchange is therefore judged on where the
// previous move left it, and the button moves itself afterwards. Returning true swallows the move,
// which keeps the pages in place in a keyboard scene.
bool KXPages::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<DraggableButton *>(watched);
    if (!button || !m_pageButtons.contains(button))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove && button->isDragActive()) {
        if (keyboardScene || isQuemo())
            return true;
        exchangeDuringDrag(button);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        button->setDragActive(false);
        // After an exchange the numbers and page names are settled once, at the release, and
        // sigPageChanged is sent; a plain click skips this.
        if (pagesReordered) {
            renumberButtons();
            initPageWidget(QJsonObject(), true);
            pagesReordered = false;
            event->accept();
        }
        // The drag moved the button outside the layout's control, so a fresh layout pass puts it
        // into its slot, even if nothing was exchanged.
        pageRowLayout->invalidate();
        pageRowLayout->activate();
    }
    return QWidget::eventFilter(watched, event);
}
