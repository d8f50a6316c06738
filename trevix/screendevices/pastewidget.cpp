#include "screendevices/pastewidget.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/kxactioncanvaslabel.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

const char *const kCounters[] = {"onUsbDeviceChanged", "onProfileChanged", "onPageChanged"};
constexpr double kCornerFactor = 1.3;
constexpr double kBobAmplitude = 1.2;
constexpr double kBobStep = 0.1;

// Models whose keys sit two widgets below the key area: their corner is mapped through the
// key, its parent and its grandparent.
bool mapsThreeLevels(const QString &model, const KXActionCanvasLabel *key)
{
    // Lorva keys sit in the same nesting as the others; mapping them the same way puts their
    // icons over them.
    return DeviceModelRecords::of(model).nestsKeysTwoDeep();
}

} // namespace

PasteWidget::PasteWidget(QWidget *parent) : QWidget(parent) {}

PasteWidget::~PasteWidget()
{
    delete refreshTimer;
    delete shownSince;
}

int PasteWidget::counter(const QString &name) const { return m_changeCounter ? m_changeCounter(name) : 0; }

void PasteWidget::ShowPixmapInActionLabel(const QList<KXActionCanvasLabel *> &keys, int durationMs)
{
    if (refreshTimer) {
        refreshTimer->stop();
        delete refreshTimer;
    }
    delete shownSince;
    refreshTimer = new QTimer(this);
    shownSince = new QElapsedTimer;
    shownSince->start();
    for (int i = 0; i < 3; ++i)
        m_snapshots[i] = counter(QString::fromLatin1(kCounters[i]));
    m_keys.clear();
    for (KXActionCanvasLabel *key : keys)
        m_keys.append(key);
    m_durationMs = durationMs;
    connect(refreshTimer, &QTimer::timeout, this, &PasteWidget::refreshIcons);
    show();
    raise();
    refreshTimer->start(kRefreshMs);
}

QPoint PasteWidget::mappedCorner(const KXActionCanvasLabel *key, const QString &modelKey) const
{
    QPoint point = key->mapToParent(QPoint(0, 0));
    if (!mapsThreeLevels(modelKey, key))
        return point;
    const QWidget *level = key->parentWidget();
    for (int i = 0; i < 2 && level && level->parentWidget(); ++i) {
        point = level->mapToParent(point);
        level = level->parentWidget();
    }
    return point;
}

void PasteWidget::refreshIcons()
{
    iconRects.clear();
    for (const QPointer<KXActionCanvasLabel> &key : std::as_const(m_keys)) {
        if (!key || key->getController() != QLatin1String("Keypad"))
            continue;
        const QString model = m_modelKey ? m_modelKey() : Utilities::getCurrentDevice();
        const QPoint corner = mappedCorner(key, model);
        const int left = int(corner.x() + key->width() / kCornerFactor);
        const int top = int(corner.y() + key->height() / kCornerFactor);
        iconRects.append(QRect(left, top, kIconSize, kIconSize));
    }
    bool stop = !shownSince || shownSince->elapsed() > m_durationMs;
    for (int i = 0; i < 3 && !stop; ++i)
        stop = counter(QString::fromLatin1(kCounters[i])) > m_snapshots[i];
    if (stop) {
        if (refreshTimer)
            refreshTimer->stop();
        iconRects.clear();
        hide();
    }
    update();
}

void PasteWidget::paintEvent(QPaintEvent *event)
{
    // The overlay's ground stays transparent by painting nothing on it: the keys below are
    // already in the window's backing store. Clearing it to transparent (source mode) would
    // wipe them out, and a window without an alpha channel (any window on a desktop without
    // a compositor) shows cleared pixels black.
    QPainter painter(this);
    // Loaded once: the overlay repaints every 10 ms while it shows.
    if (m_icon.isNull() && !iconRects.isEmpty())
        m_icon.load(QStringLiteral(":/images/information.png"));
    for (const QRect &icon : std::as_const(iconRects)) {
        const QRect target(icon.left(), int(icon.top() + kBobAmplitude * std::sin(bobPhase)), icon.width(),
                           icon.height());
        painter.drawPixmap(target, m_icon);
    }
    bobPhase += kBobStep;
    QWidget::paintEvent(event);
}
