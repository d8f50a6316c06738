// The AI image page against a local HTTPS stand-in of the image service, which checks the
// request's signature by computing it again and answers with a picture address, a base64
// picture, no data, or nothing at all.
#include "englishinterface.h"
#include "httpsstandin.h"

#include "appearance/controlnetargswidget.h"
#include "appearance/doubaoaifeaturepage.h"
#include "appearance/imagecropperdialog.h"
#include "appearance/paintingpicturepicker.h"
#include "common/utilities.h"
#include "kxlibrary/custommessagebox.h"
#include "testenvironment.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSslConfiguration>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>

namespace {

// Typed into the page and used again by the server's check, so both sides sign with the same pair.
// The secret holds a slash and a plus, characters that any URL encoding on the way would change.
const QString kAccessKey = QStringLiteral("AKTEST");
const QString kSecret = QStringLiteral("secret/with+chars");

// A square of one colour, so a test can recognise the picture by any pixel.
QByteArray pngBytes(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the key first, while Qt's function takes the message first. The result is raw bytes, not
// hex, because the key chain below feeds each result into the next step.
QByteArray hmac(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Lower-case hex text, the form in which the canonical request and the string to sign hold a hash.
QString sha(const QByteArray &bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()); }

// The service's own check of a request: the signature it expects for these headers.
QString expectedAuthorization(const httplib::Request &request)
{
    // The time is taken from the request, not from a clock here, so a slow run cannot make the two
    // signatures differ.
    const QString xDate = QString::fromStdString(request.get_header_value("X-Date"));
    const QString host = QString::fromStdString(request.get_header_value("Host"));
    // Hashes the body as received, so a byte changed between signing and sending gives a different
    // signature.
    const QString bodyHash = sha(QByteArray::fromStdString(request.body));
    // The body hash, %4, appears twice: in its header line and as the last line. All values go
    // into one arg() call, which replaces in a single pass, so a percent sign inside a value is
    // not taken for a placeholder.
    const QString canonical = QStringLiteral("POST\n/\nAction=%1&Version=%2\ncontent-type:application/json\nhost:%3\n"
                                             "x-content-sha256:%4\nx-date:%5\n\ncontent-type;host;x-content-sha256;x-date\n%4")
                                  .arg(QString::fromStdString(request.get_param_value("Action")),
                                       QString::fromStdString(request.get_param_value("Version")), host, bodyHash, xDate);
    // The first eight characters are the day: 20260301T235959Z gives 20260301.
    const QString scope = xDate.left(8) + QStringLiteral("/cn-north-1/cv/request");
    // Each result is the key of the next step, in the order of the scope: day, region, service,
    // "request". Swapping two steps gives a different signature.
    QByteArray key = hmac(kSecret.toUtf8(), xDate.left(8).toUtf8());
    key = hmac(key, "cn-north-1");
    key = hmac(key, "cv");
    key = hmac(key, "request");
    const QString toSign = QStringLiteral("HMAC-SHA256\n%1\n%2\n%3").arg(xDate, scope, sha(canonical.toUtf8()));
    // Only the last HMAC is written as hex; the ones before it stay raw.
    return QStringLiteral("HMAC-SHA256 Credential=%1/%2, SignedHeaders=content-type;host;x-content-sha256;x-date, Signature=%3")
        .arg(kAccessKey, scope, QString::fromLatin1(hmac(key, toSign.toUtf8()).toHex()));
}

// Builds a plain form for the page, which finds its fields by object name, so the names have to
// match exactly. The form's own name decides which extra fields it has; a name that is neither of
// the two tested below gets only the common ones.
QWidget *makeForm(const QString &name, QWidget *parent)
{
    auto *form = new QWidget(parent);
    auto *layout = new QVBoxLayout(form);
    // Names the widget and puts it in the layout.
    const auto add = [&](QWidget *w, const char *objectName) {
        w->setObjectName(QLatin1String(objectName));
        layout->addWidget(w);
    };
    add(new QLineEdit(form), "promptInputObj");
    auto *seed = new QSpinBox(form);
    // A spin box starts with the range 0 to 99, so without this line the -1 below would be clamped
    // to 0.
    seed->setRange(-1, 100);
    seed->setValue(-1);
    add(seed, "seedInputObj");
    auto *scale = new QDoubleSpinBox(form);
    add(scale, "scaleInputObj");
    add(new QCheckBox(form), "returnUrlCheckBoxObj");
    if (name == QLatin1String("commonT2IWidgetObj")) {
        scale->setValue(3.5);
        auto *steps = new QSpinBox(form);
        steps->setValue(16);
        add(steps, "ddim_stepsInputObj");
        add(new QLineEdit(QStringLiteral("general_v20_9B_rephraser"), form), "req_schedule_conf_InputObj");
    } else if (name == QLatin1String("commonI2IWidgetObj")) {
        // A whole number on purpose: the image test checks that it is sent as 7.0, not 7.
        scale->setValue(7.0);
        auto *steps = new QSpinBox(form);
        steps->setValue(20);
        add(steps, "ddim_stepsInputObj");
        add(new ControlnetArgsWidget(form), "controlnetArgsWidgetPageObj");
    } else {
        // This form has no steps field, which matches the check that the seed-edit request sends
        // no ddim_steps.
        scale->setValue(0.5);
    }
    return form;
}

// Runs the page against a local HTTPS server that records each body and checks its signature.
// Tests pick a model with choose(), set the reply with setAnswer() and send with
// generateAndWait(). The server's handlers run on another thread, so what they share with the test
// is guarded by mutex.
class AIPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp() at once, but TearDown() still runs, so it has to cope with a
        // page that was never made.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        // Adds the test certificate to the authorities the whole process accepts, keeping the
        // existing ones. Without it the handshake with the local server would fail.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        QSslConfiguration::setDefaultConfiguration(ssl);
        // Set before the page is created below, so that the page is built with the plain forms.
        douBaoAIFeaturePage::setFormFactory(makeForm);
        // Answers message boxes at once instead of showing them, which would block the test, and
        // records each as "title|text".
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            boxes << request.title + QLatin1Char('|') + request.text;
            return QMessageBox::Ok;
        });
        // One request per connection, so no test depends on a connection left open by an earlier
        // request.
        server.server().set_keep_alive_max_count(1);
        server.server().Post("/", [this](const httplib::Request &request, httplib::Response &response) {
            // This runs on a server thread. The lock covers the members the handler reads and
            // writes.
            std::unique_lock lock(mutex);
            bodies << QByteArray::fromStdString(request.body);
            signatureOk = QString::fromStdString(request.get_header_value("Authorization")) == expectedAuthorization(request);
            // Keeps the client waiting with no answer. wait_for() gives up the mutex while it
            // waits, so the test thread can still take it and set release; after ten seconds the
            // handler goes on in any case.
            if (answer == "hang") {
                released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
                return;
            }
            response.set_content(answer, "application/json");
        });
        // The picture that an answer by address points to. It is green, while the base64 pictures
        // are red, so the result shows which source was used.
        server.server().Get("/pic.png", [](const httplib::Request &, httplib::Response &response) {
            const QByteArray png = pngBytes(40, Qt::green);
            response.set_content(png.toStdString(), "image/png");
        });
        server.start();
        // The port is known only once the server has started, and the setting is written before
        // the page is created.
        Utilities::setSettingsValue(douBaoAIFeaturePage::hostSettingKey(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        page = std::make_unique<douBaoAIFeaturePage>();
        page->findChild<QLineEdit *>(QStringLiteral("AKInputObj"))->setText(kAccessKey);
        page->findChild<QLineEdit *>(QStringLiteral("SKInputObj"))->setText(kSecret);
    }

    void TearDown() override
    {
        {
            // Changed under the lock, so a handler about to wait cannot miss it.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        // The page goes before the server stops, so it is not left to handle a connection that
        // breaks under it. The handler was released earlier, so stop() does not have to sit out
        // the ten seconds.
        page.reset();
        server.stop();
        // These hooks are static and outlive the fixture, and the answerer holds a pointer to it.
        // They are cleared here so that the next test starts without them.
        douBaoAIFeaturePage::setFormFactory({});
        douBaoAIFeaturePage::setTimeouts(180000, 1500);
        douBaoAIFeaturePage::setClock({});
        CustomMessageBox::setAnswerer({});
    }

    // Picks a model by clicking the button with exactly this text. If no button matches, nothing
    // is clicked and the former choice stays.
    void choose(const char *model)
    {
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String(model))
                button->click();
        }
    }

    // Null when the page has no form of that name; the callers use the result without a check.
    QWidget *form(const char *name) const { return page->findChild<QWidget *>(QLatin1String(name)); }

    // Takes the lock because the handler reads answer on its own thread.
    void setAnswer(const std::string &text)
    {
        std::lock_guard lock(mutex);
        answer = text;
    }

    // True once the page is idle, false if it is still busy after 20 seconds. A page that refuses
    // to start is idle too, so true does not prove that a request was sent; tests look at bodies
    // for that.
    bool generateAndWait()
    {
        page->generateButton()->click();
        return TestEnvironment::processEventsUntil([this] { return !page->isBusy(); }, 20000);
    }

    HttpsStandIn server;
    std::unique_ptr<douBaoAIFeaturePage> page;
    // Held by the handler while it works with release, answer, bodies and signatureOk.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // By default a valid JSON object with no data in it, which gives neither a picture nor a
    // message.
    std::string answer = "{}";
    QList<QByteArray> bodies;
    // Result for the latest request only; each new one overwrites it.
    bool signatureOk = false;
    QStringList boxes;
};

} // namespace

TEST(ControlnetArgs, OnlyTheSwitchShowsUntilItIsChecked)
{
    // The title is compared as English text, so the language is fixed for this test.
    const EnglishInterface english;
    ControlnetArgsWidget widget;
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("ControlNet Parameters"));
    // isVisible() is true only when the parent is shown as well, so the widget has to be on screen
    // for the checks below to mean anything.
    widget.show();
    auto *check = widget.findChild<QCheckBox *>(QStringLiteral("controlnetArgsCheckboxObj"));
    auto *type = widget.findChild<QLineEdit *>(QStringLiteral("typeLabelInputObj"));
    auto *strength = widget.findChild<QDoubleSpinBox *>(QStringLiteral("strengthLabelInputObj"));
    auto *index = widget.findChild<QSpinBox *>(QStringLiteral("binary_data_indexInputObj"));
    ASSERT_TRUE(check && type && strength && index);
    EXPECT_FALSE(type->isVisible());
    check->setChecked(true);
    EXPECT_TRUE(type->isVisible() && strength->isVisible() && index->isVisible());
    EXPECT_EQ(type->text(), QStringLiteral("depth"));
    EXPECT_DOUBLE_EQ(strength->value(), 0.4);
    type->setText(QStringLiteral("canny"));
    check->setChecked(false);
    EXPECT_FALSE(type->isVisible());
    // Unchecking only hides the fields: the text the user typed is still there when they come
    // back.
    EXPECT_EQ(type->text(), QStringLiteral("canny"));
}

TEST_F(AIPage, TheTextModelSendsItsMembersInOrderWithTheQuotesEscaped)
{
    choose("common2L");
    form("commonT2IWidgetObj")->findChild<QLineEdit *>(QStringLiteral("promptInputObj"))->setText(QStringLiteral("a \"cat\" \\ ok"));
    setAnswer("{}");
    ASSERT_TRUE(generateAndWait());
    ASSERT_EQ(bodies.size(), 1);
    // Compared as bytes because the order of members matters here and QJsonObject would lose it by
    // sorting its keys. In the prompt each quote and each backslash gets a backslash in front; the
    // other values are the defaults set in makeForm().
    EXPECT_EQ(bodies.first(), QByteArray(R"({"req_key":"high_aes_general_v20_L","prompt":"a \"cat\" \\ ok",)"
                                         R"("req_schedule_conf":"general_v20_9B_rephraser","seed":-1,"ddim_steps":16,)"
                                         R"("scale":3.5,"return_url":false})"));
    EXPECT_TRUE(QJsonDocument::fromJson(bodies.first()).isObject());
    // The server computed its signature from the body it received, so this also shows that exactly
    // these bytes were signed.
    EXPECT_TRUE(signatureOk);
    EXPECT_TRUE(page->generateButton()->isEnabled());
    EXPECT_FALSE(page->progressBar()->isVisible());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(AIPage, TheImageModelSendsItsPictureAndControlnetArguments)
{
    choose("commonXLpro");
    QWidget *i2i = form("commonI2IWidgetObj");
    // The page takes the picture's base64 text from this property, so the test can set it without
    // choosing a file.
    i2i->setProperty("pictureText", QStringLiteral("UElD"));
    i2i->findChild<QCheckBox *>(QStringLiteral("controlnetArgsCheckboxObj"))->setChecked(true);
    ASSERT_TRUE(generateAndWait());
    const QJsonObject body = QJsonDocument::fromJson(bodies.value(0)).object();
    EXPECT_EQ(body.value("binary_data_base64").toArray(), QJsonArray{"UElD"});
    EXPECT_EQ(body.value("ddim_steps").toInt(), 20);
    // Nothing was typed into the ControlNet fields, so these are the widget's own defaults.
    EXPECT_EQ(body.value("controlnet_args").toArray().first().toObject(),
              (QJsonObject{{"type", "depth"}, {"strength", 0.4}, {"binary_data_index", 0}}));
    // Checked in the raw text, because once parsed 7 and 7.0 are the same number.
    EXPECT_TRUE(bodies.value(0).contains("\"scale\":7.0,"));
    EXPECT_TRUE(signatureOk);

    // The seed-edit model refuses to start without a picture, and sends no steps with one.
    choose("seedEdit");
    // A plain click, since nothing is sent: the refusal has to be recorded by the time click()
    // returns.
    page->generateButton()->click();
    EXPECT_EQ(boxes.value(0), QStringLiteral("Error|Please select an image first!"));
    form("seedEditWidgetObj")->setProperty("pictureText", QStringLiteral("QUJD"));
    ASSERT_TRUE(generateAndWait());
    // Index 1 is the second request to reach the server. Had the refused click sent something,
    // that body would stand here instead.
    const QJsonObject seed = QJsonDocument::fromJson(bodies.value(1)).object();
    EXPECT_FALSE(seed.contains("ddim_steps"));
    EXPECT_EQ(seed.value("binary_data_base64").toArray(), QJsonArray{"QUJD"});
}

TEST_F(AIPage, AnswersByAddressOrBase64BecomeTheResult)
{
    const EnglishInterface english;
    choose("common2L");
    struct Case
    {
        std::string answer;
        QColor expected;
        bool picture;
        QString box;
    };
    const QString base = server.base();
    // Smaller than the green picture and of another colour, so the two cannot be confused.
    const QByteArray red = pngBytes(30, Qt::red).toBase64();
    // The first answer offers both sources and expects green, so the address wins over the base64
    // data. In the second, the text before the first brace is ignored. Missing data and an address
    // that is not a web address leave no picture and no message; only data that cannot be read as
    // a picture brings up the box.
    const Case cases[] = {
        {QStringLiteral("{\"data\":{\"image_urls\":[\"%1/pic.png\"],\"binary_data_base64\":[\"%2\"]}}")
             .arg(base, QString::fromLatin1(red)).toStdString(), Qt::green, true, {}},
        {QStringLiteral("junk {\"data\":{\"binary_data_base64\":[\"%1\"]}}").arg(QString::fromLatin1(red)).toStdString(),
         Qt::red, true, {}},
        {"{\"data\":{}}", {}, false, {}},
        {"{\"code\":1}", {}, false, {}},
        {"{\"data\":{\"image_urls\":[\"file:///etc/passwd\"]}}", {}, false, {}},
        {"{\"data\":{\"binary_data_base64\":[\"bm90IGEgcGljdHVyZQ==\"]}}", {}, false,
         QStringLiteral("Error|Can not show picture")},
    };
    for (const Case &c : cases) {
        boxes.clear();
        setAnswer(c.answer);
        ASSERT_TRUE(generateAndWait());
        // The page is the same in every round, so the null expected in the third case also shows
        // that the red picture from the second was dropped.
        const QPixmap result = page->getDoubaoImageData();
        EXPECT_EQ(!result.isNull(), c.picture) << c.answer;
        if (c.picture) {
            // Pixel 5,5 lies inside both the 30 and the 40 pixel picture.
            EXPECT_EQ(result.toImage().pixelColor(5, 5), c.expected) << c.answer;
        }
        EXPECT_EQ(boxes.value(0), c.box) << c.answer;
        EXPECT_TRUE(page->generateButton()->isEnabled());
    }
    QSignalSpy confirmed(page.get(), &douBaoAIFeaturePage::confirmBtnClicked);
    page->confirmButton()->click();
    // The last answer gave no picture, and the button still emits its signal, once.
    ASSERT_EQ(confirmed.size(), 1);
    // Hands the page over to the event loop for deletion. Without release() the fixture would
    // delete it a second time; now TearDown() finds an empty pointer.
    page.release()->deleteLater();
}

TEST_F(AIPage, NoAnswerTimesOutAbortsAndWarns)
{
    // The bar's steps come far faster than the time-out, so it waits at 95 even on a busy machine.
    douBaoAIFeaturePage::setTimeouts(3000, 1);
    // A new page, made after the time-outs were changed. Its key fields start afresh and have to
    // be filled again.
    page = std::make_unique<douBaoAIFeaturePage>();
    page->findChild<QLineEdit *>(QStringLiteral("AKInputObj"))->setText(kAccessKey);
    page->findChild<QLineEdit *>(QStringLiteral("SKInputObj"))->setText(kSecret);
    choose("common2L");
    setAnswer("hang");
    // Only a click: generateAndWait() would run until the page is idle, and the busy state could
    // not be checked.
    page->generateButton()->click();
    EXPECT_FALSE(page->generateButton()->isEnabled());
    // The bar climbs to 95 and waits there.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return page->progressBar()->value() == 95; }, 10000));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !boxes.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.first(), QStringLiteral("Error|Image generation timed out. Please try again."));
    // The page is free again although the server is still holding the request, which TearDown()
    // releases.
    EXPECT_FALSE(page->isBusy());
    EXPECT_TRUE(page->generateButton()->isEnabled());
}

TEST_F(AIPage, SigningUsesOneClockReadingAndTheExactCanonicalForm)
{
    choose("common2L");
    // The last second of a day, so that one second more changes the date as well as the time.
    const QDateTime late(QDate(2026, 3, 1), QTime(23, 59, 59), Qt::UTC);
    QString canonical;
    const QByteArray body = page->buildRequestBody();
    const QNetworkRequest request = page->buildSignedRequest(body, kAccessKey, kSecret, late, &canonical);
    const QStringList lines = canonical.split(QLatin1Char('\n'));
    // Method, path, query, four headers (3 to 6), a blank line (7), the names of the signed
    // headers (8) and the body hash (9).
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(6), QStringLiteral("x-date:20260301T235959Z"));
    EXPECT_TRUE(lines.at(7).isEmpty());
    EXPECT_EQ(lines.at(9), page->hashSha256(QString::fromUtf8(body)));
    // The day in the scope has to agree with the x-date line above; a second look at the clock
    // around midnight could make them differ.
    EXPECT_TRUE(request.rawHeader("Authorization").contains("Credential=AKTEST/20260301/cn-north-1/cv/request,"));
    EXPECT_EQ(request.url().query(), QStringLiteral("Action=CVProcess&Version=2022-08-31"));
    EXPECT_EQ(request.url().scheme(), QStringLiteral("https"));
    // One second later the time is 20260302T000000Z, so the time, the scope and the key derived
    // from the day all change.
    const QByteArray next = page->buildSignedRequest(body, kAccessKey, kSecret, late.addSecs(1)).rawHeader("Authorization");
    EXPECT_NE(next, request.rawHeader("Authorization"));
    // An empty secret still signs (to nothing) and the request is built.
    EXPECT_TRUE(page->buildSignedRequest(body, kAccessKey, QString(), late).rawHeader("Authorization").endsWith("Signature="));
}

// The page on the real painting forms: what a user fills in is what the service receives.
class AIPageForms : public AIPage
{
protected:
    void SetUp() override
    {
        AIPage::SetUp();
        // A skip in the base SetUp() returns only from that function, so it has to be tested again
        // here before a page is made.
        if (IsSkipped())
            return;
        // Removes the plain forms, so the page created next builds its real ones. The page from
        // the base fixture already has the plain forms and is replaced.
        douBaoAIFeaturePage::setFormFactory({});
        page = std::make_unique<douBaoAIFeaturePage>();
        page->findChild<QLineEdit *>(QStringLiteral("AKInputObj"))->setText(kAccessKey);
        page->findChild<QLineEdit *>(QStringLiteral("SKInputObj"))->setText(kSecret);
    }
    void TearDown() override
    {
        // The test's file chooser refers to a local variable of the test body, so it must not stay
        // installed after the test.
        PaintingPicturePicker::setFileChooser({});
        ImageCropperDialog::setRunner({});
        AIPage::TearDown();
    }

    // Finds a field by type and name within one form, since different forms use the same names. A
    // missing field is recorded as a failure, but null is still returned and the caller goes on to
    // use it.
    template <typename Box>
    Box *field(const char *formName, const char *name)
    {
        Box *box = form(formName)->findChild<Box *>(QLatin1String(name));
        EXPECT_TRUE(box) << name;
        return box;
    }
};

TEST_F(AIPageForms, AFilledImageFormIsWhatTheServiceReceives)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/source.png");
    QImage source(20, 10, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    ASSERT_TRUE(source.save(path));
    // Stands in for the file dialog and answers with the picture just saved.
    PaintingPicturePicker::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    // Accepts the crop at once, so the dialog does not wait for a user.
    ImageCropperDialog::setRunner([](ImageCropperDialogPrivate *dialog) { dialog->okButton()->click(); });

    choose("commonXLpro");
    const char *i2i = "commonI2IWidgetObj";
    // Calls the form's slot by name, as its button would. It returns false if no such slot exists,
    // which the assertion catches.
    ASSERT_TRUE(QMetaObject::invokeMethod(form(i2i), "onOpenFileButtonClicked"));
    const QString picture = form(i2i)->property("pictureText").toString();
    ASSERT_FALSE(picture.isEmpty());
    // Quotes, a backslash, a line break, a tab, a line separator, characters outside Latin, and an
    // ending that would close the string and add a second seed if it were not escaped.
    const QString prompt = QStringLiteral("a \"quoted\" \\ line\nand\ttab \u2028 猫 \U0001F431 }\",\"seed\":9");
    field<QLineEdit>(i2i, "promptInputObj")->setText(prompt);
    field<QSpinBox>(i2i, "seedInputObj")->setValue(42);
    field<QDoubleSpinBox>(i2i, "scaleInputObj")->setValue(6.5);
    field<QSpinBox>(i2i, "ddim_stepsInputObj")->setValue(30);
    field<QCheckBox>(i2i, "returnUrlCheckBoxObj")->setChecked(true);
    field<QCheckBox>(i2i, "controlnetArgsCheckboxObj")->setChecked(true);
    field<QLineEdit>(i2i, "typeLabelInputObj")->setText(QStringLiteral("can\"ny"));
    field<QCheckBox>(i2i, "styleReferenceArgsCheckboxObj")->setChecked(true);
    field<QDoubleSpinBox>(i2i, "id_weightInputObj")->setValue(0.3);
    field<QSpinBox>(i2i, "binary_data_indexSRInputObj")->setValue(1);
    setAnswer("{}");
    ASSERT_TRUE(generateAndWait());
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(signatureOk);
    // The start and the end of the body are compared as bytes. The prompt lies between them and is
    // checked after parsing, since one character can be escaped in more than one way.
    const QByteArray prefix = QByteArray(R"({"req_key":"i2i_xl_sft","binary_data_base64":[")") + picture.toLatin1() + "\"],";
    EXPECT_TRUE(bodies.first().startsWith(prefix));
    // style_weight was not touched and goes out as 0.0. The quote in "can\"ny" shows that nested
    // text is escaped too.
    EXPECT_TRUE(bodies.first().endsWith(R"("seed":42,"ddim_steps":30,"scale":6.5,)"
                                        R"("controlnet_args":[{"type":"can\"ny","strength":0.4,"binary_data_index":0}],)"
                                        R"("style_reference_args":{"id_weight":0.3,"style_weight":0.0,"binary_data_index":1},)"
                                        R"("return_url":true})"))
        << bodies.first().right(260).toStdString();
    QJsonParseError error;
    const QJsonObject sent = QJsonDocument::fromJson(bodies.first(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(sent.value("prompt").toString(), prompt) << "the prompt arrives as typed, quotes and all";
    EXPECT_EQ(sent.value("seed").toInt(), 42) << "a prompt cannot add or change members";
    EXPECT_EQ(sent, page->requestBody());
    // req_key, picture, prompt, seed, steps, scale, ControlNet arguments, style reference and
    // return_url make nine; a member slipped in through the prompt would make ten.
    EXPECT_EQ(sent.size(), 9);
}

TEST_F(AIPageForms, EveryPromptArrivesAsTypedInEachModel)
{
    form("seedEditWidgetObj")->setProperty("pictureText", QStringLiteral("QUJD"));
    // Covers an empty prompt, lone and paired quote and backslash, line breaks, control characters
    // 1 and 31, markup, and text that tries to set return_url.
    const QString prompts[] = {
        QString(), QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\\\""),
        QStringLiteral("line\r\nbreak"), QString(QChar(1)) + QStringLiteral("control") + QChar(31),
        QStringLiteral("</script><b>"), QStringLiteral("\"},\"return_url\":true,\"x\":{\""),
        QStringLiteral("日本語 ✓ \U0001F600"),
    };
    for (const char *model : {"common2L", "commonXLpro", "seedEdit"}) {
        choose(model);
        // Each form has its own prompt field with the same name, so the search starts from the
        // form on show, not from the page.
        QWidget *shown = page->formStack()->currentWidget();
        for (const QString &prompt : prompts) {
            SCOPED_TRACE(model + (" " + prompt.toStdString()));
            shown->findChild<QLineEdit *>(QStringLiteral("promptInputObj"))->setText(prompt);
            // Only builds the body; nothing is sent, so the image model needs no picture here.
            const QByteArray body = page->buildRequestBody();
            QJsonParseError error;
            const QJsonObject parsed = QJsonDocument::fromJson(body, &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << body.toStdString();
            EXPECT_EQ(parsed.value("prompt").toString(), prompt);
            EXPECT_EQ(parsed, page->requestBody());
            // The box is never ticked, so true could only come from the prompt that imitates this
            // member.
            EXPECT_FALSE(parsed.value("return_url").toBool());
        }
    }
}

TEST(AIPageHost, OnlyAPlainHostCountsAsSetUp)
{
    // A host name or address, with or without a port, counts. A path, a user name or a query after
    // or before the host does not, and neither does an empty setting.
    const std::pair<QString, bool> cases[] = {
        {QString(), false}, {QStringLiteral("visual.example.com"), true}, {QStringLiteral("127.0.0.1:8443"), true},
        {QStringLiteral("evil.example.com/path"), false}, {QStringLiteral("user@host"), false},
        {QStringLiteral("host?x=1"), false},
    };
    for (const auto &[host, ok] : cases) {
        // The setting is written before each question, so isServiceConfigured() has to read the
        // current value and not one kept from the round before.
        Utilities::setSettingsValue(douBaoAIFeaturePage::hostSettingKey(), host);
        EXPECT_EQ(douBaoAIFeaturePage::isServiceConfigured(), ok) << host.toStdString();
    }
}
