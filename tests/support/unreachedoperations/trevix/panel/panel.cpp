#include "panel/panel.h"
#include "panel/panelrpc.h"

#include <QTimer>

PanelServices &PanelServices::instance()
{
    static PanelServices services;
    return services;
}

PanelClock PanelClock::system() { return {[] { return 0; }, [](int) {}, {}}; }

Panel::Panel(QWidget *parent) : QWidget(parent), m_level(startLevel())
{
    auto &services = PanelServices::instance();
    services.openLibrary = [this] { refresh(); };
    // services.openEditor = [] {};   a comment sets nothing
    const char *text = "services.changePage = nothing; emit sigNeverEmitted(); rebuild();";
    Q_UNUSED(text);
    connect(this, &Panel::sigOpened, this, &Panel::sigForwarded);
    connect(this, &Panel::sigForwarded, this, [] {});
    QTimer::singleShot(0, this, &Panel::sigQueued);
    QObject::connect(this, SIGNAL(sigQueued()), this, SLOT(update()));
    connect(this, &Panel::sigClosed, this, [] {});
    disconnect(this, &Panel::sigUnheard, this, &Panel::sigOnlyDisconnected);
}

Panel::~Panel() = default;

void Panel::setAddressProvider(AddressProvider provider) { m_provider = std::move(provider); }

void Panel::setMenuRunner(std::function<int(int)>) {}

void Panel::setRefusalListener(std::function<void()>) {}

int Panel::level() const { return 0; }

void Panel::setLevel(int) {}

void Panel::refresh()
{
    emit sigOpened();
    emit sigUnheard();
    emit sigHeardByTests(m_level);
    emit sigHeardInATemplate();
    privateHelper();
    if (PanelServices::instance().onlyMentioned)
        PanelServices::instance().onlyMentioned();
}

void Panel::refreshForTests() {}

void Panel::rebuild() {}

QSize Panel::sizeHint() const { return {}; }

int Panel::startLevel() { return 1; }

int panelrpc::reply() { return 0; }

void Panel::privateHelper() {}

void OtherPanel::rebuild() {}
