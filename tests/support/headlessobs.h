#pragma once

#include <memory>

#include <gtest/gtest.h>

// Debian's OBS Studio (obs-websocket 5.1) started without a screen of its own through
// scripts/obs-headless.sh, on a private home with a scene collection written first: for the
// streaming client's tests and benchmark. Header-only, so a benchmark can use it too.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "tcptable.h"

#include <signal.h>

class HeadlessOBS
{
public:
    // Why OBS cannot run here; empty when it can.
    static QString unavailableReason()
    {
        for (const char *program : {"obs", "xvfb-run", "xauth"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
        if (!QFile::exists(script()))
            return QStringLiteral("%1 is missing").arg(script());
        return QString();
    }

    // scenes x itemsPerScene colour items when scenes > 0; otherwise the test collection:
    // "Scene A" with a colour source, a media clip and a group of two colour sources, and
    // "Scene B" with the colour source.
    explicit HeadlessOBS(const QString &password, int scenes = 0, int itemsPerScene = 0) : m_password(password)
    {
        m_port = freePort();
        const QString config = m_home.path() + QStringLiteral("/.config/obs-studio");
        m_collection = scenes > 0 ? gridCollection(scenes, itemsPerScene) : testCollection();
        writeCollection();
        write(config + QStringLiteral("/basic/profiles/Untitled/basic.ini"), profile().toUtf8());
        write(m_home.path() + QStringLiteral("/clip.wav"), silentWav());
    }
    ~HeadlessOBS() { kill(); }

    QString home() const { return m_home.path(); }
    // A module folder (<name>/bin/64bit/<name>.so, <name>/data) OBS loads besides its own, and
    // a file of the private OBS configuration (relative to ~/.config/obs-studio); both before start.
    void addModule(const QString &folder) { m_modules << folder; }
    void writeConfigFile(const QString &relative, const QByteArray &content)
    {
        write(m_home.path() + QStringLiteral("/.config/obs-studio/") + relative, content);
    }
    // A second scene collection named name, a grid of scenes x itemsPerScene colour items
    // ("<name> Scene 0", "<name> Colour 0", ...) that OBS lists beside the first; before start.
    void addGridCollection(const QString &name, int scenes, int itemsPerScene)
    {
        QJsonObject other = gridCollection(scenes, itemsPerScene, name + QLatin1Char(' '));
        other.insert(QStringLiteral("name"), name);
        write(m_home.path() + QStringLiteral("/.config/obs-studio/basic/scenes/") + name + QStringLiteral(".json"),
              QJsonDocument(other).toJson());
    }
    // A Lua script OBS runs with the scene collection (OBS's scripting tool), before start.
    void addScript(const QString &path)
    {
        QJsonObject modules = m_collection.value(QStringLiteral("modules")).toObject();
        QJsonArray scripts = modules.value(QStringLiteral("scripts-tool")).toArray();
        scripts.append(QJsonObject{{"path", path}, {"settings", QJsonObject()}});
        modules.insert(QStringLiteral("scripts-tool"), scripts);
        m_collection.insert(QStringLiteral("modules"), modules);
        writeCollection();
    }
    // Lets renameInOBS work: OBS runs a script that renames a source inside OBS, as a user
    // would in its window (obs-websocket has no request that renames a group). Before start.
    void enableRenames()
    {
        const QString script = m_home.path() + QStringLiteral("/rename.lua");
        write(script, QStringLiteral(R"(obs = obslua
local request = "%1"
function poll()
  local file = io.open(request, "r")
  if file == nil then return end
  local old = file:read("*l")
  local new = file:read("*l")
  file:close()
  if old == nil or new == nil then return end
  os.remove(request)
  local source = obs.obs_get_source_by_name(old)
  if source ~= nil then
    obs.obs_source_set_name(source, new)
    obs.obs_source_release(source)
  end
end
function script_load(settings)
  obs.timer_add(poll, 100)
end
)")
                          .arg(renameRequestPath())
                          .toUtf8());
        addScript(script);
    }
    // Asks OBS to rename a source, a scene or a group (see enableRenames); OBS announces it
    // as it does any rename.
    bool renameInOBS(const QString &oldName, const QString &newName) const
    {
        const QString part = renameRequestPath() + QStringLiteral(".part");
        QFile request(part);
        if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        request.write((oldName + QLatin1Char('\n') + newName + QLatin1Char('\n')).toUtf8());
        request.close();
        QFile::remove(renameRequestPath());
        return QFile::rename(part, renameRequestPath());
    }
    // Where recordings go.
    QString recordingFolder() const { return m_home.path() + QStringLiteral("/recordings"); }
    quint16 port() const { return m_port; }

    // Starts OBS; true once its WebSocket port answers within the deadline.
    bool start(int deadlineMs = 90000)
    {
        QDir().mkpath(recordingFolder());
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // OBS draws on the X server xvfb-run starts, not on the tests' platform.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // OBS reads its settings below XDG_CONFIG_HOME when that is set (as the tests' own
        // isolation does): point it at the private home as well.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        launcher.setProcessEnvironment(environment);
        launcher.start(QStringLiteral("bash"), QStringList{script(), m_home.path(), QString::number(m_port), m_password} + m_modules);
        if (!launcher.waitForFinished(30000) || launcher.exitCode() != 0)
            return false;
        m_group = launcher.readAllStandardOutput().trimmed().toLongLong();
        if (m_group <= 0)
            return false;
        QElapsedTimer timer;
        timer.start();
        // Ready once obs-websocket listens, read from the kernel's socket table: looking
        // leaves no connection behind, so it can look often.
        while (timer.elapsed() < deadlineMs) {
            if (listens()) {
                dismissWizard(timer, deadlineMs);
                return true;
            }
            if (::kill(static_cast<pid_t>(m_group), 0) != 0)
                return false;
            QThread::msleep(10);
        }
        return false;
    }
    // Ends OBS at once (no clean exit) and its X server, which is asked to end: killed, it
    // would leave its lock file and socket in /tmp.
    void kill()
    {
        if (m_group > 0) {
            const pid_t group = static_cast<pid_t>(m_group);
            const QList<qint64> servers = groupProcessesNamed("Xvfb");
            for (qint64 pid : groupProcessesNamed("obs"))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            for (qint64 pid : servers)
                ::kill(static_cast<pid_t>(pid), SIGTERM);
            QElapsedTimer timer;
            timer.start();
            while (!groupProcessesNamed("Xvfb").isEmpty() && timer.elapsed() < 10000)
                QThread::msleep(10);
            ::kill(-group, SIGKILL);
            while (listens() && timer.elapsed() < 20000)
                QThread::msleep(10);
        }
        m_group = 0;
    }
    QString log() const
    {
        QFile file(m_home.path() + QStringLiteral("/obs.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000)) : QString();
    }

private:
    static QString script()
    {
        const QByteArray configured = qgetenv("TREVIX_OBS_HEADLESS_SCRIPT");
        if (!configured.isEmpty())
            return QString::fromLocal8Bit(configured);
        return QString::fromLocal8Bit(qgetenv("TREVIX_TEST_SOURCE_DIR")) + QStringLiteral("/scripts/obs-headless.sh");
    }
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    bool listens() const { return !TcpTable::listening(m_port).empty(); }
    // OBS opens its auto-configuration wizard on a fresh home; it holds the outputs back
    // until it is closed.
    void dismissWizard(const QElapsedTimer &timer, int deadlineMs) const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return;
        // "search --sync" returns once the window shows, or is ended at the deadline.
        const int waitMs = int(qMin<qint64>(deadlineMs - timer.elapsed(), 20000));
        const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("Auto-Configuration")},
                                       qMax(0, waitMs));
        if (!window.isEmpty())
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("key"), QStringLiteral("Escape")});
    }
    // The processes of OBS's process group whose program is named so, still running.
    QList<qint64> groupProcessesNamed(const QByteArray &name) const
    {
        QList<qint64> found;
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &pid : processes) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> parts = cmdline.readAll().split('\0');
            if (parts.isEmpty() || !(parts.first() == name || parts.first().endsWith("/" + name)))
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
            // Field 3 of stat is the state, field 5 the process group.
            if (fields.value(0) != "Z" && fields.value(2).toLongLong() == m_group)
                found << pid.toLongLong();
        }
        return found;
    }

    QString xdotool(const QStringList &arguments, int timeoutMs = 5000) const
    {
        QString display, authority;
        for (qint64 pid : groupProcessesNamed("Xvfb")) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> parts = cmdline.readAll().split('\0');
            display = QString::fromLocal8Bit(parts.value(1));
            const int auth = parts.indexOf("-auth");
            if (auth >= 0)
                authority = QString::fromLocal8Bit(parts.value(auth + 1));
        }
        if (display.isEmpty())
            return QString();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("XAUTHORITY"), authority);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(5000);
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QString renameRequestPath() const { return m_home.path() + QStringLiteral("/rename-request"); }
    void writeCollection() const
    {
        write(m_home.path() + QStringLiteral("/.config/obs-studio/basic/scenes/Untitled.json"), QJsonDocument(m_collection).toJson());
    }
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    static QJsonObject item(const QString &name, int id)
    {
        return {{"name", name}, {"id", id}, {"visible", true}, {"locked", false}, {"rot", 0.0}, {"align", 5},
                {"bounds_type", 0}, {"bounds_align", 0}, {"pos", QJsonObject{{"x", 0.0}, {"y", 0.0}}},
                {"scale", QJsonObject{{"x", 1.0}, {"y", 1.0}}}, {"bounds", QJsonObject{{"x", 0.0}, {"y", 0.0}}},
                {"crop_left", 0}, {"crop_top", 0}, {"crop_right", 0}, {"crop_bottom", 0},
                {"scale_filter", "disable"}, {"blend_type", "normal"}};
    }
    static QJsonObject colour(const QString &name)
    {
        return {{"id", "color_source_v3"}, {"versioned_id", "color_source_v3"}, {"name", name},
                {"settings", QJsonObject{{"color", 4278190335.0}, {"width", 64}, {"height", 48}}}};
    }
    static QJsonObject scene(const QString &name, const QJsonArray &items, const char *kind = "scene")
    {
        return {{"id", kind}, {"versioned_id", kind}, {"name", name},
                {"settings", QJsonObject{{"items", items}, {"id_counter", items.size() + 1}, {"custom_size", false}}}};
    }
    static QJsonObject collection(const QJsonArray &sources, const QJsonArray &order, const QJsonArray &groups)
    {
        return {{"name", "Untitled"}, {"current_scene", order.first()["name"]}, {"current_program_scene", order.first()["name"]},
                {"scene_order", order}, {"sources", sources}, {"groups", groups}, {"transitions", QJsonArray()},
                {"current_transition", "Fade"}, {"transition_duration", 300}};
    }
    QJsonObject testCollection() const
    {
        QJsonArray sources{colour(QStringLiteral("Colour")), colour(QStringLiteral("Inner One")), colour(QStringLiteral("Inner Two"))};
        sources.append(QJsonObject{{"id", "ffmpeg_source"}, {"versioned_id", "ffmpeg_source"}, {"name", "Clip"}, {"mixers", 255},
                                   {"settings", QJsonObject{{"local_file", m_home.path() + QStringLiteral("/clip.wav")},
                                                            {"looping", true}, {"is_local_file", true}}}});
        sources.append(scene(QStringLiteral("Scene A"), {item(QStringLiteral("Colour"), 1), item(QStringLiteral("Clip"), 2),
                                                        item(QStringLiteral("Group"), 3)}));
        sources.append(scene(QStringLiteral("Scene B"), {item(QStringLiteral("Colour"), 1)}));
        const QJsonArray groups{scene(QStringLiteral("Group"), {item(QStringLiteral("Inner One"), 1), item(QStringLiteral("Inner Two"), 2)}, "group")};
        return collection(sources, {QJsonObject{{"name", "Scene A"}}, QJsonObject{{"name", "Scene B"}}}, groups);
    }
    static QJsonObject gridCollection(int scenes, int itemsPerScene, const QString &prefix = QString())
    {
        QJsonArray sources, order, items;
        for (int i = 0; i < itemsPerScene; ++i) {
            sources.append(colour(prefix + QStringLiteral("Colour %1").arg(i)));
            items.append(item(prefix + QStringLiteral("Colour %1").arg(i), i + 1));
        }
        for (int s = 0; s < scenes; ++s) {
            sources.append(scene(prefix + QStringLiteral("Scene %1").arg(s), items));
            order.append(QJsonObject{{"name", prefix + QStringLiteral("Scene %1").arg(s)}});
        }
        return collection(sources, order, QJsonArray());
    }
    QString profile() const
    {
        return QStringLiteral("[General]\nName=Untitled\n\n[Video]\nBaseCX=320\nBaseCY=240\nOutputCX=320\nOutputCY=240\n"
                              "FPSType=0\nFPSCommon=30\n\n[Output]\nMode=Simple\n\n[SimpleOutput]\nFilePath=%1\n"
                              "RecFormat=mkv\nRecQuality=Stream\nStreamEncoder=x264\nRecEncoder=x264\nVBitrate=300\n")
            .arg(recordingFolder());
    }
    static QByteArray silentWav()
    {
        const quint32 rate = 8000, samples = 8000, dataBytes = samples * 2;
        QByteArray wav;
        auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
        auto put16 = [&](quint16 v) { for (int i = 0; i < 2; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
        wav.append("RIFF");
        put32(36 + dataBytes);
        wav.append("WAVEfmt ");
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        wav.append("data");
        put32(dataBytes);
        wav.append(QByteArray(int(dataBytes), '\0'));
        return wav;
    }

    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/trevix-obs-XXXXXX")};
    QString m_password;
    QJsonObject m_collection;
    QStringList m_modules;
    quint16 m_port = 0;
    qint64 m_group = 0;
};

// A test suite sharing one headless OBS (Suite names its password with obsPassword(), and
// may declare a static prepareOBS(HeadlessOBS &) that adds modules, scripts or files before
// OBS starts): skipped where OBS cannot run here, failed where it is installed but does not start.
// Base is the fixture it extends (a plain test, or one with a main window).
template <typename Suite, typename Base = ::testing::Test>
class HeadlessOBSSuite : public Base
{
protected:
    static void SetUpTestSuite()
    {
        const QString reason = HeadlessOBS::unavailableReason();
        if (!reason.isEmpty()) {
            skipReason() = reason;
            return;
        }
        obs() = std::make_unique<HeadlessOBS>(Suite::obsPassword(), Suite::obsScenes(), Suite::obsItemsPerScene());
        Suite::prepareOBS(*obs());
        if (!obs()->start())
            startFailure() = QStringLiteral("OBS did not start: ") + obs()->log();
    }
    static void TearDownTestSuite() { obs().reset(); }
    static void prepareOBS(HeadlessOBS &) {}
    // A suite of a grid collection ("Scene 0".. with "Colour 0".. items) names its size.
    static int obsScenes() { return 0; }
    static int obsItemsPerScene() { return 0; }
    static std::unique_ptr<HeadlessOBS> &obs()
    {
        static std::unique_ptr<HeadlessOBS> instance;
        return instance;
    }
    static QString &skipReason()
    {
        static QString reason;
        return reason;
    }
    static QString &startFailure()
    {
        static QString failure;
        return failure;
    }

    void SetUp() override
    {
        Base::SetUp();
        if (!skipReason().isEmpty())
            GTEST_SKIP() << skipReason().toStdString();
        if (!startFailure().isEmpty())
            FAIL() << startFailure().toStdString();
    }
};
