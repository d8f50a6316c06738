#include "mainwindow/kxnotificationwidget.h"

#include "common/languageutilities.h"
#include "mainwindow/edgeslide.h"
#include "mainwindow/kxnotificationitem.h"
#include "storewindow/kxdownloaditem.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include "common/checkedsavefile.h"
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr int kTop = 80;
constexpr int kRightGap = 10;

} // namespace

KXNotificationWidget::KXNotificationWidget(QWidget *parent) : QLabel(parent)
{
    m_slide = new EdgeSlide(this, kTop, kRightGap);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(420, 240);
    hide();
}

void KXNotificationWidget::build()
{
    if (m_built)
        return;
    m_built = true;
    // The sheet comes before the children, so each is styled once as it is made.
    setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 10px; }"
        "QLabel#notificationSpacingLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 0px; }"
        "QLabel#notificationLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border-radius: 0px; }"
        "QPushButton#clearNotificationButton { background-color: rgb(102, 102, 102); color: rgb(255, 255, 255); border-radius: 5px; }"
        "QWidget#notificationListWidget { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 0px; }"
        "QLabel#notificationTipsLabel { background-color: rgb(60, 60, 60); color: rgb(230, 230, 230); border: none; border-radius: 0px; }"
        "QLabel#spacingLabel { background-color: rgb(100, 100, 100); color: rgb(255, 255, 255); border: none; border-radius: 0px; }"
        "QLabel#downloadLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border-radius: 0px; }"
        "QWidget#downloadListWidget { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 0px; }"
        "QLabel#downloadTipsLabel { background-color: rgb(60, 60, 60); color: rgb(230, 230, 230); border: none; border-radius: 0px; }"
        "QScrollArea { background-color: rgb(50, 50, 50); }"
        "QScrollArea QScrollBar:vertical { max-width: 10; min-height: 30; background: rgb(50, 50, 50); }"
        "QScrollArea QScrollBar::handle:vertical { background: rgb(80, 80, 80); border-radius: 3px; }"
        "QScrollArea QScrollBar::add-line:vertical { background: rgb(80, 80, 80); }"
        "QScrollArea QScrollBar::add-page:vertical { background: rgb(50, 50, 50); }"
        "QScrollArea QScrollBar::sub-line:vertical { background: rgb(80, 80, 80); }"
        "QScrollArea QScrollBar::sub-page:vertical { background: rgb(50, 50, 50); }"));
    m_headerFiller = makeLabel(QStringLiteral("notificationSpacingLabel"), QString());
    m_headerFiller->setFixedSize(72, 24);
    m_title = makeLabel(QStringLiteral("notificationLabel"), LanguageUtilities::text("Notifications", "通知"));
    m_title->setFixedHeight(28);
    m_title->setAlignment(Qt::AlignCenter);
    m_clear = new QPushButton(LanguageUtilities::text("Clear", "清除"), this);
    m_clear->setObjectName(QStringLiteral("clearNotificationButton"));
    m_clear->setFixedSize(72, 24);
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_clear, &QPushButton::clicked, this, &KXNotificationWidget::clearNotifications);

    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("notificationListWidget"));
    m_list->setFocusPolicy(Qt::NoFocus);
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(1);
    listLayout->setAlignment(Qt::AlignTop);
    m_listArea = makeScrollArea(m_list, 150);
    m_emptyText = makeLabel(QStringLiteral("notificationTipsLabel"),
                            LanguageUtilities::text("NoNotification", "无通知。有通知时您会看到蓝点。"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->hide();

    // The download rows are kept here, but their progress is shown elsewhere: this section
    // belongs to no layout and stays hidden.
    m_downloadSeparator = makeLabel(QStringLiteral("spacingLabel"), QString());
    m_downloadSeparator->setFixedHeight(1);
    m_downloadTitle = makeLabel(QStringLiteral("downloadLabel"), LanguageUtilities::text("DownloadItems", "下载项"));
    m_downloadTitle->setFixedHeight(28);
    m_downloadTitle->setAlignment(Qt::AlignCenter);
    m_downloadList = new QWidget(this);
    m_downloadList->setObjectName(QStringLiteral("downloadListWidget"));
    m_downloadList->setFocusPolicy(Qt::NoFocus);
    auto *downloadLayout = new QVBoxLayout(m_downloadList);
    downloadLayout->setContentsMargins(0, 0, 0, 0);
    downloadLayout->setSpacing(1);
    downloadLayout->setAlignment(Qt::AlignTop);
    m_downloadArea = makeScrollArea(m_downloadList, 126);
    m_emptyDownloadText = makeLabel(QStringLiteral("downloadTipsLabel"),
                                    LanguageUtilities::text("NoDownload", "无下载。有下载时您会看到下载进度。"));
    m_emptyDownloadText->setAlignment(Qt::AlignCenter);
    m_emptyDownloadText->setWordWrap(true);
    m_emptyDownloadText->hide();

    auto *header = new QHBoxLayout;
    header->addWidget(m_headerFiller);
    header->addWidget(m_title);
    header->addWidget(m_clear);
    auto *column = new QVBoxLayout;
    column->addLayout(header);
    column->addSpacing(2);
    column->addWidget(m_listArea);
    column->addWidget(m_emptyText);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 5, 10, 5);
    outer->setSpacing(1);
    outer->addLayout(column, 1);
}

KXNotificationWidget::~KXNotificationWidget()
{
    // Downloads still listed are cancelled with the panel.
    const auto downloads = std::exchange(m_downloads, {});
    for (const QPointer<KXDownloadItem> &row : downloads) {
        if (row)
            emit sigCancelDownload(row->getProductID(), row->getDwonloadFile());
    }
}

QLabel *KXNotificationWidget::makeLabel(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QScrollArea *KXNotificationWidget::makeScrollArea(QWidget *content, int minimumHeight)
{
    auto *area = new QScrollArea(this);
    area->setFocusPolicy(Qt::NoFocus);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setMinimumHeight(minimumHeight);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

QString KXNotificationWidget::cacheFilePath()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/data/application_cache.json"));
}

bool KXNotificationWidget::clearCachedNotifications(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    // Whatever wrote something else there owns it: nothing of it is replaced.
    if (!document.isObject())
        return false;
    QJsonObject cache = document.object();
    cache.insert(QStringLiteral("notifications"), QJsonArray());
    CheckedSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(cache).toJson(QJsonDocument::Indented));
    return out.commit();
}

QList<KXNotificationItem *> KXNotificationWidget::items() const
{
    QList<KXNotificationItem *> shown;
    if (!m_built)
        return shown;
    for (int i = 0; i < m_list->layout()->count(); ++i) {
        if (auto *item = dynamic_cast<KXNotificationItem *>(m_list->layout()->itemAt(i)->widget()))
            shown.append(item);
    }
    return shown;
}

QString KXNotificationWidget::statusPicturePath(const QString &status)
{
    if (status == QLatin1String("success"))
        return QStringLiteral(":/images/success.png");
    if (status == QLatin1String("warning"))
        return QStringLiteral(":/images/warning.png");
    if (status == QLatin1String("error"))
        return QStringLiteral(":/images/error.png");
    return QStringLiteral(":/images/information.png");
}

void KXNotificationWidget::loadingMessageNotification(const QJsonObject &message)
{
    addNotificationItem(message.value(QStringLiteral("data")).toString(), message.value(QStringLiteral("title")).toString(),
                        message.value(QStringLiteral("message")).toString(),
                        message.value(QStringLiteral("status")).toString());
}

QPointer<KXNotificationItem> KXNotificationWidget::addNotificationItem(const QString &key, const QString &title,
                                                                      const QString &message, const QString &status)
{
    build();
    emit sigClearUnreadMessageNotifications(true);
    auto *item = new KXNotificationItem(m_list);
    item->setFixedHeight(48);
    item->updateDisplay(title, message, QPixmap(statusPicturePath(status)));
    item->updateNotificationItemState(true);
    static_cast<QVBoxLayout *>(m_list->layout())->insertWidget(0, item);
    QString tableKey = key;
    if (m_notifications.contains(tableKey))
        tableKey += QString::number(QDateTime::currentSecsSinceEpoch());
    m_notifications.insert(tableKey, item);
    updateDisplay();
    return item;
}

void KXNotificationWidget::updateDisplay()
{
    build();
    const bool any = !m_notifications.isEmpty();
    m_listArea->setVisible(any);
    m_list->setVisible(any);
    m_clear->setVisible(any);
    m_headerFiller->setVisible(any);
    m_emptyText->setVisible(!any);
    m_emptyDownloadText->hide();
    m_downloadArea->hide();
    m_downloadTitle->hide();
    m_downloadSeparator->hide();
}

void KXNotificationWidget::showNotificationWidget()
{
    ++m_shownCount;
    updateDisplay();
    m_slide->slideIn();
    setFocus(Qt::OtherFocusReason);
}

void KXNotificationWidget::hideNotificationWidget()
{
    clearCachedNotifications(cacheFilePath());
    for (const QPointer<KXNotificationItem> &item : std::as_const(m_notifications)) {
        if (item)
            item->updateNotificationItemState(false);
    }
    emit sigClearUnreadMessageNotifications(false);
    m_slide->slideOut();
}

void KXNotificationWidget::updateLocation(const QSize &windowSize) { m_slide->place(windowSize); }

void KXNotificationWidget::focusOutEvent(QFocusEvent *event)
{
    QTimer::singleShot(0, this, &KXNotificationWidget::hideNotificationWidget);
    QLabel::focusOutEvent(event);
}

void KXNotificationWidget::clearNotifications()
{
    const auto notifications = std::exchange(m_notifications, {});
    for (const QPointer<KXNotificationItem> &item : notifications) {
        if (item)
            item->deleteLater();
    }
    const QStringList products = m_downloads.keys();
    for (const QString &productId : products)
        removeDownloadItem(productId);
    hideNotificationWidget();
}

void KXNotificationWidget::addDownloadItem(const QString &productId, const QString &name, const QString &file)
{
    build();
    auto *row = new KXDownloadItem(productId, file, m_downloadList);
    connect(row, &KXDownloadItem::sigCancelDownload, this, [this, productId, file] {
        emit sigCancelDownload(productId, file);
        removeDownloadItem(productId);
    });
    row->setFixedHeight(40);
    row->setDownloadItemName(name);
    row->setCurrentDownloadProgress(0);
    m_downloadList->layout()->addWidget(row);
    m_downloads.insert(productId, row);
    updateDisplay();
}

void KXNotificationWidget::updateDownloadProgress(const QString &productId, int progress, int total)
{
    const QPointer<KXDownloadItem> row = m_downloads.value(productId);
    if (!row)
        return;
    row->setDownloadSize(total);
    row->setCurrentDownloadProgress(progress);
}

void KXNotificationWidget::removeDownloadItem(const QString &productId)
{
    const auto found = m_downloads.constFind(productId);
    if (found != m_downloads.cend() && *found) {
        KXDownloadItem *row = *found;
        m_downloads.erase(found);
        row->deleteLater();
    }
    updateDisplay();
}

void KXNotificationWidget::setVisible(bool visible)
{
    if (visible)
        build();
    QLabel::setVisible(visible);
}

QLabel *KXNotificationWidget::emptyListText() const
{
    const_cast<KXNotificationWidget *>(this)->build();
    return m_emptyText;
}

QPushButton *KXNotificationWidget::clearButton() const
{
    const_cast<KXNotificationWidget *>(this)->build();
    return m_clear;
}

QPropertyAnimation *KXNotificationWidget::showAnimation() const { return m_slide->showAnimation(); }
QPropertyAnimation *KXNotificationWidget::hideAnimation() const { return m_slide->hideAnimation(); }
