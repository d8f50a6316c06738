// The view families whose layout is a plain key grid, and the Tazmer area.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/gridviewfamilies.h"

#include "deviceview/immediatetooltipbutton.h"
#include "deviceview/keyslicegaps.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shape of a key grid; key size and spacing are in pixels. Five columns of 76 with gaps of 16 take
// 5 * 76 + 4 * 16 = 444 pixels.
struct PlainGrid
{
    int rows;
    int columns;
    int keySize;
    int spacing;
};

// A layout without an entry here gets all zeros, so a new plain grid needs a line in this table,
// and a case in build() if it has more than the grid.
PlainGrid plainGridOf(DeviceViewLayout layout)
{
    using L = DeviceViewLayout;
    switch (layout) {
    case L::VelkorGrid: return {3, 5, 76, 16};
    case L::RavlinGrid: return {3, 5, 64, 16};
    case L::VelkorSGrid: return {3, 5, 64, 16};
    case L::Treggo1Grid: return {3, 5, 64, 16};
    case L::MarvekGrid: return {5, 3, 64, 16};
    case L::FendolGrid: return {3, 5, 76, 16};
    case L::SorvandGrid: return {3, 2, 64, 20};
    case L::SorvandLargeGrid: return {3, 2, 76, 20};
    case L::TazmerMiniGrid: return {2, 3, 76, 16};
    default: return {0, 0, 0, 0};
    }
}

} // namespace

void PlainGridViewFamily::build()
{
    using L = DeviceViewLayout;
    const DeviceViewLayout kind = m_layout;
    const PlainGrid shape = plainGridOf(kind);
    const int columns = shape.columns;
    // Only this layout wraps its grid in a widget of its own; for the others the grid goes
    // straight into a layout and container stays null.
    QWidget *container = kind == L::TazmerMiniGrid ? new QWidget(q) : nullptr;
    // The function numbers keys row by row: with three columns, row 2, column 1 is key 7. columns
    // is captured by value, so the function doesn't depend on this call's locals.
    QGridLayout *grid = d->createKeyGrid(shape.rows, shape.columns, shape.spacing, QSize(shape.keySize, shape.keySize),
                                      container, [columns](int row, int column) { return row * columns + column; });

    // Information keys (raw locations), in a framed column or strip.
    auto informationKeys = [this](QBoxLayout *layout, QWidget *frame, const QList<int> &locations) {
        // Three keys of 64 with two gaps of 16 take 224 pixels, so the 228 by 68 frames below
        // leave 2 pixels on each side.
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        for (int location : locations)
            layout->addWidget(d->createKey(location, frame, QSize(64, 64), QStringLiteral("Information"), true));
    };

    switch (kind) {
    case L::VelkorSGrid:
    // Both layouts share the column and differ in its side and order: VelkorSGrid has it right of
    // the grid with 16 at the top, Treggo1Grid has it left with 18 at the top.
    case L::Treggo1Grid: {
        QWidget *column = d->framedWidget(QSize(68, 228));
        informationKeys(new QVBoxLayout(column), column,
                        kind == L::VelkorSGrid ? QList<int>{16, 17, 18} : QList<int>{18, 17, 16});
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->setAlignment(Qt::AlignCenter);
        row->addStretch();
        // The order of the addWidget and addLayout calls decides the side, hence the two checks
        // around the grid.
        if (kind == L::Treggo1Grid)
            row->addWidget(column);
        row->addLayout(grid);
        if (kind == L::VelkorSGrid)
            row->addWidget(column);
        row->addStretch();
        d->m_mainRow->addLayout(row);
        break;
    }
    case L::MarvekGrid: {
        QWidget *strip = d->framedWidget(QSize(228, 68));
        informationKeys(new QHBoxLayout(strip), strip, {16, 17, 18});
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        column->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(strip);
        column->addLayout(grid);
        column->addStretch();
        d->m_mainRow->addLayout(column);
        break;
    }
    case L::FendolGrid: {
        // The three smaller keys continue the numbering after the grid, whose 3 by 5 keys take 0
        // to 14.
        auto *small = new QHBoxLayout;
        small->addStretch();
        small->setSpacing(42);
        for (int index = 15; index <= 17; ++index)
            small->addWidget(d->createKey(index, q, QSize(50, 50)));
        small->addStretch();
        auto *column = new QVBoxLayout;
        column->setSpacing(60);
        column->addLayout(grid);
        column->addLayout(small);
        d->m_mainRow->addLayout(column);
        break;
    }
    case L::TazmerMiniGrid:
        // setLayout hands the grid to the container, so only the container is added to the main
        // row.
        container->setLayout(grid);
        d->m_mainRow->addWidget(container);
        break;
    default:
        // Reached by the layouts that are nothing more than their grid, such as VelkorGrid and
        // SorvandGrid.
        d->m_mainRow->addLayout(grid);
        break;
    }
}

void TazmerViewFamily::build()
{
    // Has to exist before the grid and the arrows, which are both given it as their parent widget.
    d->m_backgroundWidget = new KXDeviceBackGroundDisplayWidget(q, q);
    d->m_backgroundWidget->setFixedSize(740, 400);
    d->m_backgroundWidget->setStyleSheet(QStringLiteral("QWidget {    padding: 0px;margin: 0px;}"));
    d->m_backgroundWidget->setBaseImage(QImage(QStringLiteral(":/images/Tazmer/TazmerBackground.png")));

    // The grid takes 8 * 52 + 7 * 16 = 528 by 4 * 52 + 3 * 16 = 256 pixels; centred in 740 by 400
    // that leaves 106 at each side and 72 above and below.
    QGridLayout *grid = d->createKeyGrid(4, 8, 16, QSize(52, 52), d->m_backgroundWidget,
                                      [](int row, int column) { return row * 8 + column; });
    // Relies on createKeyGrid having just appended its 32 keys to m_labels: with 40 labels the
    // loop covers 8 to 39. The gap of 16 is the grid's spacing and has to change with it.
    for (int i = d->m_labels.size() - 32; i < d->m_labels.size(); ++i)
        KeySliceGaps::setBackgroundGap(d->keyAt(i).widget(), 16);

    auto *area = new QVBoxLayout(d->m_backgroundWidget);
    area->setAlignment(Qt::AlignCenter);
    area->setContentsMargins(0, 0, 0, 0);
    // The stretches around the row and within it keep the grid in the middle of the background.
    area->addStretch();
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignCenter);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addLayout(grid);
    row->addStretch();
    area->addLayout(row);
    area->addStretch();

    for (bool left : {true, false}) {
        auto *arrow = new ImmediateToolTipButton(left, d->m_backgroundWidget);
        // The left arrow is appended before the right one, so code that uses the list by position
        // depends on this order.
        d->m_pageArrows.append(arrow);
        arrow->setFixedSize(16, 32);
        // Placed by hand, outside the layout, in the free margins beside the keys. The right arrow
        // ends at 696 + 16 = 712, which leaves 28 pixels to the edge against 27 on the left.
        arrow->move(left ? 27 : 696, 133);
        const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
        // replace swaps the whole marker %1Left in both addresses, giving TazmerLeft1.png or
        // TazmerRight1.png. Using arg instead would keep the word Left and give
        // TazmerRightLeft1.png.
        arrow->setStyleSheet(QStringLiteral("QPushButton { background: transparent; background-image: "
                                            "url(:/images/Tazmer/Tazmer%1Left1.png); background-repeat: no-repeat; "
                                            "background-position: center; border: none; }"
                                            "QPushButton:hover { background-image: url(:/images/Tazmer/Tazmer%1Left2.png); }")
                                 .replace(QStringLiteral("%1Left"), side));
    }

    // Each call makes a new column that holds only stretches; addLayout takes ownership of it. The
    // two columns flank the background in the outer row.
    auto emptyColumn = [] {
        auto *column = new QVBoxLayout;
        column->addStretch(1);
        column->addStretch(2);
        return column;
    };
    auto *outer = new QHBoxLayout;
    outer->setAlignment(Qt::AlignCenter);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(emptyColumn());
    outer->addWidget(d->m_backgroundWidget);
    outer->addLayout(emptyColumn());
    d->m_mainRow->addLayout(outer);
}
