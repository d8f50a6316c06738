/*
 * Keeps the process-wide event sender that keys reach through instance(). The pointer set by
 * setInstance() decides where events go; while it is null, a built-in sender with empty methods is
 * handed out, so callers need no null check. An installed object has to stay alive until it is
 * replaced or reset to null.
 */
#include "actions/plugineventsender.h"

#include <atomic>

namespace {

// Stands in while no plug-in server runs: every event is dropped, as the server drops
// events for plug-ins without a live connection.
class DroppingPluginEventSender final : public PluginEventSender
{
public:
    void willAppear(const PluginEventContext &) override {}
    void willDisappear(const PluginEventContext &) override {}
    void deleteAction(const PluginEventContext &) override {}
    void titleParametersDidChange(const PluginEventContext &, const PluginTitleParameters &) override {}
    void keyDown(const PluginEventContext &) override {}
    void keyUp(const PluginEventContext &) override {}
    void keyDown(const PluginEventContext &, const QPoint &, bool) override {}
    void keyUp(const PluginEventContext &, const QPoint &, bool) override {}
    void sendDeviceCoordinates(const PluginEventContext &, const QPoint &, bool) override {}
    void keyDownCord(const PluginEventContext &, const QPoint &, const QSize &) override {}
    void keyUpCord(const PluginEventContext &, const QPoint &, const QSize &) override {}
    void dialDown(const PluginEventContext &) override {}
    void dialUp(const PluginEventContext &) override {}
    void dialRotate(const PluginEventContext &, int, bool) override {}
    void touchTap(const PluginEventContext &, const QPoint &, bool, const QJsonObject &) override {}
    void propertyInspectorDidAppear(const PluginEventContext &) override {}
    void propertyInspectorDidDisappear(const PluginEventContext &) override {}
    void sendToPlugin(const PluginEventContext &, const QString &) override {}
    void sendToPropertyInspector(const QString &, const PluginEventContext &, const QString &) override {}
};

DroppingPluginEventSender &droppingSender()
{
    // Built on first use, which C++ makes thread-safe.
    static DroppingPluginEventSender sender;
    return sender;
}

// Atomic, so one thread may install a sender while another calls instance(); this covers the
// pointer, not the sender's own state.
std::atomic<PluginEventSender *> installedSender{nullptr};

} // namespace

PluginEventSender *PluginEventSender::instance()
{
    // Loaded once, so the null check and the returned value agree even if setInstance() runs in
    // between.
    PluginEventSender *sender = installedSender.load();
    return sender ? sender : &droppingSender();
}

void PluginEventSender::setInstance(PluginEventSender *sender)
{
    installedSender.store(sender);
}
