// The launch contract's values: the connect script as JavaScript really reads it, and the
// manifest options that could otherwise name another program or open the inspector.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "pluginmanager/pluginlaunchcontract.h"

using namespace PluginLaunchContract;

namespace {

// What a page's script prints when the connect script runs after it, in Node.js (whose
// global object holds the script's functions as a page's does).
QByteArray runAfter(const QString &node, const QString &page, const QString &script)
{
    QProcess run;
    // The marker is printed last, so it is missing when the page or the script throws. The
    // newlines keep the parts on lines of their own.
    run.start(node, {"-e", page + "\n" + script + "\nprocess.stdout.write('|done');"});
    // Also false when node can't be started; the text returned then matches no expected output.
    if (!run.waitForFinished(20000))
        return "timed out";
    return run.readAllStandardOutput() + (run.exitCode() == 0 ? "" : "|failed");
}

} // namespace

TEST(LaunchContractTest, ConnectScriptHandsEveryValueOverUnchanged)
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    // The name holds what could break a quoted script value: an apostrophe, a double quote, a
    // backslash and U+2028, a line separator that older JavaScript does not allow inside a string
    // literal.
    const QString info = escapedInfoText(QJsonObject{{"devices", QJsonArray{QJsonObject{{"name", "Bob's \"Deck\" \\ Pro\u2028"}}}}});
    const QString script = connectScript({}, 28196, "ABCDEFGH0123456789ABCDEFGH012345", info);
    const QByteArray output = runAfter(node, "function connectTestSocket(p, u, e, i) {"
                                             " process.stdout.write(JSON.stringify([p, u, e, i])); }", script);
    ASSERT_TRUE(output.endsWith("|done")) << output.toStdString();
    // Drops the five characters of |done, leaving the JSON array.
    const QJsonArray values = QJsonDocument::fromJson(output.chopped(5)).array();
    // The port is given as the number 28196 and arrives as a string.
    EXPECT_EQ(values, (QJsonArray{"28196", "ABCDEFGH0123456789ABCDEFGH012345", "registerPlugin", info}));
    const QJsonObject parsed = QJsonDocument::fromJson(values.at(3).toString().toUtf8()).object();
    EXPECT_EQ(parsed.value("devices").toArray().at(0).toObject().value("name").toString(), "Bob's \"Deck\" \\ Pro\u2028");
}

// A non-empty string "APIVersion" calls connectBelmoraKXSocket; otherwise the page's first
// function named "connect...Socket" other than that one is called, and a page without one
// is left alone without an error.
TEST(LaunchContractTest, ApiVersionChoosesTheRegistrationFunction)
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    // connectBelmoraKXSocket stands first in the page, yet an empty manifest must reach
    // connectTestSocket, the next one; connectLaterSocket shows that one function is called and no
    // more.
    const QString both = "function connectBelmoraKXSocket(p) { process.stdout.write('belmora ' + p); }"
                         "function connectTestSocket(p) { process.stdout.write('test ' + p); }"
                         "function connectLaterSocket(p) { process.stdout.write('later ' + p); }";
    // Near misses: a variable instead of a function, a name that does not begin with connect, one
    // that goes on after Socket, and the name kept for a string APIVersion.
    const QString none = "var connectValueSocket = 7; function reconnectSocket() { process.stdout.write('re'); }"
                         "function connectSocketLater() { process.stdout.write('later'); }"
                         "function connectBelmoraKXSocket() { process.stdout.write('belmora'); }";
    struct Case
    {
        QJsonObject manifest;
        QString page;
        QByteArray output;
    };
    const Case cases[] = {
        {{}, both, "test 1|done"},
        {{{"APIVersion", 2}}, both, "test 1|done"},
        {{{"APIVersion", ""}}, both, "test 1|done"},
        {{{"APIVersion", "0"}}, both, "belmora 1|done"},
        {{}, none, "|done"},
        {{}, "", "|done"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.manifest).toJson(QJsonDocument::Compact).toStdString() + " " + c.page.left(40).toStdString());
        EXPECT_EQ(runAfter(node, c.page, connectScript(c.manifest, 1, "id", "{}")), c.output);
    }
}

TEST(LaunchContractTest, NodeOptionsAreKeptOnlyWhenHarmless)
{
    auto node = [](const QJsonObject &nodejs) { return QJsonObject{{"Nodejs", nodejs}}; };
    // A version of digits and dots is kept as written. A slash, as in 20/x, drops the whole value,
    // not just the part after it.
    const std::pair<const char *, const char *> versions[] = {
        {"20", "20"}, {"20.11.1", "20.11.1"}, {"", ""}, {"../../bin/sh", ""}, {"20/x", ""}};
    for (const auto &[asked, kept] : versions)
        EXPECT_EQ(nodeVersion(node({{"Version", asked}})), kept) << asked;
    const std::pair<const char *, bool> debugs[] = {
        {"--inspect", true},         {"--inspect-brk=9230", true}, {"--inspect=127.0.0.1:9229", true},
        {"--inspect=localhost:1", true}, {"--inspect=0.0.0.0:9229", false}, {"--inspect=[::]:9229", false},
        {"enabled", false},          {"--require=/tmp/x.js", false}, {"", false},
    };
    for (const auto &[asked, kept] : debugs)
        EXPECT_EQ(nodeDebugOption(node({{"Debug", asked}})).isEmpty(), !kept) << asked;
}

TEST(LaunchContractTest, CodeFileResolutionStaysInsideThePluginFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/p.doVideva";
    QDir().mkpath(folder + "/bin");
    // evil.js lies beside the plug-in folder, so ../evil and the link below both lead to a file
    // that exists: they are refused for where it is, not for being missing.
    for (const QString &file : {folder + "/index.js", folder + "/bin/tool", folder + "/Main.HTML", root.path() + "/evil.js"}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    QFile::link(root.path() + "/evil.js", folder + "/link.js");
    struct Case
    {
        QJsonObject manifest;
        QString expected;
        Kind kind;
    };
    // index gains its .js, bin/tool has no suffix and counts as a program, and so does Main.HTML,
    // as the upper-case ending is not taken for a page. In the refused rows the kind is a filler
    // that the loop does not compare.
    const Case cases[] = {
        {{{"CodePath", "index"}}, folder + "/index.js", Kind::Script},
        {{{"CodePath", "bin/tool"}}, folder + "/bin/tool", Kind::Program},
        {{{"CodePath", "Main.HTML"}}, folder + "/Main.HTML", Kind::Program},
        {{}, QString(), Kind::Program}, // no code named: not the folder
        {{{"CodePath", "index"}, {"CodePathMac", "gone"}}, QString(), Kind::Program},
        {{{"CodePath", "../evil"}}, QString(), Kind::Program},
        {{{"CodePath", "link.js"}}, QString(), Kind::Program},
    };
    for (const Case &c : cases) {
        QString refusal;
        const QString resolved = resolveCodePath(folder, c.manifest, &refusal);
        EXPECT_EQ(resolved, QDir::toNativeSeparators(c.expected)) << QJsonDocument(c.manifest).toJson().constData();
        // A reason is given exactly when no path is returned, also for a manifest that names no
        // code.
        EXPECT_EQ(refusal.isEmpty(), !c.expected.isEmpty());
        if (!resolved.isEmpty()) {
            EXPECT_EQ(kindOf(resolved), c.kind);
        }
    }
}
