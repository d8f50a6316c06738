// Requests to open something: files and links handed over by a second start (the
// arguments of our .desktop entry), by a bundle, or by the window's own first arguments.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "common/packagestaging.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "devicebar/kxdebugger.h"
#include "model/actiondata.h"
#include "kxlibrary/zipmanager.h"
#include "keys/keyclipboard.h"
#include "mainwindow/kxpropertyanimationtips.h"
#include "mainwindow/openrequest.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {

// Link events and the account operation each asks for (the account fetches and installs the
// product).
struct AccountEvent
{
    // Two spellings of one link event, both leading to the same operation. callAccountForEvent
    // compares them exactly, so upper and lower case matter.
    const char *names[2];
    // A pointer to a member of KXUser, so every operation in the table must take the token first
    // and the product id second.
    void (KXUser::*operation)(const QString &token, const QString &productId);
};
// An event that is in no row is dropped without a question or a fetch, so a new kind of link needs
// a row here. Example: "downloadTrevixIcon" is the second name of the third row and leads to
// onGetIconPack. No name stands in two rows, so the order of the rows does not matter.
const AccountEvent kAccountEvents[] = {
    {{"getTrevixPlugin", "downloadTrevixPlugin"}, &KXUser::onGetPlugin},
    {{"getPolvekPlugin", "downloadPolvekPlugin"}, &KXUser::onGetPolvekPlugin},
    {{"getTrevixIcon", "downloadTrevixIcon"}, &KXUser::onGetIconPack},
    {{"getPolvekIcon", "downloadPolvekIcon"}, &KXUser::onGetPolvekIconPack},
    {{"getTrevixScene", "downloadTrevixScene"}, &KXUser::onGetScene},
    {{"getPolvekScene", "downloadPolvekScene"}, &KXUser::onGetPolvekScene},
    {{"getTrevixNumberKeycap", "downloadTrevixNumberKeycap"}, &KXUser::onGetNumberKeycap},
    {{"getPolvekKeycapSkin", "downloadPolvekKeycapSkin"}, &KXUser::onGetVarnokKeycap},
    {{"getTrevixAnimatedBackground", "downloadTrevixAnimatedBackground"}, &KXUser::onGetAnimatedBackground},
    {{"getPolvekAnimatedBackground", "downloadPolvekAnimatedBackground"}, &KXUser::onGetVarnokAnimatedBackground},
    {{"getTrevixBundle", "downloadTrevixBundle"}, &KXUser::onGetKXbundle},
};

// The result has no parent and no owner. Each caller passes it to releaseWhenDone before starting
// it, or it would leak.
ZipManager *newUnpacker()
{
    auto *unpacker = new ZipManager(ZipManager::SevenZipLibrary, nullptr);
    // Built from the folder of the executable, so the library is found whatever the working
    // directory of the start was.
    unpacker->set7zipLibraryFilePath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                              + QStringLiteral("/../Frameworks/7z.so")));
    // Icon packs, actions and bundles get the limits of every package from outside.
    unpacker->setLimits(ZipManager::packageLimits());
    return unpacker;
}

// Releases the unpacker on either ending, so none is ever left behind.
void releaseWhenDone(ZipManager *unpacker)
{
    // deleteLater only queues the deletion, so handlers that callers connect to the same signals
    // afterwards still run before the unpacker goes.
    QObject::connect(unpacker, &ZipManager::unPackageFinish, unpacker, &QObject::deleteLater);
    QObject::connect(unpacker, &ZipManager::unPackageError, unpacker, &QObject::deleteLater);
}

} // namespace

// Makes a fresh folder for one opened file and returns its path, or an empty string when it cannot
// be made. Callers must test for the empty string before they build paths on it.
QString Trevix::newOpenFolder()
{
    // The window's own temporary folder is preferred; the system's one serves when that could not
    // be made.
    const QString base = d->temporaryDir.isValid() ? d->temporaryDir.path() : QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so two files
    // opened at once never share a folder.
    auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/open-XXXXXX"));
    if (!folder->isValid()) {
        qCritical().noquote() << "Cannot create a temporary folder:" << folder->errorString();
        return QString();
    }
    // Read before the move below, which leaves the local pointer null.
    const QString path = folder->path();
    // A QTemporaryDir deletes its folder when it is destroyed. Kept in this list, the folder
    // outlives this call, and the unpacking can still use it.
    d->openFolders.push_back(std::move(folder));
    return path;
}

// Handles one request in a fixed order: the file it names, then the account event of its query,
// then the window comes forward. openBundle calls it again for each file it finds in a bundle.
void Trevix::restoreWindow(QString request)
{
    // The log and the observer get the redacted text, since a request can carry an account token.
    // Only the parser below sees the full one.
    const QString logged = OpenRequest::redacted(request);
    printToLogWindow(QStringLiteral("--------- requestType  ") + logged);
    if (d->openRequestObserver)
        d->openRequestObserver(logged);

    const OpenRequest open = OpenRequest::parse(request);
    if (open.windowOnly) {
        showTrevix();
        return;
    }
    // Plug-ins, themes and unpacked archives report their end through callbacks or signals, so the
    // window may come forward below before they are done.
    switch (open.kind) {
    case OpenRequest::Kind::ScenePack:
        KXProfileManager::instance()->importScenePack(open.localPath, nullptr);
        break;
    case OpenRequest::Kind::SceneArchive:
        KXProfileManager::instance()->importProfile(open.localPath);
        break;
    case OpenRequest::Kind::PluginArchive:
        // The path is used as it stands: the import takes the suffix in any case.
        printToLogWindow(open.localPath);
        openPluginArchive(open.localPath);
        break;
    case OpenRequest::Kind::IconPack:
        // The two icon cases differ only in this suffix, which names the pack's copy in the icons
        // folder.
        openIconPack(open.localPath, QStringLiteral(".diRuduPack.zip"));
        break;
    case OpenRequest::Kind::OtherLineIconPack:
        openIconPack(open.localPath, QStringLiteral(".polvekICON.zip"));
        break;
    case OpenRequest::Kind::Action:
        openActionFile(open.localPath);
        break;
    case OpenRequest::Kind::Bundle:
        // False also means that the temporary folder or the copy could not be made. An error while
        // unpacking comes later by signal and does not hold the window back.
        if (!openBundle(open.localPath))
            return; // no such bundle: the window stays where it is
        break;
    case OpenRequest::Kind::Theme:
        printToLogWindow(open.localPath);
        openThemeArchive(open.localPath);
        break;
    // The notice needs a plain local path: "/tmp/notes.txt" gets one, while a link, a request with
    // a query or an empty path gets none. The window comes forward in all these cases.
    case OpenRequest::Kind::None:
        // A file Trevix has no use for is not passed over in silence.
        // Options of the start (such as "--simulate-device") are no files.
        if (!open.isLink && !open.hasQuery && !open.localPath.isEmpty() && !open.localPath.startsWith(QLatin1Char('-')))
            showOpenNotice(QStringLiteral("unsupportedPackage"), QMessageBox::Warning,
                           LanguageUtilities::instance()
                               ->getTranslation(QStringLiteral("OpenUnsupportedPackage"),
                                                QStringLiteral("Trevix cannot open \"%1\": it installs %2."))
                               .arg(open.localPath, OpenRequest::packageTypesText()));
        break;
    }

    // Independent of the kind above, so one request can both open a file and carry an event. Only
    // the event's name is logged, not the token. Without an account the event goes no further.
    if (open.hasQuery) {
        printToLogWindow(QStringLiteral("-----++++++-") + open.event);
        if (d->user)
            callAccountForEvent(open.event, open.token, open.productId, open.origin);
    }
    showTrevix();
}

// Runs the account operation a link asks for: login is handled first, other events are looked up
// in the table, put to the user and only then passed on.
void Trevix::callAccountForEvent(const QString &event, const QString &token, const QString &productId,
                                 const QString &origin)
{
    // Login has no row in the table, so it must be caught before the lookup, which would drop it.
    if (event == QLatin1String("login")) {
        // A login link only hands over the account's token.
        if (d->user)
            d->user->loginWidthToken(token);
        else
            qWarning().noquote() << "The account does not take login links yet.";
        return;
    }
    // Stays null unless a row matches, which is how an unknown event is told apart after the loop.
    void (KXUser::*operation)(const QString &, const QString &) = nullptr;
    for (const AccountEvent &entry : kAccountEvents) {
        if (event == QLatin1String(entry.names[0]) || event == QLatin1String(entry.names[1]))
            operation = entry.operation;
    }
    // Leaves before the question, so the user is not asked about an event that has no operation.
    if (!operation)
        return;
    // Any web page can open our scheme: nothing is fetched and installed unless the user
    // agrees, told what and from where.
    const QString what = productId.isEmpty() ? event : QStringLiteral("%1 (%2)").arg(event, productId);
    // A set openConfirmation takes the place of the dialog and gets the same two texts. For the
    // event "getTrevixIcon" and the product "42" the first is "getTrevixIcon (42)"; without a
    // product it is the event alone.
    const bool agreed = d->openConfirmation ? d->openConfirmation(what, origin) : [&] {
        const QString text = LanguageUtilities::instance()->getTranslation(
            QStringLiteral("ConfirmLinkInstall"), QStringLiteral("A link from \"%2\" asks Trevix to download and install %1. Install it?"));
        // Both values go in with one arg call, so a "%2" inside the product id is not filled in as
        // a placeholder, and a translation may name the two in either order. Any answer but Yes,
        // closing the dialog included, counts as a refusal.
        return QMessageBox::question(this, QStringLiteral("Trevix"), text.arg(what, origin)) == QMessageBox::Yes;
    }();
    if (!agreed) {
        qInfo().noquote() << "Link install refused by the user:" << what << "from" << origin;
        return;
    }
    // The dialog runs an event loop of its own, so the account is looked at again after the answer
    // and not taken for granted from before it.
    if (!d->user) {
        qWarning().noquote() << "The account cannot fetch" << what << "yet.";
        return;
    }
    (d->user->*operation)(token, productId);
    // True for the four names of the first two rows. The line is printed when the call returns,
    // which does not mean that the plug-in is installed by then.
    if (event.contains(QLatin1String("Plugin")))
        printToLogWindow(QStringLiteral("---------55555555555555"));
}

// Shows a message without waiting for an answer, so the caller goes on at once and several notices
// can be open together, as when a bundle brings several plug-ins.
void Trevix::showOpenNotice(const QString &name, QMessageBox::Icon icon, const QString &text)
{
    qInfo().noquote() << text;
    auto *box = new QMessageBox(icon, KXCoreConfiguration::getSoftwareName(), text, QMessageBox::Close, this);
    // The name identifies the kind of notice among the window's children, independent of the
    // translated text.
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    // Nobody keeps a pointer to the box: closing it deletes it, and the window as its parent
    // deletes it otherwise.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    // After the window came forward for the request, so the message is seen above it.
    QTimer::singleShot(0, box, [box] {
        // The box is also the timer's context, so this does not run if the box is deleted before
        // its turn comes.
        box->show();
        box->raise();
    });
}

// Ends in one notice, installed or not. A false return from the import means it never began and is
// reported at the bottom; otherwise the callback reports the outcome.
void Trevix::openPluginArchive(const QString &path)
{
    if (!actionList())
        return;
    // The import may end after the window is gone, so the callback holds this guarded pointer in
    // place of a bare this.
    const QPointer<Trevix> window(this);
    const PackageImportDone done = [window, path](const PackageImportResult &result) {
        if (!window || !window->actionList())
            return;
        LanguageUtilities *texts = LanguageUtilities::instance();
        // Success takes two steps: the package was installed and the action list could start it.
        // The start is tried only after an install, and its last argument is true for a new
        // plug-in and false for one that replaced another.
        const bool installed = result.outcome == PackageImportResult::Installed
                               && window->actionList()->startInstalledPlugin(result.name, result.pluginsFolder, !result.replaced);
        // Keys of the shown device may show the plug-in's actions: the view is drawn and sent again.
        if (result.outcome == PackageImportResult::Installed)
            window->sigDisplayAngleChanged();
        // A plug-in that was installed but did not start falls through to the warning below,
        // although the view was already refreshed for it.
        if (installed) {
            // Read from the installed copy, at the plug-ins folder plus "/" plus the package name.
            // That name also stands in when the manifest has no "Name" text.
            const QJsonObject manifest = Utilities::getManifestJsonData(result.pluginsFolder + QLatin1Char('/') + result.name);
            const QString name = manifest.value(QStringLiteral("Name")).toString(result.name);
            window->showOpenNotice(QStringLiteral("pluginInstalled"), QMessageBox::Information,
                                   texts->getTranslation(QStringLiteral("OpenPluginInstalled"),
                                                         QStringLiteral("The plug-in \"%1\" %2 is installed."))
                                       .arg(name, manifest.value(QStringLiteral("Version")).toString()));
            return;
        }
        // The explanation is chosen in three steps: the version text for NotNewer, else the reason
        // the import gave, else, when that is empty, the manifest text in the notice below.
        const QString why = result.outcome == PackageImportResult::NotNewer
                                ? texts->getTranslation(QStringLiteral("OpenPluginNotNewer"),
                                                        QStringLiteral("its version is not newer than the installed one"))
                                : result.reason;
        window->showOpenNotice(QStringLiteral("pluginNotInstalled"), QMessageBox::Warning,
                               texts->getTranslation(QStringLiteral("OpenPluginNotInstalled"),
                                                     QStringLiteral("The plug-in in \"%1\" was not installed: %2."))
                                   .arg(path, why.isEmpty() ? LanguageUtilities::text("OpenPluginNoManifest", QStringLiteral("its manifest could not be loaded")) : why));
    };
    if (!actionList()->importThirdPartyPlugins(path, done))
        showOpenNotice(QStringLiteral("pluginNotInstalled"), QMessageBox::Warning,
                       LanguageUtilities::instance()
                           ->getTranslation(QStringLiteral("OpenPluginNotInstalled"),
                                            QStringLiteral("The plug-in in \"%1\" was not installed: %2."))
                           .arg(path, LanguageUtilities::text("OpenFileUnreadable", QStringLiteral("the file cannot be read"))));
}

// Follows the pattern of openPluginArchive, but nothing is started after the install, so the
// callback needs only the window and not the action list.
void Trevix::openThemeArchive(const QString &path)
{
    if (!actionList())
        return;
    LanguageUtilities *texts = LanguageUtilities::instance();
    // Shared by the callback and the immediate failure below, so both give the same sentence. It
    // holds only a pointer, which lets the callback keep a copy after this function has returned.
    const auto notInstalled = [texts](const QString &opened, const QString &why) {
        return texts->getTranslation(QStringLiteral("OpenThemeNotInstalled"),
                                     QStringLiteral("The theme in \"%1\" was not installed: %2."))
            .arg(opened, why);
    };
    const QPointer<Trevix> window(this);
    const PackageImportDone done = [window, path, texts, notInstalled](const PackageImportResult &result) {
        if (!window)
            return;
        if (result.outcome == PackageImportResult::Installed) {
            const QJsonObject manifest = Utilities::getManifestJsonData(result.pluginsFolder + QLatin1Char('/') + result.name);
            window->showOpenNotice(QStringLiteral("themeInstalled"), QMessageBox::Information,
                                   texts->getTranslation(QStringLiteral("OpenThemeInstalled"),
                                                         QStringLiteral("The theme \"%1\" is installed."))
                                       .arg(manifest.value(QStringLiteral("Name")).toString(result.name)));
            return;
        }
        // Every outcome other than Installed ends here, with the general text when the import gave
        // no reason.
        window->showOpenNotice(QStringLiteral("themeNotInstalled"), QMessageBox::Warning,
                               notInstalled(path, result.reason.isEmpty() ? LanguageUtilities::text("OpenThemeNotInstalledReason", QStringLiteral("it could not be installed"))
                                                                          : result.reason));
    };
    if (!actionList()->importThemePlugins(path, false, done))
        showOpenNotice(QStringLiteral("themeNotInstalled"), QMessageBox::Warning,
                       notInstalled(path, LanguageUtilities::text("OpenFileUnreadable", QStringLiteral("the file cannot be read"))));
}

// Unpacks a pack into a staging folder and then moves its contents into the icons folder. The
// result is announced by sigOpenedArchiveUnpacked and not by a return value.
void Trevix::openIconPack(const QString &path, const QString &archiveSuffix)
{
    const QString icons = Utilities::getTrevixIconsPath();
    QDir().mkpath(icons);
    // completeBaseName cuts only the last suffix: "Neon.v2.zip" with ".diRuduPack.zip" becomes
    // "Neon.v2.diRuduPack.zip". Packs with the same base name and kind share this path.
    const QString archive = icons + QLatin1Char('/') + QFileInfo(path).completeBaseName() + archiveSuffix;
    // Unpacked beside the icons first and moved in only once complete, so a refused pack
    // leaves nothing in the icons folder, neither its copy nor a part of its icons.
    const QString staging = icons + QStringLiteral("/.unpacking-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The random id in the staging name keeps two packs that unpack at the same time from mixing
    // their files.
    ZipManager *unpacker = newUnpacker();
    releaseWhenDone(unpacker);
    // With the window as context, the handler is dropped if the window is destroyed before the
    // unpacking ends.
    connect(unpacker, &ZipManager::unPackageFinish, this, [this, path, staging, icons, archive] {
        // The move must come before the staging folder is deleted, and the deletion follows
        // whether or not the move worked. The archive's copy stays only when the icons arrived.
        const bool moved = Utilities::moveDirectoryContents(staging, icons);
        Utilities::deleteDir(staging);
        if (!moved) {
            qWarning().noquote() << "The icon pack could not be moved into the icons folder:" << path;
            QFile::remove(archive);
        }
        emit sigOpenedArchiveUnpacked(path, moved);
    });
    connect(unpacker, &ZipManager::unPackageError, this,
            [this, path, staging](const QString &, const QString &reason, const QString &detail) {
                qWarning().noquote() << "The icon pack was not unpacked:" << path << reason << detail;
                Utilities::deleteDir(staging);
                emit sigOpenedArchiveUnpacked(path, false);
            });
    // Started last, when all handlers are connected, so an error reported straight away is not
    // missed.
    unpacker->unPackageThroughCopy(path, archive, staging, "utf-8", QString());
}

// Unpacks an action file into a folder of its own and puts the action on the key clipboard, ready
// to paste. The signal about the result comes only once unpacking has begun; a failed folder or
// copy returns before that.
void Trevix::openActionFile(const QString &path)
{
    const QString folder = newOpenFolder();
    if (folder.isEmpty())
        return;
    // "Wave.kxaction" becomes "Wave.kxaction.zip" in the new folder, so the user's own file is
    // only read.
    const QString archive = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".kxaction.zip");
    if (!Utilities::copyFileToPath(path, archive, true))
        return;
    ZipManager *unpacker = newUnpacker();
    releaseWhenDone(unpacker);
    connect(unpacker, &ZipManager::unPackageFinish, this, [this, path](const QString &destination, const QString &topName) {
        printToLogWindow(QStringLiteral("-----++++++- ") + destination + QStringLiteral("8888 ") + topName);
        // The manifest lies at the top, or in the archive's single top folder.
        QString actionFolder = destination;
        // An archive with "Wave/manifest.json" and no manifest at the top gives the subfolder
        // "Wave". With an empty top name the destination itself is used.
        if (!QFileInfo::exists(destination + QStringLiteral("/manifest.json")) && !topName.isEmpty())
            actionFolder = destination + QLatin1Char('/') + topName;
        const QJsonObject manifest = Utilities::getManifestJsonData(actionFolder);
        const ActionData action(manifest);
        clearKeyClipboard();
        // The folder goes along with the action; it is still on disk after this handler because
        // openFolders holds it.
        MultiMyCopy(&d->keyClipboard, action, actionFolder);
        // The tip names the action, so it is shown only when the manifest was read and gives a
        // name.
        if (!manifest.isEmpty() && !action.Name.isEmpty()) {
            qInfo().noquote() << "Action copied to the key clipboard:" << action.Name;
            showCopiedActionTip(action);
        }
        // True says that the archive was unpacked, whatever its manifest held.
        emit sigOpenedArchiveUnpacked(path, true);
    });
    connect(unpacker, &ZipManager::unPackageError, this, [this, path](const QString &, const QString &reason, const QString &) {
        qWarning().noquote() << "The action file was not unpacked:" << path << reason;
        emit sigOpenedArchiveUnpacked(path, false);
    });
    unpacker->unPackage(archive, folder, "utf-8", QString(), false);
}

void Trevix::showCopiedActionTip(const ActionData &action)
{
    if (!d->tips)
        return;
    // Where the copied action can go: any key or any knob; other controllers say nothing more.
    QString where;
    // The controller is compared exactly. For any other value the second line of the tip stays
    // empty, while the first still names the copied action.
    if (action.Controller == QLatin1String("Keypad"))
        where = LanguageUtilities::text("YouCanPasteThisToAnyKey", QStringLiteral("你可将此粘贴到任意键"));
    else if (action.Controller == QLatin1String("Knob"))
        where = LanguageUtilities::text("YouCanPasteThisToAnyKnob", QStringLiteral("你可将此粘贴到任意旋钮"));
    const QString copied = LanguageUtilities::text("TheOperationHasBeenCopiedToTheClipboard",
                                                   QStringLiteral("\"%1\"操作已拷贝到剪贴板"))
                               .arg(action.Name);
    d->tips->showPropertyAnimationTips(copied, where, QPixmap(QStringLiteral(":/images/success.png")), 3000);
}

// True means that unpacking was started, not that it succeeded. On false nothing was started and
// no signal follows, and restoreWindow then leaves the window alone.
bool Trevix::openBundle(const QString &path)
{
    // Rejects a folder as well as a missing path.
    if (!QFileInfo(path).isFile())
        return false;
    // A private folder each time: never a fixed name in the shared temporary folder.
    const QString folder = newOpenFolder();
    if (folder.isEmpty())
        return false;
    const QString archive = folder + QStringLiteral("/bundle.kxbundle");
    // QFile::copy does not overwrite, which is no hindrance here because the folder has just been
    // made and is empty.
    if (!QFile::copy(path, archive))
        return false;
    // A subfolder apart from the archive's copy, so the search below sees only what came out of
    // the bundle.
    const QString contents = folder + QStringLiteral("/contents");
    ZipManager *unpacker = newUnpacker();
    releaseWhenDone(unpacker);
    connect(unpacker, &ZipManager::unPackageFinish, this, [this, contents, path](const QString &, const QString &) {
        // Plug-ins are requested first, then icons, then profiles. Only this order of the requests
        // is fixed: an import that reports back later is not waited for.
        const QList<QPair<QString, QStringList>> parts = {
            {QStringLiteral("/plugins/"), {QStringLiteral("*.dovideva")}},
            {QStringLiteral("/icons/"), {QStringLiteral("*.kxicon")}},
            {QStringLiteral("/profiles/"), {QStringLiteral("*.kxprofile"), QStringLiteral("*.trevixProfile")}},
        };
        for (const auto &part : parts) {
            // A bundle need not have all three folders; a missing one is skipped.
            const QDir dir(contents + part.first);
            if (!dir.exists())
                continue;
            // Takes files lying directly in the folder, in name order, without going into
            // subfolders. Each goes through restoreWindow like a request of its own:
            // "plugins/a.dovideva" is sent as "exe;" plus its absolute path, and its import gives
            // its own notices.
            for (const QFileInfo &file : dir.entryInfoList(part.second, QDir::Files, QDir::Name))
                restoreWindow(QStringLiteral("exe;") + file.absoluteFilePath());
        }
        // Says that the bundle was unpacked and its parts were requested; their imports may still
        // be running or fail on their own.
        emit sigOpenedArchiveUnpacked(path, true);
    });
    connect(unpacker, &ZipManager::unPackageError, this, [this, path](const QString &, const QString &reason, const QString &) {
        qWarning().noquote() << "The bundle was not unpacked:" << path << reason;
        emit sigOpenedArchiveUnpacked(path, false);
    });
    unpacker->unPackage(archive, contents, "utf-8", QString(), false);
    return true;
}
