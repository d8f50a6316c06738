/*
 * Drives a software update from the check to the handover of the package. checkForUpdates starts a
 * fetch that ends in onInformation or onInformationFailed; a newer version is kept in m_offered
 * and shown by showOffer. From there onInstall either opens the download page or starts the
 * package download, which ends in onPackageDownloaded or onPackageFailed. m_checking and
 * m_downloading mark the two running phases, and the handlers use m_downloading to ignore signals
 * that arrive when no download is under way. A failed or cancelled download keeps m_offered, so
 * the user can try again without a new check.
 */
#include "store/updates/updater.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"
#include "os/screenfit.h"
#include "store/download/downloader.h"
#include "store/updates/updatedocumentfetch.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Installed by the browser's area (Updater::setNotesViewMaker).
Updater::NotesViewMaker &notesViewMaker()
{
    // A function-local static is built on first use, so the maker can be installed before an
    // Updater exists and without depending on the order of static initialisation.
    static Updater::NotesViewMaker maker;
    return maker;
}

// Without the browser: the notes' address, to open in the desktop's browser.
class NotesAddressView : public UpdateNotesView
{
public:
    explicit NotesAddressView(QWidget *parent) : UpdateNotesView(parent), m_label(new QLabel(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_label);
        m_label->setObjectName(QStringLiteral("UpdaterNotesAddress"));
        m_label->setWordWrap(true);
        m_label->setOpenExternalLinks(true);
        m_label->setAlignment(Qt::AlignCenter);
    }
    void showNotes(const QUrl &address) override
    {
        // The label reads this as rich text, so both forms are escaped: a quote or "<" in the
        // address would otherwise end the attribute or start a tag. The link carries the fully
        // encoded address, while the visible text is the readable one.
        m_label->setText(address.isEmpty() ? QString()
                                           : QStringLiteral("<a href=\"%1\">%2</a>")
                                                 .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                                      address.toDisplayString().toHtmlEscaped()));
    }

private:
    QLabel *m_label;
};

LanguageUtilities *texts() { return LanguageUtilities::instance(); }

// The package's SHA-256, read in pieces so a large package is not held in memory.
QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData returns false when the device cannot be read to its end, so a digest of only part of
    // the file is not returned.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// One plain file name for the package: the address's last component when it is one.
QString packageFileName(const QString &address)
{
    const QString name = QUrl(address).fileName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("trevix-update-package");
    return name;
}

} // namespace

Updater::Updater(QWidget *parent)
    : QWidget(parent)
    , m_informationUrl(defaultInformationUrl())
    , m_currentVersion(Utilities::getSoftwareVersion())
    , m_workFolder(Utilities::getAppDataLocation() + QStringLiteral("/update"))
    , m_packageOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_pageOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_fetch(new UpdateDocumentFetch(this))
    , m_packageDownloader(new Downloader(this))
{
    // Makes this a window of its own even when it has a parent widget.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("Updater"));
    setWindowTitle(LanguageUtilities::text("SoftwareUpdate", QStringLiteral("软件更新")));
    m_title = new QLabel(LanguageUtilities::text("NewVersionAvailable", QStringLiteral("有新版本可用")), this);
    // Enlarges whichever size the font really has: 20 pixels become 26. Scaling the unset one
    // would pass a negative size to Qt.
    QFont bold = m_title->font();
    bold.setBold(true);
    // The program's font is set in pixels, so its point size reads -1.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(qRound(bold.pixelSize() * 1.3));
    else if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_title->setFont(bold);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("UpdaterVersion"));
    m_version->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("UpdaterProgress"));
    m_progress->hide();
    m_install = new QPushButton(LanguageUtilities::text("InstallUpdate", QStringLiteral("安装更新")), this);
    m_install->setObjectName(QStringLiteral("UpdaterInstall"));
    m_cancel = new QPushButton(LanguageUtilities::text("Cancel", QStringLiteral("取消")), this);
    m_cancel->setObjectName(QStringLiteral("UpdaterCancel"));
    // Cancel and the progress bar stay hidden until onInstall shows them; showOffer hides them
    // again.
    m_cancel->hide();
    m_later = new QPushButton(LanguageUtilities::text("RemindMeLater", QStringLiteral("稍后提醒")), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addStretch(0);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_later);
    buttons->addWidget(m_install);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_version);
    m_layout->addLayout(buttons);
    resize(640, 480);
    ScreenFit::limitToScreen(this);

    connect(m_fetch, &UpdateDocumentFetch::sigFetched, this, &Updater::onInformation);
    connect(m_fetch, &UpdateDocumentFetch::sigFailed, this, &Updater::onInformationFailed);
    connect(m_install, &QPushButton::clicked, this, &Updater::onInstall);
    connect(m_cancel, &QPushButton::clicked, this, &Updater::onCancel);
    connect(m_later, &QPushButton::clicked, this, &QWidget::close);
    // A total that is unknown or zero gives a maximum of 0, which with the minimum of 0 makes the
    // bar a busy indicator. A 3 GiB package gives a maximum of 3145728.
    connect(m_packageDownloader, &Downloader::sigDownloadProgress, this, [this](qint64 received, qint64 total) {
        // KiB, so a package beyond 2 GiB still fits the bar's int range.
        m_progress->setMaximum(total > 0 ? int(total / 1024) : 0);
        m_progress->setValue(int(received / 1024));
    });
    connect(m_packageDownloader, &Downloader::sigDownloadCompleted, this, &Updater::onPackageDownloaded);
    // Cancellation arrives as an error too, so it is told apart here; onPackageFailed then shows
    // no failure message for it.
    connect(m_packageDownloader, &Downloader::sigDownloadError, this,
            [this](QNetworkReply::NetworkError error, const QString &text) {
                onPackageFailed(text, error == QNetworkReply::OperationCanceledError);
            });
}

Updater::~Updater() = default;

QString Updater::defaultInformationUrl()
{
    // A setting holding only spaces counts as unset.
    const QString address = Utilities::settingsValue(QStringLiteral("Store/UpdateInformationUrl")).toString().trimmed();
    return address.isEmpty() ? KXCoreConfiguration::getUpdateInformationUrl_Mac() : address;
}

QString Updater::packagePath() const
{
    // Worked out anew from m_offered at each call, so the start of the download and the check
    // after it agree only while the offer is the same.
    return QDir(m_workFolder).filePath(packageFileName(m_offered.packageUrl));
}

void Updater::checkForUpdates(bool background, int mode)
{
    Q_UNUSED(background)
    if (m_checking || m_downloading)
        return;
    m_checking = true;
    // Kept in a member because the answer arrives later, in a signal handler that does not know
    // the mode.
    m_userAsked = mode == 1;
    if (!m_fetch->downloader()->checkIsNetworkOnline()) {
        endCheck(false);
        if (m_userAsked)
            tell("NoNetwork", QStringLiteral("网络不可用，请检查网络连接。"));
        return;
    }
    m_fetch->fetch(m_informationUrl, QDir(m_workFolder).filePath(QStringLiteral("update-information.json")));
}

void Updater::onInformationFailed(const QString &error)
{
    // Copied before endCheck, whose signal may lead a listener to start another check and
    // overwrite m_userAsked.
    const bool userAsked = m_userAsked;
    endCheck(false);
    if (userAsked)
        tell("UpdateCheckFailed", QStringLiteral("无法检查更新。"), error, true);
}

void Updater::onInformation(const QByteArray &document)
{
    QString error;
    const UpdateInformation info = UpdateInformation::parse(document, &error);
    const bool userAsked = m_userAsked;
    // An empty version is how parse reports a refused document; error then holds the reason.
    if (info.version.isEmpty()) {
        endCheck(false);
        if (userAsked)
            tell("UpdateCheckFailed", QStringLiteral("无法检查更新。"), error, true);
        return;
    }
    if (!Utilities::haveNewVersion(m_currentVersion, info.version)) {
        endCheck(false);
        if (userAsked)
            tell("AlreadyLatestVersion", QStringLiteral("当前已是最新版本。"));
        return;
    }
    // Reached only with a newer version, so a failed check or one without news leaves an earlier
    // offer in place.
    m_offered = info;
    showOffer();
    // Comes after showOffer, so listeners to sigCheckFinished find the window already showing the
    // offer.
    endCheck(true);
}

void Updater::setNotesViewMaker(NotesViewMaker maker)
{
    notesViewMaker() = std::move(maker);
}

// Also the way back after a failed or cancelled download or a failed handover: it puts the buttons
// into their offer state and loads the notes again.
void Updater::showOffer()
{
    // The version is a short dotted number by now; the text is still kept to the window.
    m_version->setText(ScreenFit::displayText(LanguageUtilities::text("NewVersionIs", QStringLiteral("新版本：%1（当前版本：%2）"))
                                                  .arg(m_offered.version, m_currentVersion)));
    // m_notes is a QPointer, so it reads null again after releaseWebView and the next offer makes
    // a new view.
    if (!m_notes) {
        // Made with the first offer, so a window that never offers starts no browser.
        if (notesViewMaker())
            m_notes = notesViewMaker()(this);
        // Covers both no installed maker and a maker that returned null.
        if (!m_notes)
            m_notes = new NotesAddressView(this);
        m_notes->setObjectName(QStringLiteral("UpdaterNotes"));
        m_notes->setMinimumHeight(260);
        // Position 2 lies between the version label and the button row; the stretch of 1 gives the
        // notes the spare height.
        m_layout->insertWidget(2, m_notes, 1);
    }
    m_notes->showNotes(m_offered.notesUrl.isEmpty() ? QUrl() : QUrl(m_offered.notesUrl));
    m_progress->hide();
    m_cancel->hide();
    m_install->setEnabled(true);
    m_later->setEnabled(true);
    ScreenFit::limitToScreen(this);
    show();
    raise();
    activateWindow();
}

void Updater::onInstall()
{
    if (m_downloading || m_offered.version.isEmpty())
        return;
    // With no package there is nothing to verify or install, and parse has made sure that a
    // download page is named.
    if (m_offered.packageUrl.isEmpty()) {
        m_pageOpener(QUrl(m_offered.downloadPage));
        close();
        return;
    }
    QDir().mkpath(m_workFolder);
    // Set before the download starts, because the handlers drop signals that arrive while it is
    // false.
    m_downloading = true;
    m_install->setEnabled(false);
    m_later->setEnabled(false);
    // An empty range shows a busy bar until the first progress signal brings a total.
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->show();
    // If the downloader has already reported its error during this call, onPackageFailed has
    // cleared m_downloading, and the second test prevents a second message for the same failure.
    if (!m_packageDownloader->readyToDownload(m_offered.packageUrl, packagePath(), 4, true) && m_downloading)
        onPackageFailed(LanguageUtilities::text("UpdateDownloadNotStarted", QStringLiteral("The download did not start.")), false);
}

void Updater::closeEvent(QCloseEvent *event)
{
    // Every close passes here, including the one after a successful download; by then
    // m_downloading is false and onCancel does nothing.
    onCancel();
    QWidget::closeEvent(event);
}

void Updater::onCancel()
{
    // The flag is not cleared here: onPackageFailed does that when the downloader reports the
    // cancellation.
    if (m_downloading)
        m_packageDownloader->cancel();
}

void Updater::onPackageFailed(const QString &error, bool cancelled)
{
    // Lets only the first report of a download's end through.
    if (!m_downloading)
        return;
    m_downloading = false;
    // A download cancelled by closing the window leaves it closed.
    if (!cancelled || isVisible())
        showOffer();
    if (!cancelled)
        tell("UpdateDownloadFailed", QStringLiteral("更新包下载失败。"), error, true);
}

void Updater::onPackageDownloaded()
{
    if (!m_downloading)
        return;
    // Cleared before the close() below, so that closeEvent does not cancel a download that has
    // finished.
    m_downloading = false;
    const QString path = packagePath();
    if (sha256Of(path) != m_offered.sha256) {
        // Never hand a package to the installer that is not the one the information names.
        QFile::remove(path);
        showOffer();
        tell("UpdatePackageDamaged", QStringLiteral("下载的更新包校验失败，已删除。"), QString(), true);
        return;
    }
    // The verified file is kept when the opener fails, and the message gives its path so the user
    // can open it by hand.
    if (!m_packageOpener(QUrl::fromLocalFile(path))) {
        showOffer();
        tell("UpdateInstallerFailed", QStringLiteral("无法打开软件安装程序。"), QDir::toNativeSeparators(path), true);
        return;
    }
    close();
    // Emitted only after the opener has accepted the package, so the program is not asked to quit
    // when no installer was started.
    emit sigStartInstallNewVersion();
}

void Updater::releaseWebView()
{
    if (!m_notes)
        return;
    // Drops the connections to the view's signals first, so closing and deleting it calls no slot
    // through them.
    m_notes->disconnect();
    m_notes->close();
    delete m_notes;
}

void Updater::endCheck(bool offered)
{
    // Cleared before the signal, so a listener can start the next check from its slot.
    m_checking = false;
    emit sigCheckFinished(offered);
}

// The detail, when there is one, goes on a line of its own below the translated text; error
// selects both the title and the kind of box.
void Updater::tell(const char *key, const QString &defaultText, const QString &detail, bool error)
{
    QString text = LanguageUtilities::text(key, defaultText);
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    const QString title = LanguageUtilities::text(error ? "Error" : "Tips", error ? QStringLiteral("错误") : QStringLiteral("提示"));
    if (error)
        CustomMessageBox::showError(texts(), this, title, text);
    else
        CustomMessageBox::showInformation(texts(), this, title, text);
}
