#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class KXActionCanvasLabel;
class QElapsedTimer;
class QTimer;

// A transparent overlay over the main window's key area that marks keys which have just
// received an action (by a paste or by placing an action on a free key): a small information
// icon near each key's lower right corner bobs up and down for a while. The icons go as soon
// as the device, the scene or the page changes. The overlay takes no mouse input.
class PasteWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 16;
    static constexpr int kRefreshMs = 10;

    explicit PasteWidget(QWidget *parent = nullptr);
    ~PasteWidget() override;

    // How often each change ("onUsbDeviceChanged", "onProfileChanged", "onPageChanged") has
    // run, read from the main window's counters (a missing one reads 0).
    using ChangeCounter = std::function<int(const QString &name)>;
    void setChangeCounter(ChangeCounter counter) { m_changeCounter = std::move(counter); }
    // The model key whose position rule applies (the current device's by default).
    void setModelKeyProvider(std::function<QString()> provider) { m_modelKey = std::move(provider); }

    void ShowPixmapInActionLabel(const QList<KXActionCanvasLabel *> &keys, int durationMs);

    const QList<QRect> &iconRectangles() const { return iconRects; }
    QTimer *refreshTimerForTest() const { return refreshTimer; }
    double phase() const { return bobPhase; }
    // One refresh step (what the 10 ms timer runs).
    void refreshIcons();
    // The overlay point of a key's top left corner by the model's position rule.
    QPoint mappedCorner(const KXActionCanvasLabel *key, const QString &modelKey) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int counter(const QString &name) const;

    QList<QRect> iconRects;
    QTimer *refreshTimer = nullptr;
    QElapsedTimer *shownSince = nullptr;
    double bobPhase = 0.0;
    QList<QPointer<KXActionCanvasLabel>> m_keys;
    int m_durationMs = 0;
    int m_snapshots[3] = {};
    QPixmap m_icon;
    ChangeCounter m_changeCounter;
    std::function<QString()> m_modelKey;
};
