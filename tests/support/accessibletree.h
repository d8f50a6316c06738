#pragma once

// What a real program shows, read as a screen reader reads it: the program publishes its
// widgets (names, descriptions, roles, places on the screen) on an accessibility bus, here a
// D-Bus bus of the test's own, and the test walks that tree over the bus. A program learns
// the bus from the "org.a11y.Bus" service of its session bus, which the test provides there
// (Qt 6.4 leaves a bus named in AT_SPI_BUS_ADDRESS unused: it never publishes on it).
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace AccessibleTree {

struct Node
{
    QString service;
    QString path;
    QString role;        // "push button", "label", "combo box", "frame", ...
    QString name;        // a label's or button's text
    QString description; // its tool tip
    QRect extents;       // on the screen
    bool showing = false;
};

class Bus
{
public:
    Bus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        QProcess start;
        start.start(daemon, {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                             QStringLiteral("--print-pid=1")});
        if (!start.waitForFinished(10000) || start.exitCode() != 0)
            return;
        const QStringList lines = QString::fromUtf8(start.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return;
        m_address = lines.at(0).trimmed();
        m_daemon = pid_t(lines.at(1).trimmed().toInt());
        m_connection = QDBusConnection::connectToBus(m_address, QStringLiteral("accessible-tree-%1").arg(m_daemon));
    }
    ~Bus()
    {
        if (m_session.isConnected()) {
            m_session.unregisterService(QStringLiteral("org.a11y.Bus"));
            m_session.unregisterObject(QStringLiteral("/org/a11y/bus"));
            QDBusConnection::disconnectFromBus(m_session.name());
        }
        QDBusConnection::disconnectFromBus(m_connection.name());
        if (m_daemon > 0)
            ::kill(m_daemon, SIGTERM);
    }
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    bool isConnected() const { return m_connection.isConnected(); }

    // Names this bus to the programs of the session bus at that address, as the desktop's
    // accessibility service does; false when the name cannot be taken there. A bus that the
    // desktop's service of another session named on the X server's root window (the property
    // AT_SPI_BUS, which outlives it) would win over this one, and Qt 6.4 publishes nothing on
    // a bus found there either: the test's own X server forgets it first.
    bool serveOn(const QString &sessionBus)
    {
        QProcess::execute(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("AT_SPI_BUS")});
        m_session = QDBusConnection::connectToBus(sessionBus, QStringLiteral("accessible-tree-session-%1").arg(m_daemon));
        m_service = std::make_unique<Service>(m_address);
        return m_session.isConnected()
            && m_session.registerVirtualObject(QStringLiteral("/org/a11y/bus"), m_service.get())
            && m_session.registerService(QStringLiteral("org.a11y.Bus"));
    }

    // The environment of a program that publishes its widgets here: on although no screen
    // reader asks for them (the service says none runs, so that this test program, a Qt
    // program on the same session bus, publishes nothing).
    QProcessEnvironment environmentFor(QProcessEnvironment environment) const
    {
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }

    // The bus name of the program with that process id, empty while it has published nothing.
    QString serviceOf(qint64 pid) const
    {
        for (const QString &name : m_connection.interface()->registeredServiceNames().value()) {
            if (name.startsWith(QLatin1Char(':')) && m_connection.interface()->servicePid(name).value() == uint(pid)
                && !children({name, QStringLiteral("/org/a11y/atspi/accessible/root")}).isEmpty())
                return name;
        }
        return QString();
    }

    // The process ids of the programs on the bus that publish themselves under that name (the
    // application name: a helper program they start publishes under its own).
    QList<qint64> programs(const QString &applicationName) const
    {
        QList<qint64> pids;
        for (const QString &name : m_connection.interface()->registeredServiceNames().value()) {
            if (name.startsWith(QLatin1Char(':')) && name != m_connection.baseService()
                && property(name, QStringLiteral("/org/a11y/atspi/accessible/root"), QStringLiteral("Name")) == applicationName)
                pids << qint64(m_connection.interface()->servicePid(name).value());
        }
        return pids;
    }

    // The name a program publishes itself under.
    QString applicationName(const QString &service) const
    {
        return property(service, QStringLiteral("/org/a11y/atspi/accessible/root"), QStringLiteral("Name"));
    }

    // Every node of the program's tree that is on the screen, its windows' first.
    QList<Node> showing(const QString &service) const
    {
        QList<Node> found;
        walk(service, QStringLiteral("/org/a11y/atspi/accessible/root"), found, 0);
        return found;
    }

    // Runs the node's first action ("Press" of a button).
    bool press(const Node &node) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path, QStringLiteral("org.a11y.atspi.Action"),
                                                           QStringLiteral("DoAction"));
        call << 0;
        const QDBusMessage reply = m_connection.call(call, QDBus::Block, 10000);
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

private:
    // "org.a11y.Bus": the address of the accessibility bus, and no screen reader running.
    class Service : public QDBusVirtualObject
    {
    public:
        explicit Service(const QString &address) : m_address(address) {}
        QString introspect(const QString &) const override { return QString(); }
        bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
        {
            if (message.member() == QLatin1String("GetAddress"))
                return connection.send(message.createReply(m_address));
            if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
                if (message.member() == QLatin1String("Get"))
                    return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(false))));
                if (message.member() == QLatin1String("GetAll")) {
                    const QVariantMap all{{QStringLiteral("IsEnabled"), false}, {QStringLiteral("ScreenReaderEnabled"), false}};
                    return connection.send(message.createReply(QVariant::fromValue(all)));
                }
            }
            return false;
        }

    private:
        QString m_address;
    };

    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return m_connection.call(message, QDBus::Block, 10000);
    }

    QString property(const QString &service, const QString &path, const QString &name) const
    {
        const QDBusMessage reply = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.a11y.atspi.Accessible"), name});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    QList<std::pair<QString, QString>> children(const std::pair<QString, QString> &node) const
    {
        QList<std::pair<QString, QString>> found;
        const QDBusMessage reply = call(node.first, node.second, QStringLiteral("org.a11y.atspi.Accessible"),
                                        QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return found;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            found.append({service, path.path()});
        }
        list.endArray();
        return found;
    }

    void walk(const QString &service, const QString &path, QList<Node> &found, int depth) const
    {
        if (depth > 40)
            return;
        Node node;
        node.service = service;
        node.path = path;
        if (depth > 0) {
            const QDBusMessage state = call(service, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
            const QList<uint> words = qdbus_cast<QList<uint>>(state.arguments().value(0));
            // SHOWING and VISIBLE: on the screen.
            node.showing = !words.isEmpty() && (words.first() & (1u << 25)) && (words.first() & (1u << 30));
            if (!node.showing)
                return;
            node.role = call(service, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"))
                            .arguments()
                            .value(0)
                            .toString();
            node.name = property(service, path, QStringLiteral("Name"));
            node.description = property(service, path, QStringLiteral("Description"));
            const QDBusMessage extents = call(service, path, QStringLiteral("org.a11y.atspi.Component"),
                                              QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});
            if (extents.type() == QDBusMessage::ReplyMessage && !extents.arguments().isEmpty()) {
                const QDBusArgument box = extents.arguments().at(0).value<QDBusArgument>();
                int x = 0, y = 0, width = 0, height = 0;
                box.beginStructure();
                box >> x >> y >> width >> height;
                box.endStructure();
                node.extents = QRect(x, y, width, height);
            }
            found.append(node);
        }
        for (const auto &[childService, childPath] : children({service, path}))
            walk(childService, childPath, found, depth + 1);
    }

    QString m_address;
    pid_t m_daemon = 0;
    QDBusConnection m_connection{QString()};
    QDBusConnection m_session{QString()};
    std::unique_ptr<Service> m_service;
};

// The first node of the list that the test holds true for; a node of no role when none does.
inline Node find(const QList<Node> &nodes, const std::function<bool(const Node &)> &test)
{
    for (const Node &node : nodes) {
        if (test(node))
            return node;
    }
    return Node();
}

inline QStringList names(const QList<Node> &nodes)
{
    QStringList found;
    for (const Node &node : nodes) {
        if (!node.name.isEmpty())
            found << node.name;
    }
    return found;
}

} // namespace AccessibleTree
