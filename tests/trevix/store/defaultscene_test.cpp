// A default scene fetched from the content server's list: installed whole into the root, or
// (refused name, unknown scene, plain http, stalled server, hostile archive) not at all.
#include "store/parsejsonfromhttps.h"

#include "common/utilities.h"
#include "httpsstandin.h"
#include "rawzip.h"
#include "store/download/downloader.h"
#include "testenvironment.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Maps every path below root, relative to it, to the file's bytes, so two snapshots compare with a
// plain ==. Folders go in with an empty value, so a folder that appears or vanishes changes the
// map even when it holds no file. Hidden entries are included, so a leftover dot folder shows as
// well.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), QFileInfo(path).isFile() ? TestEnvironment::readFile(path) : QByteArray());
    }
    return files;
}

class DefaultSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        // The trusted certificates are static, shared by every Downloader in the process, which is
        // why TearDown() clears them again.
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        server.server().Get("/list.json", [this](const httplib::Request &, httplib::Response &response) {
            const std::string base = server.base().toStdString();
            response.set_content(R"({"scenes":[{"folderName":"SceneA","downloadURL":")" + base + R"(/a.zip"},
                                              {"folderName":"Plain","downloadURL":"http://127.0.0.1:1/a.zip"},
                                              {"folderName":"Stalls","downloadURL":")" + base + R"(/stall.zip"},
                                              {"folderName":"Escapes","downloadURL":")" + base + R"(/escape.zip"}]})",
                                 "application/json");
        });
        // Captured by copy below, because the handler runs on a server thread after SetUp() has
        // returned.
        const std::string scene = RawZip::zipWith({{"SceneA/manifest.json", "{\"Name\":\"A\"}"}, {"SceneA/Images/k.png", "png"}}).toStdString();
        server.server().Get("/a.zip", [scene](const httplib::Request &, httplib::Response &response) {
            response.set_content(scene, "application/zip");
        });
        // The first entry is an ordinary one and only the second climbs out of the folder, so
        // unpacking entry by entry without undoing it would leave something behind.
        const std::string escape = RawZip::zipWith({{"SceneA/manifest.json", "{}"}, {"../outside.txt", "x"}}).toStdString();
        server.server().Get("/escape.zip", [escape](const httplib::Request &, httplib::Response &response) {
            response.set_content(escape, "application/zip");
        });
        server.server().Get("/stall.zip", [this](const httplib::Request &, httplib::Response &response) {
            // Announces 100000 bytes but sends 4, then holds the connection until released is set;
            // returning false ends the transfer.
            response.set_content_provider(100000, "application/zip", [this](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset == 0)
                    return sink.write("PK\3\4", 4);
                while (!released)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return false;
            });
        });
        server.start();
        Utilities::setSettingsValue("DefaultScenes/ListUrl", server.base() + "/list.json");
        root = TestEnvironment::currentHome() + "/defaultData";
        // SceneA is there to be replaced, Other to show that a neighbouring scene is left alone.
        TestEnvironment::writeFile(root + "/SceneA/manifest.json", "old");
        TestEnvironment::writeFile(root + "/Other/manifest.json", "other");
        fetcher.setShowsProgress(false);
        fetcher.setTimeouts(10000, 10000);
    }
    void TearDown() override
    {
        // The stalling handler leaves its loop only once this flag is set, so it comes before
        // stopping the server. GoogleTest runs this after a skipped SetUp() too.
        released = true;
        server.stop();
        Downloader::setTrustedCertificates({});
    }

    HttpsStandIn server;
    // Atomic because the test thread sets it while a server thread polls it.
    std::atomic_bool released{false};
    QString root;
    ParseJsonFromHttps fetcher;
};

} // namespace

TEST_F(DefaultSceneTest, TheListedArchiveReplacesTheSceneInTheRoot)
{
    ASSERT_TRUE(fetcher.GetSceneFile(root, "SceneA"));
    EXPECT_EQ(TestEnvironment::readFile(root + "/SceneA/manifest.json"), "{\"Name\":\"A\"}");
    EXPECT_EQ(TestEnvironment::readFile(root + "/SceneA/Images/k.png"), "png");
    // The exact listing, hidden names included, shows that the install leaves no working folder or
    // archive beside the scenes.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"Other", "SceneA"}));
}

TEST_F(DefaultSceneTest, FailuresLeaveTheRootAsItWas)
{
    const QMap<QString, QByteArray> before = snapshot(root);
    fetcher.setTimeouts(10000, 200); // the stalling server ends through the inactivity time-out
    // The first three are not plain folder names, Unknown is not in the list, Plain has an http
    // address, Stalls goes silent after 4 bytes and Escapes holds the climbing entry.
    for (const QString &name : {QString("../SceneA"), QString("a/b"), QString(".hidden"), QString("Unknown"), QString("Plain"),
                                QString("Stalls"), QString("Escapes")}) {
        EXPECT_FALSE(fetcher.GetSceneFile(root, name)) << name.toStdString();
        EXPECT_EQ(snapshot(root), before) << name.toStdString();
    }
    // The root is defaultData in the home folder, so "../outside.txt" would land directly in the
    // home folder, where the snapshots do not look.
    EXPECT_FALSE(QFile::exists(TestEnvironment::currentHome() + "/outside.txt"));
    // No handler serves this path, so the list itself is missing; SceneA would otherwise be
    // installable.
    Utilities::setSettingsValue("DefaultScenes/ListUrl", server.base() + "/missing.json");
    EXPECT_FALSE(fetcher.GetSceneFile(root, "SceneA"));
    EXPECT_EQ(snapshot(root), before);
}
