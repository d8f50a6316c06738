// The marketplace upload dialog against a local HTTPS stand-in of the cloud: the two list
// queries, the uploads to object storage (with progress and cancel) and the product record.
#include "sceneeditor/sceneuploaddialog.h"

#include "account/kxhttprequest.h"
#include "account/kxuserbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "kxlibrary/qtaeshandler.h"
#include "openedurls.h"
#include "testenvironment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The expected call strings contain this token twice, because record() logs the Authorization
// header and the satoken header of a request one after the other.
const QString kToken = QStringLiteral("share-token");

// The REST paths, the credentials service and a store for the bucket "belmora" on one server.
class FakeMarketplace
{
public:
    // Atomic because a test changes it while the server's handlers run on other threads. With a
    // value other than 200 each complete PUT is answered with that status and its body is not
    // kept.
    std::atomic_int storeStatus{200};
    std::atomic_bool holdStore{false}; // the store stops reading the body until released
    // The save handler sends this text as it stands, so an empty string gives a reply without a
    // body. Tests set it before they submit.
    std::string saveReply = R"({"code":200,"message":"ok"})";

    // Routes are registered before the server starts, so no request can arrive ahead of its
    // handler. The service URL is set last, and a dialog must be created after that for its first
    // queries to reach this server.
    FakeMarketplace()
    {
        auto &server = m_server.server();
        // "Varnok" appears twice, as D1 and D9, so that a test can tell whether the first or the
        // last matching entry wins. D5 belongs to another device.
        server.Post("/interface/user/productInfo/productDeviceList", [this](const httplib::Request &req, httplib::Response &res) {
            record(req);
            res.set_content(R"({"code":200,"data":[{"deviceUuid":"Varnok","id":"D1"},{"deviceUuid":"Lorva","id":"D5"},)"
                            R"({"deviceUuid":"Varnok","id":"D9"}]})",
                            "application/json");
        });
        // open() waits for exactly four rows, so the number of entries here and the count there
        // must change together. Four is also the smallest number that leaves one type over when
        // three are ticked.
        server.Post("/interface/user/productInfo/productTypeList", [this](const httplib::Request &req, httplib::Response &res) {
            record(req);
            res.set_content(R"({"code":200,"data":[{"id":"t1","nameen":"Games","namezh":"游戏"},)"
                            R"({"id":"t2","nameen":"Streaming","namezh":"直播"},{"id":"t3","nameen":"Office","namezh":"办公"},)"
                            R"({"id":"t4","nameen":"Music","namezh":"音乐"}]})",
                            "application/json");
        });
        // The endpoint is this same server, which brings the uploads back to the PUT route below.
        // The bucket name has to match the first path segment of that route.
        server.Get("/interface/user/oss/sts", [this](const httplib::Request &req, httplib::Response &res) {
            record(req);
            const QJsonObject credentials{{"endpoint", m_server.base()},       {"bucket", "belmora"},
                                          {"accessKeyId", "AK"},               {"accessKeySecret", "SK"},
                                          {"securityToken", "STS"},            {"expiration", "2099-01-01T00:00:00Z"}};
            res.set_content(QJsonDocument(QJsonObject{{"data", credentials}}).toJson().toStdString(), "application/json");
        });
        // The handler takes a content reader instead of a finished body. It therefore sees the
        // data piece by piece and can stop in the middle of an upload, which the cancel test
        // depends on.
        server.Put(R"(/belmora/.*)", [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
            std::string body;
            const bool complete = reader([&](const char *data, size_t length) {
                body.append(data, length);
                if (holdStore) {
                    // Set only while the store is held, so storeStarted() means that part of a
                    // held upload has arrived. An upload that runs through without a hold leaves
                    // it false.
                    m_storeStarted = true;
                    // The wait ends when the hold is released, or after 6000 rounds of 5 ms, about
                    // 30 seconds for one piece of data. The limit keeps a failed test from
                    // blocking the handler for good.
                    for (int i = 0; holdStore && i < 6000; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                return true;
            });
            // A broken transfer gives 400, and a complete one gives the status the test chose.
            // Both return before the map is touched, so objects() lists only uploads that arrived
            // whole and were accepted.
            if (!complete || storeStatus != 200) {
                res.status = complete ? int(storeStatus) : 400;
                return;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            // Decoding the path lets tests look objects up by their plain names. The key keeps its
            // leading "/belmora/".
            m_objects[QUrl::fromPercentEncoding(QByteArray::fromStdString(req.path))] = QByteArray::fromStdString(body);
        });
        server.Post("/interface/user/productInfo/save", [this](const httplib::Request &req, httplib::Response &res) {
            record(req);
            {
                // record() locks the same mutex, which is not recursive, so it has to return
                // before this lock is taken.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_saved << QByteArray::fromStdString(req.body);
            }
            res.set_content(saveReply, "application/json");
        });
        m_server.start();
        // This setting belongs to the whole process and outlives the object. The fixture puts the
        // former value back in TearDown.
        KXHttpRequest::setServiceUrl(m_server.base());
    }
    // Releasing the hold first lets a handler that still sleeps in its loop return early. The
    // handlers capture this object, so the server has to stop before the members are destroyed.
    ~FakeMarketplace()
    {
        holdStore = false;
        m_server.stop();
    }

    // Returns a copy made under the lock, so a test can walk through it while handlers go on
    // storing.
    QMap<QString, QByteArray> objects()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_objects;
    }
    QList<QByteArray> saved()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_saved;
    }
    // "path?query|Authorization|satoken" of every REST call, in order.
    QStringList calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    bool storeStarted() const { return m_storeStarted; }

private:
    // A device query with type=8 becomes
    // "/interface/user/productInfo/productDeviceList?type=8|share-token|share-token". A missing
    // header leaves its part empty but keeps the separator, so the three parts stay
    // distinguishable.
    void record(const httplib::Request &req)
    {
        std::string query;
        for (const auto &[key, value] : req.params)
            query += (query.empty() ? "?" : "&") + key + "=" + value;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls << QString::fromStdString(req.path + query + "|" + req.get_header_value("Authorization") + "|"
                                          + req.get_header_value("satoken"));
    }

    HttpsStandIn m_server;
    std::mutex m_mutex;
    QMap<QString, QByteArray> m_objects;
    QList<QByteArray> m_saved;
    QStringList m_calls;
    // Nothing sets this back to false, so it serves one held upload per object. Each test gets a
    // new one from SetUp.
    std::atomic_bool m_storeStarted{false};
};

// Expected messages are looked up by key, so the comparisons do not depend on the active
// translation. The fallback is converted from UTF-8 because the callers pass Chinese literals.
QString text(const char *key, const char *fallback)
{
    return LanguageUtilities::text(key, QString::fromUtf8(fallback));
}

// Connects the dialog to fake surroundings through its static setters: product name, device
// picture, clock and message display. These settings outlast a single test, which is why TearDown
// has to undo what SetUp installs.
class SceneUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before FakeMarketplace replaces it, and before the requirement check, so TearDown
        // has the right value to restore even if that check ends SetUp.
        serviceBefore = KXHttpRequest::serviceUrl();
        REQUIRE_HTTPS_STAND_IN();
        QtAESHandler::setSecretServiceEnabled(false);
        Utilities::saveUserToken(kToken);
        // The first test expects this name as "author" in the posted record.
        KXUserButton::loginName = QStringLiteral("Mira");
        KXUserButton::loginImageUrl = QStringLiteral("https://example.invalid/mira.png");
        cloud = std::make_unique<FakeMarketplace>();
        // The archive has 4 + 300000 = 300004 bytes. The first test compares both the stored
        // object and the record's "size" with it.
        archiveBytes = QByteArray("PK\x03\x04", 4) + QByteArray(300000, 'z');
        // The two dots in the name matter: the form shows only "My", while the storage key must
        // keep "My.Scene.KXProfile" in full.
        archive = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/share/My.Scene.KXProfile"),
                                             archiveBytes);
        // The name is read when the dialog asks for it, so a test can change productTypeName as
        // long as it does so before open().
        SceneUploadDialog::setProductTypeNames([this](int) { return productTypeName; });
        // Stands in for the picture of the device, from which the dialog makes the avatar. At
        // 400x300 it is not square, so the 200x200 avatar expected later needs a cut or a scaling.
        SceneUploadDialog::setDeviceImageSource([] {
            QPixmap view(400, 300);
            view.fill(Qt::darkCyan);
            return view;
        });
        SceneUploadDialog::setAvatarDelayMs(0);
        // The storage path contains the date and the milliseconds of the upload, so only a fixed
        // clock lets a test predict it.
        SceneUploadDialog::setClock([] { return QDateTime(QDate(2029, 6, 1), QTime(12, 30), Qt::UTC); });
        // A message box shown for real would wait for a user and block the test. This runner
        // records the text and lets onMessage press a button if the test has set one.
        SceneUploadDialog::setMessageRunner([this](QMessageBox &box) {
            messages << box.text();
            if (onMessage)
                onMessage(box);
            return 0;
        });
    }
    void TearDown() override
    {
        // The dialog goes first, while the server it may still be talking to exists. The lambdas
        // installed in SetUp capture this fixture, so they must be cleared below before it is
        // destroyed.
        dialog.reset();
        cloud.reset();
        KXHttpRequest::setServiceUrl(serviceBefore);
        SceneUploadDialog::setProductTypeNames({});
        SceneUploadDialog::setDeviceImageSource({});
        SceneUploadDialog::setMessageRunner({});
        SceneUploadDialog::setClock({});
        SceneUploadDialog::setAvatarDelayMs(500);
        Utilities::removeUserToken();
    }

    // A dialog for the archive whose types have arrived and whose avatar is made.
    void open()
    {
        // Tests with several cases call open() repeatedly. The new dialog is constructed before
        // the assignment destroys the previous one, so both exist for a moment.
        dialog = std::make_unique<SceneUploadDialog>();
        dialog->setSceneName(QFileInfo(archive).fileName());
        dialog->setSceneAllName(archive);
        dialog->show();
        // Types and avatar arrive independently through the event loop. Waiting for both means
        // that a later submit works on a complete form.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return dialog->typeList()->count() == 4 && !dialog->avatarPath().isEmpty(); }, 20000));
    }
    // Idle says nothing about success: an error and a cancel end the upload too. The result is
    // false if the dialog is still uploading after 30 seconds.
    bool waitUntilIdle()
    {
        return TestEnvironment::processEventsUntil([&] { return !dialog->isUploading(); }, 30000);
    }

    std::unique_ptr<FakeMarketplace> cloud;
    std::unique_ptr<SceneUploadDialog> dialog;
    QString productTypeName = QStringLiteral("Varnok");
    QString serviceBefore;
    QString archive;
    QByteArray archiveBytes;
    QStringList messages;
    std::function<void(QMessageBox &)> onMessage;
};

TEST_F(SceneUpload, SubmitsBothFilesAndTheRecordThatPointsToThem)
{
    open();
    const QStringList calls = cloud->calls();
    // Exactly two calls, because the storage credentials must not be requested before the user
    // submits.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0), "/interface/user/productInfo/productDeviceList?type=8|" + kToken + "|" + kToken);
    EXPECT_EQ(calls.at(1), "/interface/user/productInfo/productTypeList?type=8|" + kToken + "|" + kToken);
    EXPECT_EQ(dialog->deviceId(), QStringLiteral("D9")) << "the last matching entry";
    EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("My")) << "cut at the first dot";
    EXPECT_EQ(dialog->typeList()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog->typeList()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog->typeList()->item(0)->text(), QStringLiteral("Games"));
    const QImage avatar(dialog->avatarPath());
    EXPECT_EQ(avatar.size(), QSize(200, 200));

    // Row 0 is ticked from the start, so ticking row 2 as well gives the types "t1,t3" in the
    // record.
    dialog->typeList()->item(2)->setCheckState(Qt::Checked);
    dialog->nameEdit()->setText(QStringLiteral("A name far longer than the twenty characters the hint announces"));
    dialog->introductionEdit()->setPlainText(QStringLiteral("Keys for <b>streaming</b>"));
    dialog->versionEdit()->setText(QStringLiteral("2.1"));
    // Accepting the success message opens an address, so this has to exist before the submit.
    OpenedUrls opened;
    onMessage = [](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons()) {
            // The button is found by its role, since its label depends on the language.
            if (box.buttonRole(button) == QMessageBox::AcceptRole)
                button->click();
        }
    };
    // The spy is created before the click so that it cannot miss the signal. Waiting for it covers
    // the uploads, the record and the message.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->submitButton()->click();
    // Checked before any event is processed, so the bar has to appear within the click itself.
    EXPECT_TRUE(dialog->progressBar()->isVisible());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_EQ(messages, QStringList{text("SceneUploadSuccessfulTips", "场景已提交到审核，请耐心等待，感谢您对社区的贡献!")});
    EXPECT_TRUE(opened.wait());

    const QDateTime at(QDate(2029, 6, 1), QTime(12, 30), Qt::UTC);
    // For the fixed clock this gives "2029-06-01/1875011400000/". Scene and avatar share the
    // stamp, so the dialog has to use one time for both.
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd")) + '/' + QString::number(at.toMSecsSinceEpoch()) + '/';
    const QString sceneKey = "/belmora/marketplace/trevix/scene/product/" + stamp + "My.Scene.KXProfile";
    const QString avatarKey = "/belmora/marketplace/trevix/scene/avatar/" + stamp + QFileInfo(dialog->avatarPath()).fileName();
    const QMap<QString, QByteArray> objects = cloud->objects();
    EXPECT_EQ(objects.value(sceneKey), archiveBytes);
    ASSERT_TRUE(objects.contains(avatarKey)) << objects.keys().join(' ').toStdString();
    EXPECT_TRUE(objects.value(avatarKey).startsWith("\x89PNG"));

    ASSERT_EQ(cloud->saved().size(), 1);
    const QJsonObject posted = QJsonDocument::fromJson(cloud->saved().first()).object();
    // The exact count makes the test fail when a field is added to the record or dropped from it,
    // even one that is not checked below.
    EXPECT_EQ(posted.size(), 41);
    EXPECT_EQ(posted.value("type").toString(), QStringLiteral("t1,t3"));
    EXPECT_EQ(posted.value("device").toString(), QStringLiteral("D9"));
    EXPECT_EQ(posted.value("productType").toInt(), 8);
    EXPECT_EQ(posted.value("size").toDouble(), double(archiveBytes.size()));
    EXPECT_EQ(posted.value("version").toString(), QStringLiteral("2.1")) << "an incomplete version is accepted";
    EXPECT_EQ(posted.value("overview").toString(), QStringLiteral("Keys for <b>streaming</b>"));
    EXPECT_EQ(posted.value("author").toString(), QStringLiteral("Mira"));
    EXPECT_EQ(posted.value("state").toString(), QStringLiteral("0"));
    EXPECT_EQ(posted.value("mac").toInt(), 1);
    // The nine characters removed are "/belmora/", which leaves "marketplace/trevix/...".
    // Comparing only the end leaves open how host and bucket are written. The copy is needed
    // because remove() changes the string it is called on.
    EXPECT_TRUE(posted.value("download").toString().endsWith(QString(sceneKey).remove(0, 9)));
    EXPECT_TRUE(posted.value("headUrl").toString().endsWith(QString(avatarKey).remove(0, 9)));
    EXPECT_EQ(QFile(archive).size(), archiveBytes.size()) << "the archive is only read";
}

TEST_F(SceneUpload, AMissingFieldStopsBeforeAnyUpload)
{
    struct Case
    {
        const char *what;
        std::function<void(SceneUploadDialog &)> clear;
    };
    const Case cases[] = {
        {"name", [](SceneUploadDialog &d) { d.nameEdit()->clear(); }},
        {"version", [](SceneUploadDialog &d) { d.versionEdit()->clear(); }},
        {"introduction", [](SceneUploadDialog &d) { d.introductionEdit()->clear(); }},
        {"types", [](SceneUploadDialog &d) { d.typeList()->item(0)->setCheckState(Qt::Unchecked); }},
    };
    for (const Case &c : cases) {
        open();
        // Only the introduction has to be filled in, since the dialog provides a name, a version
        // and one ticked type. Each case then empties a single field, which must be enough to
        // refuse the form.
        dialog->introductionEdit()->setPlainText(QStringLiteral("About"));
        c.clear(*dialog);
        messages.clear();
        dialog->submit();
        EXPECT_EQ(messages, QStringList{text("SceneUploadTips", "有数据项未填写，不能提交")}) << c.what;
        // No events are processed after submit(), so the refusal has to happen within the call.
        EXPECT_FALSE(dialog->isUploading()) << c.what;
        EXPECT_TRUE(dialog->isVisible()) << c.what;
    }
    EXPECT_TRUE(cloud->objects().isEmpty());
    // One server serves all four cases, so its log covers every attempt. Without a credentials
    // request no upload was even prepared.
    for (const QString &call : cloud->calls())
        EXPECT_FALSE(call.contains("/user/oss/sts")) << call.toStdString();
}

// With row 0 already ticked, row 1 makes two and row 3 stays enabled. Row 2 makes three, so row 3
// is disabled but remains checkable, and the ticked rows stay enabled so that they can be
// unticked. Unticking row 0 brings the count back to two and frees row 3.
TEST_F(SceneUpload, AThirdTickedTypeDisablesTheOthers)
{
    open();
    QListWidget *types = dialog->typeList();
    types->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(types->item(3)->flags() & Qt::ItemIsEnabled);
    types->item(2)->setCheckState(Qt::Checked);
    EXPECT_FALSE(types->item(3)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(types->item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(types->item(3)->flags() & Qt::ItemIsUserCheckable);
    types->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(types->item(3)->flags() & Qt::ItemIsEnabled);
}

TEST_F(SceneUpload, OtherProductTypesAskForTypeFiveAndSendNoDevice)
{
    // Set before open(), which makes the dialog ask for the name. The server still lists its three
    // devices, but none is called "Mini", so the device id stays empty.
    productTypeName = QStringLiteral("Mini");
    open();
    EXPECT_TRUE(cloud->calls().at(0).startsWith("/interface/user/productInfo/productDeviceList?type=5|"));
    EXPECT_TRUE(dialog->deviceId().isEmpty());
    EXPECT_EQ(dialog->productType(), 5);
}

TEST_F(SceneUpload, AFailedUploadKeepsTheFormForAnotherTry)
{
    open();
    dialog->introductionEdit()->setPlainText(QStringLiteral("About"));
    cloud->storeStatus = 403;
    dialog->submit();
    ASSERT_TRUE(waitUntilIdle());
    // The store refuses every PUT, yet the user must see one message only, even if both files
    // fail.
    EXPECT_EQ(messages, QStringList{text("UploadFileError", "上传文件出错")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isVisible());
    EXPECT_TRUE(cloud->saved().isEmpty());

    cloud->storeStatus = 200;
    messages.clear();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // The same dialog submits again without the form being refilled, so success proves that the
    // first failure kept the entries.
    dialog->submit();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_EQ(cloud->saved().size(), 1);
}

TEST_F(SceneUpload, CancelStopsTheUploadAndPostsNothing)
{
    open();
    dialog->introductionEdit()->setPlainText(QStringLiteral("About"));
    // Has to be set before the submit, or a fast upload could finish before there is anything to
    // cancel.
    cloud->holdStore = true;
    dialog->submit();
    // Once the store has part of the body, the cancel hits a running transfer and not one that is
    // still being prepared.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return cloud->storeStarted(); }, 30000));
    EXPECT_TRUE(dialog->cancelButton()->isVisible());
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    // Released only after the dialog is idle. Earlier, the store could read the rest of the body
    // and the upload could complete instead of being cancelled.
    cloud->holdStore = false;
    EXPECT_TRUE(messages.isEmpty()) << "a cancel is no error";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    EXPECT_TRUE(cloud->objects().isEmpty());
    EXPECT_TRUE(cloud->saved().isEmpty());
}

TEST_F(SceneUpload, ARefusedRecordSaysWhyAndCloses)
{
    struct Case
    {
        std::string reply;
        QString shown;
    };
    const Case cases[] = {
        {R"({"code":500,"message":"Name already taken"})", QStringLiteral("Name already taken")},
        {"", text("UploadFileError", "上传文件出错")}, // no answer still says what failed
    };
    // Here the files are already stored when the record is refused. Unlike after a failed upload
    // the dialog closes, so every case opens a new one.
    for (const Case &c : cases) {
        cloud->saveReply = c.reply;
        open();
        dialog->introductionEdit()->setPlainText(QStringLiteral("About"));
        messages.clear();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->submit();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 30000));
        EXPECT_EQ(messages, QStringList{c.shown});
    }
}

// At a height of 200 the cut square is 200 wide and needs no scaling. At the right edge it covers
// x 400 to 599, so pixel 5 is source column 405, blue. Centred it covers 200 to 399, so pixel 5 is
// column 205, red, and pixel 195 is column 395, blue.
TEST(SceneUploadAvatar, DefaultAvatarGeometry)
{
    // Left half red, right half blue: where the square was cut shows in its colours.
    QImage view(600, 200, QImage::Format_RGB32);
    view.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 300; x < 600; ++x)
            view.setPixel(x, y, qRgb(0, 0, 255));
    const QImage right = SceneUploadDialog::defaultAvatarFrom(view, QStringLiteral("Varnok"));
    EXPECT_EQ(right.size(), QSize(200, 200));
    EXPECT_EQ(QColor(right.pixel(5, 100)), QColor(Qt::blue)) << "the square at the right edge";
    const QImage centred = SceneUploadDialog::defaultAvatarFrom(view, QStringLiteral("Lorva"));
    EXPECT_EQ(QColor(centred.pixel(5, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(centred.pixel(195, 100)), QColor(Qt::blue));
    // The image is never filled, so its pixels are undefined and only the size of the result can
    // be checked.
    const QImage strip = SceneUploadDialog::defaultAvatarFrom(QImage(800, 120, QImage::Format_RGB32), QStringLiteral("Tolvane"));
    EXPECT_EQ(strip.size(), QSize(568, 58));
    EXPECT_TRUE(SceneUploadDialog::defaultAvatarFrom(QImage(), QString()).isNull());

    EXPECT_EQ(SceneUploadDialog::productTypeFor(QStringLiteral("Varnok")), 8);
    EXPECT_EQ(SceneUploadDialog::productTypeFor(QStringLiteral("Tolvane")), 8);
    // The comparison is case-sensitive. A name that does not match exactly, the empty one
    // included, falls back to type 5.
    EXPECT_EQ(SceneUploadDialog::productTypeFor(QStringLiteral("varnok")), 5);
    EXPECT_EQ(SceneUploadDialog::productTypeFor(QString()), 5);
    // The root directory exists but is not a file, and the result for it is -1, not 0.
    EXPECT_EQ(SceneUploadDialog::getFileSize(QStringLiteral("/")), -1);
}

} // namespace
