#include "sceneeditor/sceneuploaddialog.h"

#include "account/kxhttprequest.h"
#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/customsoftwareinfofetcher.h"
#include "edition/kxcoreconfiguration.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char *kBucket = "belmora";
constexpr const char *kDeviceListPath = "/user/productInfo/productDeviceList";
constexpr const char *kTypeListPath = "/user/productInfo/productTypeList";
constexpr const char *kSavePath = "/user/productInfo/save";

struct Seams
{
    std::function<QString(int)> productTypeNames;
    std::function<QPixmap()> deviceImage;
    std::function<int(QMessageBox &)> message;
    std::function<void(SceneUploadDialog &)> dialogRunner;
    std::function<QDateTime()> clock;
    int avatarDelayMs = 500;
};

Seams &seams()
{
    static Seams set;
    return set;
}

// Reply fields are read as text; a value of another kind reads as empty.
QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

int replyCode(const QJsonObject &reply)
{
    const QJsonValue code = reply.value(QStringLiteral("code"));
    return code.isDouble() ? code.toInt() : -1;
}

QString label(const char *key, const QString &fallback)
{
    return LanguageUtilities::text(key, fallback) + QLatin1Char(':');
}

} // namespace

SceneUploadDialog::SceneUploadDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(LanguageUtilities::text("SceneUpload", "场景上传") + QLatin1Char(':'));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 400);

    if (seams().productTypeNames)
        m_productTypeName = seams().productTypeNames(int(DeviceDatasheet::getOriginType(Utilities::getCurrentDevice())));

    auto *form = new QFormLayout;
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setPlaceholderText(LanguageUtilities::text("SceneNameTips", "(不超过20字)"));
    form->addRow(label("SceneName", QStringLiteral("场景名称")), m_nameEdit);

    m_typeList = new QListWidget(this);
    m_typeList->setFixedHeight(75);
    m_typeList->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_typeList, &QListWidget::itemChanged, this, [this] { onTypeItemChanged(); });
    form->addRow(label("SceneType", QStringLiteral("场景类型")), m_typeList);

    auto *avatarRow = new QHBoxLayout;
    m_avatarPreview = new QLabel(this);
    m_avatarPreview->setFixedSize(64, 64);
    auto *selectButton = new QPushButton(LanguageUtilities::text("SelectFile", "选择文件"), this);
    connect(selectButton, &QPushButton::clicked, this, &SceneUploadDialog::selectAvatarFile);
    avatarRow->addWidget(m_avatarPreview);
    avatarRow->addWidget(selectButton);
    avatarRow->addStretch();
    form->addRow(label("SceneAvatar", QStringLiteral("场景头像")), avatarRow);

    m_versionEdit = new QLineEdit(this);
    m_versionEdit->setPlaceholderText(LanguageUtilities::text("VersionNumberTips", "(示例: 1.0.0)"));
    m_versionEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.\\d+")), m_versionEdit));
    m_versionEdit->setText(QStringLiteral("1.0.0"));
    form->addRow(label("VersionNumber", QStringLiteral("版本号")), m_versionEdit);

    m_introductionEdit = new QTextEdit(this);
    m_introductionEdit->setAcceptRichText(false);
    form->addRow(label("SceneIntroduction", QStringLiteral("场景简介")), m_introductionEdit);

    // While the files travel: how far, and a way to stop.
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setFormat(LanguageUtilities::text("Uploading", "正在上传...") + QStringLiteral(" %p%"));
    m_progressBar->hide();
    m_cancelButton = new QPushButton(LanguageUtilities::text("Cancel", "取消"), this);
    m_cancelButton->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, &SceneUploadDialog::cancelUpload);
    m_submitButton = new QPushButton(LanguageUtilities::text("Submit", "提交"), this);
    connect(m_submitButton, &QPushButton::clicked, this, &SceneUploadDialog::submit);

    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(progressRow);
    layout->addWidget(m_submitButton);

    m_chinese = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()) == QLatin1String("zh_CN");
    m_productType = productTypeFor(m_productTypeName);
    m_productTypeText = QString::number(m_productType);
    m_userToken = KXUser::signedInToken();

    m_listClient = new KXHttpRequest;
    connect(m_listClient, &KXHttpRequest::onHttpRequestReturn, this, &SceneUploadDialog::onListReply);
    m_listClient->postHttpRequest2(m_userToken, QLatin1String(kDeviceListPath) + QStringLiteral("?type=") + m_productTypeText,
                                   QString(), QLatin1String(kDeviceListPath), QByteArray(), false);

    QTimer::singleShot(seams().avatarDelayMs, this, &SceneUploadDialog::makeDefaultAvatar);
}

SceneUploadDialog::~SceneUploadDialog()
{
    // A transfer still running stops; its client goes with the dialog.
    if (m_upload) {
        m_upload->cancelUpload();
        delete m_upload;
    }
    delete m_save;
    delete m_listClient;
}

bool SceneUploadDialog::isUploading() const
{
    return !m_upload.isNull();
}

void SceneUploadDialog::setProductTypeNames(std::function<QString(int)> names)
{
    seams().productTypeNames = std::move(names);
}

void SceneUploadDialog::setDeviceImageSource(std::function<QPixmap()> source)
{
    seams().deviceImage = std::move(source);
}

void SceneUploadDialog::setMessageRunner(std::function<int(QMessageBox &)> runner)
{
    seams().message = std::move(runner);
}

void SceneUploadDialog::setDialogRunner(std::function<void(SceneUploadDialog &)> runner)
{
    seams().dialogRunner = std::move(runner);
}

void SceneUploadDialog::setClock(std::function<QDateTime()> clock)
{
    seams().clock = std::move(clock);
}

void SceneUploadDialog::setAvatarDelayMs(int ms)
{
    seams().avatarDelayMs = ms;
}

void SceneUploadDialog::run(const QString &fileName, const QString &archivePath)
{
    SceneUploadDialog dialog;
    dialog.setSceneName(fileName);
    dialog.setSceneAllName(archivePath);
    if (seams().dialogRunner)
        seams().dialogRunner(dialog);
    else
        dialog.exec();
}

int SceneUploadDialog::productTypeFor(const QString &productTypeName)
{
    const QHash<int, QString> &names = DeviceModelRecords::familyProductNames();
    return productTypeName == names.value(OriginVarnok) || productTypeName == names.value(OriginTolvane) ? 8 : 5;
}

QImage SceneUploadDialog::defaultAvatarFrom(const QImage &view, const QString &productTypeName)
{
    if (view.isNull())
        return QImage();
    if (productTypeName == DeviceModelRecords::familyProductNames().value(OriginTolvane))
        return view.copy(QRect(QPoint(88, 20), QPoint(655, 77)));
    const int w = view.width();
    const int h = view.height();
    const int m = qMin(w, h);
    const int left = productTypeName == QLatin1String("Varnok") ? w - m : (w - m) / 2;
    return view.copy(left, (h - m) / 2, m, m).scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void SceneUploadDialog::setSceneName(const QString &fileName)
{
    m_sceneFileName = fileName;
    m_nameEdit->setText(fileName.section(QLatin1Char('.'), 0, 0));
}

void SceneUploadDialog::setSceneAllName(const QString &path)
{
    m_sceneArchivePath = QDir::toNativeSeparators(path);
}

qint64 SceneUploadDialog::getFileSize(const QString &path)
{
    const QFileInfo file(QDir::toNativeSeparators(path));
    return file.exists() && file.isFile() ? file.size() : -1;
}

void SceneUploadDialog::onListReply(const QString &, const QString &, const QString &tag2, const QString &body)
{
    const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
    if (replyCode(reply) != 200)
        return;
    const QJsonArray data = reply.value(QStringLiteral("data")).toArray();
    if (tag2 == QLatin1String(kDeviceListPath)) {
        for (const QJsonValue &entry : data) {
            if (textOf(entry.toObject(), "deviceUuid") == m_productTypeName)
                m_deviceId = textOf(entry.toObject(), "id");
        }
        m_listClient->postHttpRequest2(m_userToken, QLatin1String(kTypeListPath) + QStringLiteral("?type=") + m_productTypeText,
                                       QString(), QLatin1String(kTypeListPath), QByteArray(), false);
    } else if (tag2 == QLatin1String(kTypeListPath)) {
        const QSignalBlocker blocker(m_typeList);
        m_typeList->clear();
        m_typeIds.clear();
        m_typeNames.clear();
        for (const QJsonValue &entry : data) {
            m_typeIds.append(textOf(entry.toObject(), "id"));
            m_typeNames.append(textOf(entry.toObject(), m_chinese ? "namezh" : "nameen"));
        }
        for (int i = 0; i < m_typeNames.size(); ++i) {
            auto *item = new QListWidgetItem(m_typeNames.at(i), m_typeList);
            item->setData(Qt::UserRole, m_typeIds.at(i));
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void SceneUploadDialog::onTypeItemChanged()
{
    int ticked = 0;
    for (int i = 0; i < m_typeList->count(); ++i)
        ticked += m_typeList->item(i)->checkState() == Qt::Checked ? 1 : 0;
    const QSignalBlocker blocker(m_typeList);
    for (int i = 0; i < m_typeList->count(); ++i) {
        QListWidgetItem *item = m_typeList->item(i);
        const bool enabled = ticked < 3 || item->checkState() == Qt::Checked;
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
}

void SceneUploadDialog::makeDefaultAvatar()
{
    const QPixmap view = seams().deviceImage ? seams().deviceImage() : QPixmap();
    const QImage avatar = defaultAvatarFrom(view.toImage(), m_productTypeName);
    m_avatarFile.setFileTemplate(QDir::tempPath() + QStringLiteral("/avatar_XXXXXX.png"));
    if (m_avatarFile.open()) {
        const bool written = !avatar.isNull() && avatar.save(&m_avatarFile, "PNG");
        m_avatarFile.close();
        if (!written)
            m_avatarFile.remove();
    }
    m_avatarPath = m_avatarFile.fileName();
    if (!avatar.isNull()) {
        const QPixmap preview = QPixmap::fromImage(avatar).scaled(180, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_avatarPreview->setPixmap(preview);
        m_avatarPreview->setFixedSize(qMax(64, preview.width()), 64);
    }
}

void SceneUploadDialog::selectAvatarFile()
{
    const QString title = LanguageUtilities::text("SelectSceneSvatar", "选择场景头像");
    const QString filter = LanguageUtilities::text("ImageFiles", QStringLiteral("Images")) + QStringLiteral(" (*.png *.jpg *.bmp)");
    const QString file = QFileDialog::getOpenFileName(this, title, QString(), filter);
    if (file.isEmpty())
        return;
    const QPixmap image(file);
    if (image.isNull())
        return;
    m_avatarPath = file;
    m_avatarPreview->setPixmap(image.scaled(m_avatarPreview->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

void SceneUploadDialog::submit()
{
    if (m_upload || m_save)
        return;
    QStringList ids;
    for (int i = 0; i < m_typeList->count(); ++i) {
        const QListWidgetItem *item = m_typeList->item(i);
        const QString id = item->data(Qt::UserRole).toString();
        if (item->checkState() == Qt::Checked && !id.isEmpty())
            ids.append(id);
    }
    Submission submission;
    submission.types = ids.join(QLatin1Char(','));
    submission.name = m_nameEdit->text();
    submission.version = m_versionEdit->text();
    submission.introduction = m_introductionEdit->toPlainText();
    if (submission.types.isEmpty() || submission.introduction.isEmpty() || submission.name.isEmpty()
        || submission.version.isEmpty()) {
        errorTips();
        return;
    }
    m_sceneSize = getFileSize(m_sceneArchivePath);
    qInfo().noquote() << "Scene size:" << m_sceneSize << m_sceneArchivePath;

    // Both keys of one submission share its date and instant.
    const QDateTime now = seams().clock ? seams().clock() : QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/')
                          + QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('/');
    submission.sceneKey = QStringLiteral("marketplace/trevix/scene/product/") + stamp + m_sceneFileName;
    submission.avatarKey = QStringLiteral("marketplace/trevix/scene/avatar/") + stamp + QFileInfo(m_avatarPath).fileName();
    submission.avatarSize = qMax<qint64>(getFileSize(m_avatarPath), 0);
    m_submission = submission;

    m_upload = new KXHttpRequest;
    connect(m_upload, &KXHttpRequest::sigUploadProgress, this, &SceneUploadDialog::onUploadProgress);
    connect(m_upload, &KXHttpRequest::sigUploadFinished, this, &SceneUploadDialog::onUploadFinished);
    setUploading(true);
    uploadNext();
}

void SceneUploadDialog::uploadNext()
{
    const bool scene = m_submission.step == 0;
    m_upload->uploadFileToALiYunOSSAsync(m_userToken, QLatin1String(kBucket),
                                         scene ? m_submission.sceneKey : m_submission.avatarKey,
                                         scene ? m_sceneArchivePath : m_avatarPath);
}

void SceneUploadDialog::onUploadProgress(qint64 sent, qint64)
{
    // One bar for both files: the archive first, then the avatar.
    const qint64 total = qMax<qint64>(qMax<qint64>(m_sceneSize, 0) + m_submission.avatarSize, 1);
    const qint64 done = (m_submission.step == 0 ? 0 : qMax<qint64>(m_sceneSize, 0)) + sent;
    m_progressBar->setValue(int(qMin<qint64>(done * 100 / total, 100)));
}

void SceneUploadDialog::cancelUpload()
{
    if (!m_upload)
        return;
    m_submission.cancelled = true;
    m_upload->cancelUpload();
}

void SceneUploadDialog::reject()
{
    // Closing during a transfer stops it first; the dialog closes once it has stopped.
    if (m_upload) {
        cancelUpload();
        connect(m_upload, &KXHttpRequest::sigUploadFinished, this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
        return;
    }
    QDialog::reject();
}

void SceneUploadDialog::onUploadFinished(int result, const QString &address)
{
    if (m_submission.cancelled) {
        qInfo().noquote() << "Scene upload cancelled.";
        m_upload->deleteLater();
        m_upload = nullptr;
        setUploading(false);
        return;
    }
    if (result == 0) {
        m_upload->deleteLater();
        m_upload = nullptr;
        setUploading(false);
        errorTips2();
        return;
    }
    if (m_submission.step == 0) {
        m_submission.sceneAddress = address;
        m_submission.step = 1;
        uploadNext();
        return;
    }
    m_submission.avatarAddress = address;
    m_upload->deleteLater();
    m_upload = nullptr;
    m_progressBar->setValue(100);
    postRecord();
}

void SceneUploadDialog::postRecord()
{
    const QJsonObject record{{"additionalLinks", ""},
                             {"author", KXUserButton::loginName},
                             {"avatar", KXUserButton::loginImageUrl},
                             {"cartId", 0},
                             {"collection", 0},
                             {"device", m_deviceId},
                             {"dialSupport", 0},
                             {"discountPrice", 0},
                             {"discountPriceRmb", 0},
                             {"download", m_submission.sceneAddress},
                             {"freeMembership", ""},
                             {"frequency", 0},
                             {"frontPlugin", ""},
                             {"gallery", ""},
                             {"headUrl", m_submission.avatarAddress},
                             {"isAudio", 0},
                             {"isCollection", ""},
                             {"isRecommend", ""},
                             {"isThumbUp", ""},
                             {"language", ""},
                             {"mac", 1},
                             {"name", m_submission.name},
                             {"news", ""},
                             {"overview", m_submission.introduction},
                             {"owned", ""},
                             {"price", 0},
                             {"priceRmb", 0},
                             {"productType", m_productType},
                             {"profiles", ""},
                             {"reason", ""},
                             {"reply", 0},
                             {"seniorFrequency", 0},
                             {"size", double(m_sceneSize)},
                             {"state", "0"},
                             {"superFrequency", 0},
                             {"thumbUp", 0},
                             {"type", m_submission.types},
                             {"userId", 0},
                             {"version", m_submission.version},
                             {"vipFrequency", 0},
                             {"win", 0}};
    m_save = new KXHttpRequest;
    connect(m_save, &KXHttpRequest::onHttpRequestReturn, this, &SceneUploadDialog::onSaveReply);
    m_save->postHttpRequest2(m_userToken, QLatin1String(kSavePath), QString(), QString(),
                             QJsonDocument(record).toJson(QJsonDocument::Compact), m_chinese);
}

void SceneUploadDialog::onSaveReply(const QString &path, const QString &tag1, const QString &, const QString &body)
{
    qInfo().noquote() << "onHttpRequestReturn:" << path << tag1 << body;
    const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
    if (replyCode(reply) == 200)
        showTips();
    else
        errorTips3(textOf(reply, "message"));
    m_save->deleteLater();
    m_save = nullptr;
    setUploading(false);
    accept();
}

void SceneUploadDialog::setUploading(bool uploading)
{
    m_submitButton->setEnabled(!uploading);
    m_progressBar->setVisible(uploading);
    m_cancelButton->setVisible(uploading);
    if (uploading)
        m_progressBar->setValue(0);
}

int SceneUploadDialog::runMessage(QMessageBox &box)
{
    return seams().message ? seams().message(box) : box.exec();
}

void SceneUploadDialog::errorTips()
{
    QMessageBox box(QMessageBox::NoIcon, LanguageUtilities::text("Tips", "提示"),
                    LanguageUtilities::text("SceneUploadTips", "有数据项未填写，不能提交"));
    box.addButton(LanguageUtilities::text("OK", QStringLiteral("OK")), QMessageBox::AcceptRole);
    runMessage(box);
}

void SceneUploadDialog::errorTips2()
{
    QMessageBox box(QMessageBox::NoIcon, LanguageUtilities::text("Tips", "提示"),
                    LanguageUtilities::text("UploadFileError", "上传文件出错"));
    box.addButton(LanguageUtilities::text("OK", QStringLiteral("OK")), QMessageBox::AcceptRole);
    runMessage(box);
}

void SceneUploadDialog::errorTips3(const QString &message)
{
    // A refusal without a message (or no answer at all) still says what failed.
    QMessageBox box(QMessageBox::NoIcon, LanguageUtilities::text("Tips", "提示"),
                    message.isEmpty() ? LanguageUtilities::text("UploadFileError", "上传文件出错") : message);
    box.addButton(LanguageUtilities::text("OK", QStringLiteral("OK")), QMessageBox::AcceptRole);
    runMessage(box);
}

void SceneUploadDialog::showTips()
{
    QMessageBox box(QMessageBox::NoIcon, LanguageUtilities::text("Tips", "提示"),
                    LanguageUtilities::text("SceneUploadSuccessfulTips", "场景已提交到审核，请耐心等待，感谢您对社区的贡献!"));
    box.addButton(LanguageUtilities::text("OK", QStringLiteral("OK")), QMessageBox::ActionRole);
    QPushButton *check = box.addButton(LanguageUtilities::text("GoAndCheck", "前往查看"), QMessageBox::AcceptRole);
    runMessage(box);
    if (box.clickedButton() == check)
        Utilities::openWebUrl(CustomSoftwareInfoFetcher::buildOndrelContentUploadUrl(KXCoreConfiguration::getSoftwareUUID()));
}
