#pragma once

#include <QObject>
#include <QPointer>

class KXDeviceConnectListWidget;
class KXToolbarRightWidget;
class KXToolbarWidget;
class QHBoxLayout;
class QWidget;
class Trevix;

// The top bar (the device chooser, its filler and the right tool bar), the left tool bar, and
// the account behind them: notifications, the user's token, the download list, bundles and
// content the account installs.
class ToolbarsPane : public QObject
{
public:
    explicit ToolbarsPane(Trevix *window);
    ~ToolbarsPane() override;
    void wire();

    QHBoxLayout *topBar() const;
    KXDeviceConnectListWidget *deviceChooser() const { return m_deviceChooser; }
    QWidget *topBarFiller() const { return m_topBarFiller; }
    KXToolbarWidget *toolbar() const { return m_toolbar; }
    KXToolbarRightWidget *rightToolbar() const { return m_rightToolbar; }
    // How long a bundle the account downloaded stays on disk after it was opened.
    void setBundleRemovalDelay(int milliseconds) { m_bundleRemovalDelayMs = milliseconds; }

private:
    Trevix *m_window;
    // Owned by the window's layout once placed there; the Gravos Deck window has no top bar.
    QPointer<QHBoxLayout> m_topBar;
    KXDeviceConnectListWidget *m_deviceChooser = nullptr;
    QWidget *m_topBarFiller = nullptr;
    KXToolbarWidget *m_toolbar = nullptr;
    KXToolbarRightWidget *m_rightToolbar = nullptr;
    int m_bundleRemovalDelayMs = 1000;
};
