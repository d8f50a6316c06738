/*
 * Builds the two halves of the top bar and turns clicks on most of their buttons into signals; the
 * portal button instead opens a web page directly. Both constructors create their buttons, connect
 * them, put them in a row and hand that row to finishBar, which installs the layout and the
 * edition's style sheet. On the right, the unread state comes first from a cache file and later
 * through updateNotificationButtonState, which both paths share. Tokens reach the account object
 * through the right half.
 */
#include "mainwindow/kxtoolbarwidget.h"

#include "support/kxtoolbarbuttons.h"

#include "mainwindow/kxnotificationbutton.h"

#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/customsoftwareinfofetcher.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/editionstylesheet.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

QString tr2(const QString &key, const QString &text) { return LanguageUtilities::instance()->getTranslation(key, text); }

// Both bars: the horizontal row inside a vertical layout, 50 high.
void finishBar(QWidget *bar, QHBoxLayout *row)
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->setAlignment(Qt::AlignCenter);
    // Constructing the column on the bar installs it as the bar's layout, and addLayout then takes
    // ownership of the row. A widget accepts one layout only, so this runs once per bar.
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);
    column->addLayout(row);
    bar->setFixedHeight(50);
    bar->setStyleSheet(EditionStyleSheet::read(QStringLiteral(":/qss/ToolbarWidget"), KXCoreConfiguration::getSoftwareUUID()));
}

// A QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget does
// that. The painter ends with this function, before the caller goes on to QWidget::paintEvent.
void paintStyled(QWidget *widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace

KXToolbarWidget::KXToolbarWidget(QPointer<KXUser> user, QWidget *parent) : QWidget(parent), m_user(std::move(user))
{
    auto *store = new KXToolbarStoreButton(this);
    auto *tutorials = new KXToolbarTutorialsButton(this);
    auto *setting = new KXToolbarSettingButton(this);
    setting->setObjectName(QStringLiteral("settingButton"));
    // The list type is spelled out because the three pointers have different classes, from which
    // no common type would be deduced.
    for (QPushButton *button : std::initializer_list<QPushButton *>{store, tutorials, setting})
        button->setCursor(Qt::PointingHandCursor);
    m_store = store;
    m_tutorials = tutorials;
    m_setting = setting;
    connect(store, &KXToolbarStoreButton::sigOpenStorePage, this, &KXToolbarWidget::sigShowTrevixStoreInterface);
    connect(tutorials, &KXToolbarTutorialsButton::sigOpenStorePage, this, &KXToolbarWidget::sigShowTrevixStoreInterface);
    connect(setting, &KXToolbarSettingButton::sigOpenSettingInterface, this, &KXToolbarWidget::sigShowTrevixSettingInterface);
    auto *row = new QHBoxLayout;
    row->addWidget(m_store);
    row->addWidget(m_tutorials);
    row->addWidget(m_setting);
    finishBar(this, row);
}

// The members are plain QPushButton pointers, so these unchecked casts hold only as long as the
// constructor stores exactly these two classes in them.
void KXToolbarWidget::refreshAutoVisibleButtons()
{
    // Attaching or removing a device can change the rules of the two device-dependent buttons.
    static_cast<KXToolbarStoreButton *>(m_store)->refreshVisibility();
    static_cast<KXToolbarTutorialsButton *>(m_tutorials)->refreshVisibility();
}

void KXToolbarWidget::onGetUserToken(const QPointer<QWebSocket> &socket, const QString &token)
{
    // This bar has no account button: the token goes to the account through the right bar.
    Q_UNUSED(socket)
    Q_UNUSED(token)
}

void KXToolbarWidget::paintEvent(QPaintEvent *event)
{
    paintStyled(this);
    QWidget::paintEvent(event);
}

void KXToolbarWidget::mousePressEvent(QMouseEvent *event)
{
    // A click on the bare bar takes the focus, so a field being edited elsewhere in the window
    // loses it.
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

// The parameter is moved from in the initialiser list, so the body must use m_user. The buttons
// are made before readNotificationCache, which needs m_bell.
KXToolbarRightWidget::KXToolbarRightWidget(QPointer<KXUser> user, QWidget *parent)
    : QWidget(parent), m_user(std::move(user))
{
    // Icons from the Material Design set (scripts/make-icons.sh), not text characters.
    m_download = makeButton(QStringLiteral("downloadButton"), QStringLiteral("download"), QStringLiteral("DownloadItems"),
                            QStringLiteral("下载项"));
    // Replaces the 32 by 32 that makeButton sets, so it must follow that call.
    m_download->setFixedSize(28, 28);
    m_bell = makeButton(QStringLiteral("notificationButton"), QString(), QStringLiteral("Notifications"), QStringLiteral("通知"),
                        new KXNotificationButton(this));
    m_portal = makeButton(QStringLiteral("portalButton"), QStringLiteral("portal"), QStringLiteral("GoToOndrel"),
                          QStringLiteral("前往Ondrel，获取更多内容。"));
    m_account = makeButton(QStringLiteral("accountButton"), QStringLiteral("account"), QStringLiteral("Account"), QStringLiteral("账户"),
                           new KXUserButton(m_user, this));

    connect(m_download, &QPushButton::clicked, this, [this] {
        m_download->setFocus(Qt::OtherFocusReason);
        // The point is the middle of the button's lower edge in the coordinates of the bar's
        // parent, not of the screen. With the bar at (600, 0) and the 28 by 28 button at (200,
        // 11), it is (814, 39).
        emit sigShowdownloadprogressWidget(x() + m_download->x() + m_download->width() / 2,
                                           y() + m_download->y() + m_download->height());
    });
    connect(m_bell, &QPushButton::clicked, this, [this] {
        m_bell->setFocus(Qt::OtherFocusReason);
        emit sigShowNotificationWidget();
    });
    connect(m_portal, &QPushButton::clicked, this, [] {
        Utilities::openWebUrl(CustomSoftwareInfoFetcher::buildOndrelHomeUrl(KXCoreConfiguration::getSoftwareUUID()));
    });

    // No AI customer-service button: that chat page is the maker's online service, which this
    // build cannot reach, so a button for it would open nothing.
    readNotificationCache();

    auto *row = new QHBoxLayout;
    // The two stretches share the spare width 4 to 1, which pushes the buttons towards the right:
    // of 100 spare pixels, 80 go before them and 20 after.
    row->addStretch(4);
    for (QPushButton *button : {m_download, m_bell, m_portal, m_account})
        row->addWidget(button);
    row->addStretch(1);
    finishBar(this, row);
}

// Without a given button a plain one is made as the bar's child; a given one is set up in place
// and returned, its name, size, tip and cursor overwritten. An empty icon name leaves the button's
// own picture alone.
QPushButton *KXToolbarRightWidget::makeButton(const QString &objectName, const QString &icon, const QString &tipKey,
                                              const QString &tipDefault, QPushButton *button)
{
    if (!button)
        button = new QPushButton(this);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(QStringLiteral(":/images/toolbar/%1.svg").arg(icon)));
        button->setIconSize(QSize(22, 22));
    }
    button->setObjectName(objectName);
    button->setFixedSize(32, 32);
    button->setToolTip(tr2(tipKey, tipDefault));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void KXToolbarRightWidget::readNotificationCache()
{
    QFile file(QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/data/application_cache.json")));
    // Without a readable cache the bell stays as constructed and m_unread stays false.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    // Damaged JSON gives an empty object, and a missing or non-array "notifications" an empty
    // array, so both count as nothing unread. One entry in the array is enough for unread.
    const QJsonObject cache = QJsonDocument::fromJson(file.readAll()).object();
    updateNotificationButtonState(!cache.value(QStringLiteral("notifications")).toArray().isEmpty());
}

void KXToolbarRightWidget::onGetUserToken(const QPointer<QWebSocket> &socket, const QString &token)
{
    // The pointer turns null when the account object is deleted; a token arriving after that is
    // dropped.
    if (m_user)
        m_user->setToken(socket, token);
}

// Keeps the state in three places that must agree: the member for hasUnreadNotifications, the
// "unread" property and the button itself. The cast relies on the constructor having passed a
// KXNotificationButton to makeButton.
void KXToolbarRightWidget::updateNotificationButtonState(bool unread)
{
    m_unread = unread;
    m_bell->setProperty("unread", unread);
    static_cast<KXNotificationButton *>(m_bell)->updateNotificationButtonState(unread);
}

void KXToolbarRightWidget::paintEvent(QPaintEvent *event)
{
    paintStyled(this);
    QWidget::paintEvent(event);
}

void KXToolbarRightWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}
