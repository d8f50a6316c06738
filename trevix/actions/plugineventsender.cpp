#include "actions/plugineventsender.h"

#include <atomic>

namespace {

// Stands in while no plug-in server runs: every event is dropped, as the server drops
// events for plug-ins without a live connection.
class DroppingPluginEventSender final : public PluginEventSender
{
public:
    void willAppear(const QString &, const QString &, const QString &, const QJsonObject &, int, int,
                    const QString &, int, bool, const QString &, int, int) override {}
    void willDisappear(const QString &, const QString &, const QString &, const QJsonObject &, int, int, int,
                       bool, const QString &, const QString &, int, int) override {}
    void deleteAction(const QString &, const QString &, const QString &, const QJsonObject &, int, int, int, bool,
                      const QString &, const QString &, int, int) override {}
    void keyDown(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int,
                 int, int, bool, const QString &, int, int) override {}
    void keyUp(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int, int,
               int, bool, const QString &, int, int) override {}
    void keyDown(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int,
                 int, int, bool, const QString &, const QPoint &, bool, int, int) override {}
    void keyUp(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int, int,
               int, bool, const QString &, const QPoint &, bool, int, int) override {}
    void sendDeviceCoordinates(const QString &, const QString &, const QString &, const QString &,
                               const QJsonObject &, int, int, int, bool, const QString &, const QPoint &, bool,
                               int, int) override {}
    void keyDownCord(const QString &, const QString &, const QJsonObject &, int, int, const QSize &, bool,
                     const QString &) override {}
    void keyUpCord(const QString &, const QString &, const QJsonObject &, int, int, const QSize &, bool,
                   const QString &) override {}
    void dialDown(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int,
                  int, const QString &, int, int) override {}
    void dialUp(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int, int,
                const QString &, int, int) override {}
    void dialRotate(const QString &, const QString &, const QString &, const QJsonObject &, int, int, int, bool,
                    const QString &, int, int) override {}
    void touchTap(const QString &, const QString &, const QString &, const QString &, const QJsonObject &, int,
                  int, int, int, const QString &, bool, const QJsonObject &, int, int) override {}
    void titleParametersDidChange(const QString &, const QString &, const QString &, const QJsonObject &, int,
                                  int, int, const QString &, const QString &, int, bool, bool, bool, bool,
                                  const QString &, const QString &, const QString &, const QString &, int,
                                  int) override {}
    void propertyInspectorDidAppear(const QString &, const QString &, const QString &, const QString &) override {}
    void propertyInspectorDidDisappear(const QString &, const QString &, const QString &,
                                       const QString &) override {}
    void sendToPlugin(const QString &, const QString &, const QString &) override {}
    void sendToPropertyInspector(const QString &, const QString &, const QString &) override {}
};

DroppingPluginEventSender &droppingSender()
{
    static DroppingPluginEventSender sender;
    return sender;
}

std::atomic<PluginEventSender *> installedSender{nullptr};

} // namespace

PluginEventSender *PluginEventSender::instance()
{
    PluginEventSender *sender = installedSender.load();
    return sender ? sender : &droppingSender();
}

void PluginEventSender::setInstance(PluginEventSender *sender)
{
    installedSender.store(sender);
}
