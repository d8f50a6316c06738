// The screenshot tool: its launch as a child process, and the icon preview's capture of a
// screen region through it.
#include "inputwidgets/kxactionpropertyinspectorlabel.h"

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "settings/kxsetting.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMetaEnum>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// Runs an external screenshot program and makes the picture it leaves the key's icon.
// startScreenCapture minimises the main window, waits captureDelay, builds the command line and
// hands it to startScreenCaptureProcess, which answers through one of three callbacks. Parent and
// child meet at a file path built from screenCaptureFolder and nonce: on success
// takeScreenCaptureOutput reads it for loadPixmap, on failure or cancel it is deleted. The program
// path and the delay sit in function statics shared by the whole process, and an empty path
// selects the tool beside the application.
QString &captureProgram()
{
    static QString program;
    return program;
}

int &captureDelay()
{
    static int milliseconds = 250;
    return milliseconds;
}

// Sixteen bytes are filled as four 32-bit words and written as 32 hex digits, which gives each
// launch its own output name. The length must stay a multiple of 4, or the division would leave
// the last bytes uninitialised.
QString nonce()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

// The context owns processGuard and the guard owns the process, so destroying the context also
// ends a running tool: QProcess kills its child when destroyed. At most one of the callbacks runs,
// and each may be empty. A null context gives nullptr and no callback.
QObject *startScreenCaptureProcess(QObject *context, const QString &program, const QList<QString> &arguments,
                                   std::function<void()> onCaptureSucceeded,
                                   std::function<void(QProcess::ProcessError)> onCaptureFailed,
                                   std::function<void()> onCaptureCancelled)
{
    if (!context)
        return nullptr;
    auto *processGuard = new QObject(context);
    auto *process = new QProcess(processGuard);
    // Both handlers copy this pointer and so share one flag. A crash raises errorOccurred and then
    // finished; without the flag it would be reported twice.
    auto done = std::make_shared<bool>(false);
    QPointer<QObject> guard(processGuard);
    QPointer<QObject> owner(context);

    QObject::connect(process, &QProcess::finished, processGuard,
                     [=](int exitCode, QProcess::ExitStatus status) {
                         if (!guard || *done)
                             return;
                         *done = true;
                         // Deferred, because the process whose signal is being handled is a child
                         // of the guard and must outlive this handler.
                         guard->deleteLater();
                         if (!owner)
                             return;
                         if (status == QProcess::CrashExit) {
                             if (onCaptureFailed)
                                 onCaptureFailed(QProcess::Crashed);
                         } else if (exitCode == 2) {
                             // Exit code 2 means cancelled and is kept apart from failure: no
                             // warning is logged here and the caller gets its own callback.
                             if (onCaptureCancelled)
                                 onCaptureCancelled();
                         } else if (exitCode == 0) {
                             if (onCaptureSucceeded)
                                 onCaptureSucceeded();
                         } else {
                             // Only 0 is the tool's success; anything else left no picture to take.
                             qWarning() << "Screen capture process exited with code" << exitCode;
                             if (onCaptureFailed)
                                 onCaptureFailed(QProcess::UnknownError);
                         }
                     });
    QObject::connect(process, &QProcess::errorOccurred, processGuard, [=](QProcess::ProcessError error) {
        if (!guard || *done)
            return;
        *done = true;
        guard->deleteLater();
        if (owner && onCaptureFailed)
            onCaptureFailed(error);
    });
    QObject::connect(process, &QObject::destroyed, processGuard, &QObject::deleteLater);
    process->setWorkingDirectory(QCoreApplication::applicationDirPath());
    process->start(program, arguments, QIODevice::ReadWrite);
    return process;
}

void KXActionPropertyInspectorLabel::setScreenCaptureProgram(const QString &program) { captureProgram() = program; }

QString KXActionPropertyInspectorLabel::screenCaptureProgram()
{
    if (!captureProgram().isEmpty())
        return captureProgram();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/trevix-screenshot"));
}

void KXActionPropertyInspectorLabel::setScreenCaptureDelay(int milliseconds) { captureDelay() = milliseconds; }

QString KXActionPropertyInspectorLabel::screenCaptureFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // Repeated on every call, so a folder that already existed is narrowed to owner access as
    // well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Hands over the tool's picture and uses up its file: whatever the outcome, the path is removed
// before returning. Each refusal gives a null image, which the caller has to test for.
QImage KXActionPropertyInspectorLabel::takeScreenCaptureOutput(const QString &path)
{
    const QFileInfo info(path);
    QImage image;
    // isFile() follows links, so a link to a regular file would pass without the separate
    // isSymLink() test.
    if (info.isSymLink() || !info.isFile()) {
        qWarning().noquote() << "Screen capture: the tool left no picture file";
    } else if (info.size() <= 0 || info.size() > kMaxPictureBytes) {
        qWarning().noquote() << "Screen capture: the picture file is empty or larger than 16 MiB";
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QBuffer buffer;
            // The read has its own cap, since the file may have grown after its size was checked.
            buffer.setData(file.read(kMaxPictureBytes));
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // The size comes from the header, so an oversized picture is turned down before its
            // pixels are decoded. An unknown size is -1 by -1, passes the test and leaves the
            // verdict to read().
            const QSize size = reader.size();
            if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide)
                image = reader.read();
        }
    }
    // The QFile above has gone out of scope by now; Windows would not delete a file that is still
    // open. For a link this removes the link, not its target.
    QFile::remove(path);
    return image;
}

void KXActionPropertyInspectorLabel::startScreenCapture()
{
    QPointer<QWidget> window(mainWindow);
    if (window)
        window->showMinimized();
    // With this label as context the timer does nothing once the label is destroyed. The key is
    // looked up inside, after the wait, because another may have been bound meanwhile.
    QTimer::singleShot(captureDelay(), this, [this, window] {
        QList<QString> arguments{QStringLiteral("-language"),
                                 Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()),
                                 QStringLiteral("-softwareUUID"), KXCoreConfiguration::getSoftwareUUID()};
        QPointer<KXActionCanvasLabel> key(actionCanvasLabel);
        if (!key) {
            if (window)
                window->showNormal();
            return;
        }
        // With an item selected the target is a square of the key's height: a 200 by 100 key sends
        // "100,100", and "200,100" when no item is selected.
        const int side = key->model().settings().selectedItem() != -1 ? key->height() : key->width();
        arguments << QStringLiteral("-targetQSize") << QStringLiteral("%1,%2").arg(side).arg(key->height());
        KXSetting *settings = KXSetting::GetInstance();
        if (!settings) {
            if (window)
                window->showNormal();
            return;
        }
        arguments << QStringLiteral("-isRoundRect") << boolText(settings->roundedCornersCheckBox()->isChecked())
                  << QStringLiteral("-isKXScale") << boolText(settings->proportionalScalingCheckBox()->isChecked())
                  << QStringLiteral("-isEllipse") << boolText(settings->circularScreenshotCheckBox()->isChecked());
        // The picture comes back in a file of our own, not on the clipboard: any program may
        // write there, and an X11 clipboard goes with the tool that owned it.
        const QString output = screenCaptureFolder() + QLatin1Char('/') + nonce() + QStringLiteral(".png");
        arguments << QStringLiteral("-output") << output;
        QPointer<KXActionPropertyInspectorLabel> self(this);
        startScreenCaptureProcess(
            this, screenCaptureProgram(), arguments,
            [this, self, key, output] {
                emit sigScreenshotCompleted();
                // Tested after the signal because a connected slot may delete this label or bind
                // another key. The picture belongs to the key that was bound at launch, so it is
                // dropped if that has changed.
                if (!self || !key || actionCanvasLabel.data() != key.data()) {
                    QFile::remove(output);
                    return;
                }
                const QImage image = takeScreenCaptureOutput(output);
                // A null image is passed on too: storePixmap logs it and leaves the key as it was,
                // and the return below keeps the clipboard untouched.
                loadPixmap(QPixmap::fromImage(image), QStringLiteral("png"), false);
                if (image.isNull())
                    return;
                // The user's clipboard then holds the screenshot as an ordinary picture.
                QClipboard *clipboard = QGuiApplication::clipboard();
                auto *data = new QMimeData;
                data->setText(QString());
                data->setImageData(image);
                clipboard->clear(QClipboard::Clipboard);
                // The clipboard takes ownership of data, so it must not be deleted here.
                clipboard->setMimeData(data, QClipboard::Clipboard);
            },
            [window, output](QProcess::ProcessError error) {
                QFile::remove(output);
                qWarning().noquote() << "Screen capture process failed:"
                                     << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
                // The failure and cancel callbacks bring the window back themselves; the success
                // callback leaves that to whoever listens to sigScreenshotCompleted.
                if (window)
                    window->showNormal();
            },
            [window, output] {
                QFile::remove(output);
                if (window) {
                    window->showNormal();
                    window->raise();
                    window->activateWindow();
                }
            });
    });
}
