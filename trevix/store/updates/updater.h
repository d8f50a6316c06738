#pragma once

#include "store/updates/updateinformation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Downloader;
class QLabel;
class QVBoxLayout;
class QProgressBar;
class QPushButton;
class UpdateDocumentFetch;

// The release notes of an offered version: a browser view the browser's area makes.
class UpdateNotesView : public QWidget
{
public:
    using QWidget::QWidget;
    // Loads the notes at this address; an empty one shows an empty page.
    virtual void showNotes(const QUrl &address) = 0;
};

// The software update window. checkForUpdates fetches the edition's update information;
// when it offers a newer version the window shows the version, the release notes and an
// install button. The package is downloaded into the "update" folder, its SHA-256 checked
// against the information, and only then handed to the desktop's software installer;
// sigStartInstallNewVersion then asks the program to quit. Without a package for Linux the
// download page opens instead.
class Updater : public QWidget
{
    Q_OBJECT

public:
    explicit Updater(QWidget *parent = nullptr);
    ~Updater() override;

    // mode 1: the user asked, so "no network", "latest version" and bad information are
    // told; any other mode stays silent unless there is a new version. Returns at once while
    // a check or a download runs.
    void checkForUpdates(bool background, int mode);
    // Disconnects, closes and deletes the release-notes view.
    void releaseWebView();

    // Makes the release-notes view (after what every browser view of the program needs
    // before its page exists: the release notes view may be the program's first). The
    // browser's area installs it at start; when it gives none, the window shows the notes'
    // address instead.
    using NotesViewMaker = std::function<UpdateNotesView *(QWidget *parent)>;
    static void setNotesViewMaker(NotesViewMaker maker);

    // Where the information comes from: the setting "Store/UpdateInformationUrl" (a test or a
    // company mirror), else the edition's address.
    static QString defaultInformationUrl();
    // Seams, defaulting to defaultInformationUrl(), the program's version, <data>/update, the
    // desktop's opener for the package and the download page.
    void setInformationUrl(const QString &address) { m_informationUrl = address; }
    void setCurrentVersion(const QString &version) { m_currentVersion = version; }
    void setWorkFolder(const QString &folder) { m_workFolder = folder; }
    using Opener = std::function<bool(const QUrl &url)>;
    void setPackageOpener(Opener opener) { m_packageOpener = std::move(opener); }
    void setPageOpener(Opener opener) { m_pageOpener = std::move(opener); }

    bool isDownloading() const { return m_downloading; }
    UpdateInformation offered() const { return m_offered; }
    // The release-notes view, made with the first offer (none before).
    UpdateNotesView *notesView() const { return m_notes; }
    QPushButton *installButton() const { return m_install; }
    QPushButton *cancelButton() const { return m_cancel; }
    QProgressBar *progressBar() const { return m_progress; }
    QString packagePath() const;

signals:
    void sigStartInstallNewVersion();
    // Every check's end, for whoever waits on it (offered: the dialog shows a new version).
    void sigCheckFinished(bool offered);

protected:
    // Closing the window during the download cancels it.
    void closeEvent(QCloseEvent *event) override;

private:
    void onInformation(const QByteArray &document);
    void onInformationFailed(const QString &error);
    void showOffer();
    void onInstall();
    void onCancel();
    void onPackageDownloaded();
    void onPackageFailed(const QString &error, bool cancelled);
    void tell(const char *key, const QString &defaultText, const QString &detail = QString(), bool error = false);
    void endCheck(bool offered);

    QString m_informationUrl;
    QString m_currentVersion;
    QString m_workFolder;
    Opener m_packageOpener;
    Opener m_pageOpener;
    bool m_checking = false;
    bool m_downloading = false;
    bool m_userAsked = false;
    UpdateInformation m_offered;
    UpdateDocumentFetch *m_fetch = nullptr;
    Downloader *m_packageDownloader = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_version = nullptr;
    QPointer<UpdateNotesView> m_notes;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_later = nullptr;
};
