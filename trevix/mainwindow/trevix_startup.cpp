// The small tasks the window starts once its panes exist: the notice of scenes restored
// from their backups, the floating tip, the key-image packet rate, and the start in the
// background.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keyimages/keypacketcounter.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxpropertyanimationtips.h"
#include "os/inputmonitorprobe.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtDebug>

namespace {

// Minimises the window at the first expose of its native window, then goes.
class MinimiseWhenExposed : public QObject
{
public:
    explicit MinimiseWhenExposed(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, m_window, [window = m_window] { window->showMinimized(); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

QPointer<QMessageBox> &noticeBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

QString translated(const QString &key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, fallback);
}

const Qt::WindowFlags kNoticeFlags = Qt::WindowFlags(0xA003003);

// The scene a restored file belongs to: a sub-scene's file names its outer scene.
QString sceneFolderOf(const QString &restoredFile)
{
    const QFileInfo file(restoredFile);
    const QDir folder = file.absoluteDir();
    QDir above = folder;
    if (above.cdUp() && QFileInfo(above.absolutePath()).fileName() == QLatin1String("profiles")) {
        QDir outer = above;
        if (outer.cdUp() && outer.dirName().endsWith(QLatin1String(".riDuzoziv")))
            return outer.absolutePath();
    }
    return folder.absolutePath();
}

QString sceneNameOf(const QString &sceneFolder)
{
    const QJsonObject manifest = Utilities::getManifestJsonData(sceneFolder);
    QString name = manifest.value(QStringLiteral("Name")).toString();
    const QString tag = manifest.value(QStringLiteral("NameTag")).toString();
    if (!tag.isEmpty())
        name = translated(tag, name);
    if (name.isEmpty())
        name = QFileInfo(sceneFolder).fileName();
    return name;
}

QString noticeText(const QStringList &names)
{
    return translated(QStringLiteral("ProfileBackupRestoredMessage"),
                      QStringLiteral("以下场景的文件缺失或损坏，已从备份恢复：\n%1\n\n请检查场景内容，备份之后的修改可能未保留。"))
        .arg(names.join(QLatin1Char('\n')));
}

QString noticeStyleSheet()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString background = edition == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#2c2d31")
                             : edition == QLatin1String("Ondavis")     ? QStringLiteral("#000000")
                                                                       : QStringLiteral("#2D2D2D");
    return QStringLiteral(
               "QMessageBox { background-color: %1; }"
               "QLabel { color: white; background: transparent; }"
               "QPushButton { color: white; background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122);"
               " border-radius: 5px; padding: 2px; }"
               "QPushButton:hover { background-color: rgb(70, 70, 70); }"
               "QPushButton:pressed { background-color: rgb(40, 40, 40); }"
               "QTextEdit { color: white; background-color: rgb(35, 35, 35); border: 1px solid rgb(80, 80, 80); }"
               "QScrollBar:vertical, QScrollBar:horizontal { background: rgb(35, 35, 35); width: 8px; height: 8px; }"
               "QScrollBar::handle { background: rgb(90, 90, 90); border-radius: 4px; min-height: 24px; min-width: 24px; }"
               "QScrollBar::handle:hover { background: rgb(130, 130, 130); }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }")
        .arg(background);
}

// The packet rate timer of the newest main window (GUI thread only).
QPointer<QTimer> &packetRateTimerToWake()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

void Trevix::wireSessionKeysAndCommands()
{
    connectSystemSignal();
    connectCommands();
    startStartupTasks();
}

void Trevix::startStartupTasks()
{
    d->tips = new KXPropertyAnimationTips(this);
    d->tips->setFixedSize(420, 64);
    d->tips->updateLocation(size());
    connect(d->user, &KXUser::sigCreateTmpNotification, d->tips, &KXPropertyAnimationTips::showPropertyAnimationTips);
    connect(d->user, &KXUser::sigCreateNotification, d->tips, &KXPropertyAnimationTips::showPropertyAnimationTips);
    connect(d->tips, &KXPropertyAnimationTips::sigShowNotificationWidget, d->notification,
            &KXNotificationWidget::showNotificationWidget);
    // Once a second while key images go out; idle, the timer does not run.
    d->packetRateTimer = new QTimer(this);
    d->packetRateTimer->setInterval(1000);
    connect(d->packetRateTimer, &QTimer::timeout, this, [this] {
        if (!takePacketRateSample())
            d->packetRateTimer->stop();
    }, Qt::DirectConnection);
    packetRateTimerToWake() = d->packetRateTimer;
    KeyPacketCounter::setWakeHandler([] {
        // Any thread may send the first packet; the timer starts on its own.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            if (QTimer *timer = packetRateTimerToWake(); timer && !timer->isActive())
                timer->start();
        }, Qt::QueuedConnection);
    });
    if (KeyPacketCounter::isCounting())
        d->packetRateTimer->start();
}

bool Trevix::takePacketRateSample() { return KeyPacketCounter::rollOverSecond(); }

QMessageBox *Trevix::restoredScenesNotice() const { return noticeBox(); }

void Trevix::onProfileRestored(const QString &restoredFile, const QString &backupFile)
{
    const QString sceneFolder = sceneFolderOf(restoredFile);
    const QString name = sceneNameOf(sceneFolder);
    const QString details = translated(QStringLiteral("ProfileBackupRestoredDetails"),
                                       QStringLiteral("场景名称：%1\n场景文件：%2\n备份文件：%3"))
                                .arg(name, QDir::toNativeSeparators(restoredFile), QDir::toNativeSeparators(backupFile));
    QPointer<QMessageBox> &box = noticeBox();
    if (box) {
        QStringList names = box->property("restoredSceneNames").toStringList();
        if (!names.contains(name))
            names.append(name);
        box->setProperty("restoredSceneNames", names);
        box->setText(noticeText(names));
        box->setDetailedText(box->detailedText() + QStringLiteral("\n\n") + details);
        if (box->windowFlags() != kNoticeFlags) {
            box->setWindowFlags(kNoticeFlags);
            box->show();
        }
        box->raise();
        box->activateWindow();
        return;
    }
    box = new QMessageBox(QMessageBox::NoIcon,
                          translated(QStringLiteral("ProfileBackupRestoredTitle"), QStringLiteral("场景已从备份恢复")),
                          noticeText({name}), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("restoredScenesNotice"));
    box->setTextFormat(Qt::PlainText);
    box->setProperty("restoredSceneNames", QStringList{name});
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDetailedText(details);
    QPushButton *ok = box->addButton(translated(QStringLiteral("Ok"), QStringLiteral("确定")), QMessageBox::AcceptRole);
    ok->setAutoDefault(false);
    ok->setCursor(Qt::PointingHandCursor);
    box->setEscapeButton(ok);
    box->setModal(false);
    box->setWindowFlags(kNoticeFlags);
    // QMessageBox sizes itself to its texts: a spacer keeps it at least 500 wide.
    box->setMinimumSize(500, 190);
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(500, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box->setStyleSheet(noticeStyleSheet());
    box->show();
}

void Trevix::runInBackground()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("--RunInBackground")))
        return;
    QTimer::singleShot(500, this, [this] {
        // The every-show work runs once more, then the window goes to the background.
        showEvent(nullptr);
        setWindowOpacity(1.0);
        goToBackground();
    });
}

void Trevix::goToBackground()
{
    d->keptInBackground = true;
    // Not through close(): without a tray that road ends the program.
    if (isTrayAvailable()) {
        hideIntoTray(false);
        return;
    }
    // Nothing to hide into yet (the panel often starts after the login's entries): minimised,
    // the window stays at hand, and goes into the tray once one shows up.
    qInfo() << "Started in the background without a tray: the window stays minimised until a tray appears";
    // The window manager minimises only a window it has taken on: a request sent before is lost.
    if (!windowHandle() || windowHandle()->isExposed())
        showMinimized();
    else
        windowHandle()->installEventFilter(new MinimiseWhenExposed(this));
    auto *watch = new QTimer(this);
    watch->setInterval(d->sessionTimings.trayWatchMs);
    connect(watch, &QTimer::timeout, this, [this, watch] {
        // The user brought the window back, or it went out of sight otherwise: it stays so.
        if (!isVisible() || !isMinimized()) {
            if (isVisible())
                d->keptInBackground = false;
            watch->deleteLater();
            return;
        }
        if (!isTrayAvailable())
            return;
        watch->deleteLater();
        qInfo() << "A tray appeared: the window of the background start goes into it";
        hideIntoTray(false);
    });
    watch->start();
}

bool Trevix::setupInputMonitor() { return InputMonitorProbe::probe(); }
