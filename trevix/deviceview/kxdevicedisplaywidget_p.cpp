// KXDeviceDisplayWidgetPrivate: the assembly steps every view family shares.
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewfamily.h"
#include "deviceview/deviceviewstyles.h"
#include "deviceview/kxknobbackground.h"

#include <QGridLayout>
#include <QHBoxLayout>

// Builds the widgets that family layouts are put together from: keys, key grids, framed areas,
// knob backdrops and discs. createKeyGrid makes each cell through createKey, and createKey appends
// the new label to m_labels, so the order of creation fixes the place at which keyAt finds a key.
// The widgets are children of the view or of a parent given by the caller, and Qt deletes them
// with it.
KXDeviceDisplayWidgetPrivate::KXDeviceDisplayWidgetPrivate(KXDeviceDisplayWidget *view) : q(view) {}

KXDeviceDisplayWidgetPrivate::~KXDeviceDisplayWidgetPrivate() = default;

DeviceViewKeyRef KXDeviceDisplayWidgetPrivate::createKey(int index, QWidget *parent, const QSize &size,
                                                      const QString &controller, bool rawLocation)
{
    // A key made while the device is gone starts unbound; setCurrentDevice binds it later.
    const DeviceViewKeyRef key = DeviceViewKeys::create(m_controller.data(), parent ? parent : q);
    // The cell lookup below reads the location back from the key, so the location has to be set
    // first.
    key->setLocation(rawLocation ? index : Utilities::mapToDeviceLocation(m_modelKey, index));
    key->setFallbackDeviceIdentity(m_modelKey, m_serialNumber);
    // Where the scene stores the key's action.
    const QPoint cell = Utilities::getCoordinatesByLocation(m_modelKey, key->getLocation());
    // A negative coordinate means the location has no cell, and the key's coordinates are then
    // left alone. Cell (2, 1) gives column 2, row 1 and the storage key "2,1".
    if (cell.x() >= 0 && cell.y() >= 0) {
        key->setColumn(cell.x());
        key->setRow(cell.y());
        key->setProfileStorageCoordinates(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()));
    }
    // A default QSize is -1 by -1 and not valid, so such a key gets no fixed size; 0 by 0 is valid
    // and would be applied.
    if (size.isValid())
        key.widget()->setFixedSize(size);
    key->setController(controller);
    key.widget()->installEventFilter(q);
    m_labels.append(key.label());
    return key;
}

QGridLayout *KXDeviceDisplayWidgetPrivate::createKeyGrid(int rows, int columns, int spacing, const QSize &size,
                                                  QWidget *parent, const std::function<int(int, int)> &indexOf)
{
    // The layout has no parent yet: the caller owns it until it is set on a widget or added to
    // another layout.
    auto *grid = new QGridLayout;
    grid->setSpacing(spacing);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Keys are made row by row: with 2 rows and 3 columns, cell (1, 0) is the fourth label
            // appended, whatever index indexOf returns for it.
            const DeviceViewKeyRef key = createKey(indexOf(row, column), parent, size);
            grid->addWidget(key, row, column, 1, 1, Qt::AlignCenter);
        }
    }
    return grid;
}

QWidget *KXDeviceDisplayWidgetPrivate::framedWidget(const QSize &size)
{
    auto *widget = new QWidget(q);
    widget->setFixedSize(size);
    widget->setStyleSheet(QString::fromLatin1(DeviceViewStyles::kFramed));
    return widget;
}

QWidget *KXDeviceDisplayWidgetPrivate::knobBackdrop(const QSize &size, QWidget *child, bool centred)
{
    auto *backdrop = new KXKnobBackground(m_knobBackdropColour, q);
    backdrop->setFixedSize(size);
    auto *layout = new QHBoxLayout(backdrop);
    // Without centring, the layout keeps the default alignment and margins.
    if (centred) {
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (child) {
        // The backdrop takes over the child, which is from then on deleted with it.
        child->setParent(backdrop);
        layout->addWidget(child);
    }
    return backdrop;
}

QWidget *KXDeviceDisplayWidgetPrivate::disc(QWidget *parent)
{
    auto *marker = new QWidget(parent ? parent : q);
    marker->setFixedSize(51, 51);
    marker->setStyleSheet(
        QStringLiteral("QWidget { border: none; background-color: rgb(71, 71, 71); border-radius: 24px; }"));
    return marker;
}

