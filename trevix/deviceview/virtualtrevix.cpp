/*
 * Builds the grid of keys for the virtual device and keeps the floating window in step with it.
 * Each key has a cell in the window at the same list index: the key sends its picture to the cell,
 * and a click on the cell runs the key's action. setRCLayout adds and removes such pairs, hands
 * the keys to the device view, reloads the page and then lays out the window. Changes of the row
 * or column count from the settings pass through this class, while size, colour, opacity, hiding
 * and moving go straight to the window.
 */
#include "deviceview/virtualtrevix.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/virtualtrevixconfig.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/virtualdevicelabel.h"
#include "deviceview/virtualdevicewidget.h"
#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"

#include <QGridLayout>
#include <QJsonObject>

namespace {

const QString kModel = DeviceModelRecords::virtualDeviceKey();

} // namespace

VirtualTrevix::VirtualTrevix(KXDeviceDisplayWidget *view, DeviceController *controller)
    : QWidget(nullptr), m_view(view), m_controller(controller)
{
    // The keys in the device's own order, as the device view shows them (left to right).
    setLayoutDirection(Qt::LeftToRight);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_window = new VirtualDeviceWidget;
    m_window->setLayoutDirection(Qt::LeftToRight);
    // The callback reads m_keys at the time of the call, so the window sees the current keys
    // without being told of changes.
    m_window->setKeySource([this] { return DeviceViewKeys::of(m_keys); });
}

VirtualTrevix::~VirtualTrevix()
{
    // The window reads the key list; it goes first.
    delete m_window;
}

// These are the window's counts. Within setRCLayout they still hold the old layout until the page
// has been reloaded.
QPair<int, int> VirtualTrevix::getRCLayout() const
{
    if (!m_window)
        return {0, 0};
    return {m_window->getRows(), m_window->getColumns()};
}

// The grid fits into 500 x 300 with keys of at most 90: 3 rows by 5 columns allow 100 both ways
// and give 90, while 4 by 8 give min(62, 75) = 62.
int VirtualTrevix::keySide(int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return 0;
    return qMin(qMin(500 / columns, 300 / rows), 90);
}

bool VirtualTrevix::ConnectKXLabelToFunc(KXActionCanvasLabel *key)
{
    if (!key || !m_view)
        return false;
    KXDeviceDisplayWidget *view = m_view.data();
    connect(key, &KXActionCanvasLabel::doubleClickedFolderAction, view, &KXDeviceDisplayWidget::displayChildWidget);
    connect(key, &KXActionCanvasLabel::doubleClickedReturnAction, view, &KXDeviceDisplayWidget::displayParentWidget);
    connect(key, &KXActionCanvasLabel::sigPreviousPage, view, &KXDeviceDisplayWidget::gotoPreviousPage);
    connect(key, &KXActionCanvasLabel::sigNextPage, view, &KXDeviceDisplayWidget::gotoNextPage);
    connect(key, &KXActionCanvasLabel::sigGotoPage, view, &KXDeviceDisplayWidget::gotoPage);
    // The page bar is looked up at each signal, not at connection time, and the signal's string is
    // not used.
    connect(key, &KXActionCanvasLabel::sigGotoFirstPage, view, [view](const QString &) {
        if (view->pageBar())
            view->pageBar()->gotoPage(1);
    });
    return true;
}

// Makes a key and its cell and puts the cell into the window's list at index. The caller must put
// the key into m_keys at that same index, or clicks and pictures no longer match the layout.
KXActionCanvasLabel *VirtualTrevix::createKey(int row, int column, int index)
{
    auto *key = new KXActionCanvasVirtualDeviceLabel(m_controller.data());
    const QString serial = m_view ? m_view->getCurrentDeviceSerialNumber() : QString();
    ConnectKXLabelToFunc(key);
    key->setFallbackDeviceIdentity(kModel, serial);
    key->setThisSerialNumber(serial);
    // The row stride is kMaxCount and not the current column count, so a key keeps its location
    // when columns are added or removed, although its list index changes.
    key->setLocation(row * kMaxCount + column);
    const QPoint cell = Utilities::getCoordinatesByLocation(kModel, key->getLocation());
    // A negative coordinate means there is no position to take over, and the key's row, column and
    // storage coordinates are left alone.
    if (cell.x() >= 0 && cell.y() >= 0) {
        static_cast<DeviceViewSceneKey &>(*key).setColumn(cell.x());
        static_cast<DeviceViewSceneKey &>(*key).setRow(cell.y());
        static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()));
    }
    key->setController(QStringLiteral("Keypad"));
    if (m_view)
        key->installEventFilter(m_view);

    auto *face = new VirtualDeviceLabel(m_window);
    const int size = m_window->RLabelWidth();
    // The window reports -1 until a size has been set; the cell then keeps the size from its own
    // constructor.
    if (size >= 0 && size <= 100)
        face->changedLabelSize(size);
    connect(key, &KXActionCanvasLabel::sigIconChanged, face, &VirtualDeviceLabel::onPixmapChanged);
    connect(key, &KXActionCanvasLabel::sigupdateVirtualLayout, m_window, &VirtualDeviceWidget::UpdateShow);
    const QPointer<KXActionCanvasLabel> guarded(key);
    // With the key as context object the connection ends when the key is deleted.
    connect(face, &VirtualDeviceLabel::sigClicking, key, [guarded](int) {
        if (guarded)
            guarded->performAction(true, true, 50, QString(), -1);
    });
    connect(face, &VirtualDeviceLabel::sigWidgetMove, m_window, &VirtualDeviceWidget::onWidgetMove);
    m_window->insertCell(index, face);
    return key;
}

// Removes the key and its cell together, which keeps both lists aligned. Later indexes drop by
// one, so callers that remove several go from the highest index down.
void VirtualTrevix::removeKey(int index)
{
    if (index < 0 || index >= m_keys.size())
        return;
    KXActionCanvasLabel *key = m_keys.takeAt(index);
    if (VirtualDeviceLabel *face = m_window->takeCell(index)) {
        face->hide();
        // Deletion waits for the event loop, so the cell is hidden at once to disappear from the
        // window now.
        face->deleteLater();
    }
    if (key) {
        m_grid->removeWidget(key);
        key->hide();
        key->deleteLater();
    }
}

// Returns true only if the layout changed; invalid counts and the current layout both give false.
// Rows are handled first with the old column count, then columns with the new row count, and
// m_rows and m_columns must keep their old values until both steps are done.
bool VirtualTrevix::setRCLayout(int rows, int columns, bool store)
{
    // Counts below 1 would leave no grid and divide by zero in the key side.
    if (rows < 1 || columns < 1 || rows > kMaxCount || columns > kMaxCount)
        return false;
    if (rows == m_rows && columns == m_columns)
        return false;
    const int side = keySide(rows, columns);
    QList<KXActionCanvasLabel *> created;

    if (rows < m_rows) {
        for (int r = m_rows - 1; r >= rows; --r) {
            // Going from 3 to 2 rows of 5 removes the indexes 14 down to 10, the tail of the list.
            for (int c = m_columns - 1; c >= 0; --c)
                removeKey(r * m_columns + c);
        }
    } else {
        // New rows go at the end, still with the old column count. If that is 0, nothing is added
        // here and the column step makes every key.
        for (int r = m_rows; r < rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                KXActionCanvasLabel *key = createKey(r, c, int(m_keys.size()));
                m_keys.append(key);
                m_grid->addWidget(key, r, c);
                created.append(key);
            }
        }
    }
    if (columns < m_columns) {
        for (int r = rows - 1; r >= 0; --r) {
            // Uses the old stride, which stays valid because removal starts at the end: 2 rows
            // going from 5 to 3 columns lose 9, 8, 4 and 3.
            for (int c = m_columns - 1; c >= columns; --c)
                removeKey(r * m_columns + c);
        }
    } else {
        for (int r = 0; r < rows; ++r) {
            for (int c = m_columns; c < columns; ++c) {
                // Uses the new stride, since the rows before this one are already widened: 2 rows
                // going from 3 to 5 columns gain 3 and 4, then 8 and 9.
                const int index = r * columns + c;
                KXActionCanvasLabel *key = createKey(r, c, index);
                m_keys.insert(index, key);
                m_grid->addWidget(key, r, c);
                created.append(key);
            }
        }
    }
    m_columns = columns;
    m_rows = rows;

    for (KXActionCanvasLabel *key : std::as_const(m_keys)) {
        key->setFixedSize(side, side);
        static_cast<DeviceViewSceneKey &>(*key).changeStyles(false);
    }
    if (m_view)
        m_view->setVirtualKeys(m_keys);
    reloadScene();
    if (store) {
        QJsonObject layout;
        layout.insert(QStringLiteral("Column"), columns);
        layout.insert(QStringLiteral("Row"), rows);
        KXProfileManager::instance()->setJsonValue(QStringLiteral("RCLayout"), layout);
    }
    // The window needs the new counts before refreshFaces, whose UpdateShow places the cells by
    // them.
    m_window->setRows(rows);
    m_window->setColumns(columns);
    refreshFaces();
    // Carries just the keys made in this call, so receivers need not connect the older ones again;
    // the list is empty when the grid only shrank.
    emit sigConnectActionCanvasLabelSignal(created);
    return true;
}

// Loads the current page again by reporting it to the view as changed; without a view, a page bar
// or a page name nothing happens.
void VirtualTrevix::reloadScene()
{
    if (!m_view || !m_view->pageBar())
        return;
    KXPages *pages = m_view->pageBar();
    const QString scene = pages->getCurrentProfileName();
    if (!scene.isEmpty())
        m_view->onPageChanged(scene);
}

void VirtualTrevix::refreshFaces()
{
    for (KXActionCanvasLabel *key : std::as_const(m_keys)) {
        if (key)
            key->sendThisPixmap();
    }
    m_window->UpdateShow();
}

// The flag tells whether value is the row or the column count; the other count stays.
void VirtualTrevix::onSettingsetRCLayoutSig(bool rowsChanged, int value)
{
    const bool changed = rowsChanged ? setRCLayout(value, m_columns, true) : setRCLayout(m_rows, value, true);
    // New cells start with their own default colours, opacity and movability, so the stored look
    // has to be applied to them.
    if (changed)
        applyStoredLook();
}

void VirtualTrevix::applyStoredLook()
{
    const VirtualTrevixConfig config = Utilities::getVirtualTrevixConfig();
    m_window->changedLabelSize(config.keySize);
    // Opacity and background colour may come in either order, because each setter preserves the
    // part that the other one sets.
    m_window->setLabelTransparency(config.opacity);
    m_window->setLabelBackgroundColor(config.backgroundColor);
    m_window->setLabelBorderColor(config.borderColor);
    m_window->setNullLabelisHide(config.hideUnusedKeys);
    m_window->setWidgetIsMove(config.movable);
}

// Meant to be called once per settings window, since a second call would double every connection.
void VirtualTrevix::connectSettingsWindow(KXSetting *settings)
{
    if (!settings)
        return;
    // Goes through this class because a new layout also creates or removes keys, which the window
    // cannot do.
    connect(settings, &KXSetting::sigChangedVirtualTrevixRCLayout, this, &VirtualTrevix::onSettingsetRCLayoutSig);
    connect(settings, &KXSetting::sigChangedVirtualTrevixLabelSize, m_window, &VirtualDeviceWidget::changedLabelSize);
    connect(settings, &KXSetting::sigChangedVirtualTrevixLabelTransparency, m_window,
            &VirtualDeviceWidget::setLabelTransparency);
    connect(settings, &KXSetting::sigChangedVirtualTrevixLabelBackgroundColor, m_window,
            &VirtualDeviceWidget::setLabelBackgroundColor);
    connect(settings, &KXSetting::sigNullLabelisHide, m_window, &VirtualDeviceWidget::setNullLabelisHide);
    connect(settings, &KXSetting::sigVirtualDeviceIsMove, m_window, &VirtualDeviceWidget::setWidgetIsMove);
    connect(settings, &KXSetting::sigChangedVirtualTrevixLabelBorderColor, m_window,
            &VirtualDeviceWidget::setLabelBorderColor);
}
