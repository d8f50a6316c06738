// The website pane: the address and the browser it opens in. The installed browsers are
// looked up once per run on the global thread pool (desktop entries, no shell); until they
// arrive the chooser holds only the default entry and is disabled.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/panerows.h"
#include "keys/kxactioncanvaslabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QMap>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

using InspectorDispatch::Pane;

namespace {

struct BrowserList
{
    QString defaultBrowser;
    QMap<QString, QString> browsers; // desktop entry path -> name
};

QFuture<BrowserList> browserSearch()
{
    static const QFuture<BrowserList> search = QtConcurrent::run([] {
        BrowserList list;
        list.defaultBrowser = Utilities::getDefaultBrowserPath();
        list.browsers = Utilities::getBrowsersFromStartMenuInternet();
        return list;
    });
    return search;
}

} // namespace

void KXPropertyInspectorWidget::createWebsitePane()
{
    ActionPaneWidgets &w = d->m_actionPanes;
    QWidget *pane = d->m_panes.value(Pane::Website);
    QVBoxLayout *column = PaneRows::column(pane);
    w.webUrl = new QLineEdit(pane);
    w.webUrl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    w.webUrl->setFixedHeight(24);
    QHBoxLayout *address = PaneRows::row(column);
    address->addWidget(PaneRows::caption(pane, LanguageUtilities::text("Url_", "URL：")));
    address->addWidget(w.webUrl, 1);
    w.browserBox = new QComboBox(pane);
    w.browserBox->setFixedHeight(24);
    w.browserBox->setStyleSheet(PaneRows::comboBoxStyleSheet());
    QHBoxLayout *mode = PaneRows::row(column);
    mode->addWidget(PaneRows::caption(pane, LanguageUtilities::withColon(LanguageUtilities::text("OpenMode", "打开方式"))));
    mode->addWidget(w.browserBox, 1);
    // The GET request option is carried by the action but not offered here.
    w.getRequestBox = new QCheckBox(LanguageUtilities::text("ExecuteGETRequest", "在后台执行GET请求。"), pane);
    w.getRequestBox->setFixedHeight(24);
    w.getRequestBox->hide();

    connect(w.webUrl, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::webUrlChanged);
    d->m_webIconDebounce = new QTimer(this);
    d->m_webIconDebounce->setSingleShot(true);
    d->m_webIconDebounce->setInterval(800);
    connect(d->m_webIconDebounce, &QTimer::timeout, this, &KXPropertyInspectorWidget::fetchWebsiteIcon);
    // Return (or leaving the field) ends the typing: the icon is fetched at once.
    connect(w.webUrl, &QLineEdit::editingFinished, this, [this] {
        if (d->m_webIconDebounce->isActive()) {
            d->m_webIconDebounce->stop();
            fetchWebsiteIcon();
        }
    });
    connect(w.getRequestBox, &QCheckBox::stateChanged, this, &KXPropertyInspectorWidget::webCheckStateChanged);
    connect(w.browserBox, &QComboBox::activated, this, [this](int index) {
        KXActionCanvasLabel *key = shownActionCanvasLabel();
        if (index < 0 || !key)
            return;
        writeKeySettings(key, {{QStringLiteral("browser"), d->m_actionPanes.browserBox->itemData(index).toString()}});
    });
}

void KXPropertyInspectorWidget::webUrlChanged(const QString &text)
{
    ensureBody();
    ensureBuilt(PaneGroup::Website);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || text == key->getWebActionUrl())
        return;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || text.isEmpty()) {
        writeKeySettings(key, {{QStringLiteral("path"), text}});
        return;
    }
    writeSetting(QStringLiteral("path"), text);
    // One fetch for the finished address, not one chain per keystroke.
    d->m_webIconKey = key;
    d->m_webIconAddress = text;
    d->m_webIconDebounce->start();
}

void KXPropertyInspectorWidget::fetchWebsiteIcon()
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || key != d->m_webIconKey.data() || d->m_webIconAddress != key->getWebActionUrl())
        return;
    // A picture the user chose stays whatever the address.
    if (d->m_iconLabel->keyShowsUserIcon())
        return;
    const QUrl url(d->m_webIconAddress, QUrl::TolerantMode);
    QString host = KXActionPropertyInspectorLabel::hostWithPort(url);
    if (host.isEmpty())
        host = d->m_webIconAddress;
    // The icon preview fetches the site's icon (when the key allows website icons).
    d->m_iconLabel->tryToGetWebUrlIconUseLink(host, QString());
}

void KXPropertyInspectorWidget::webCheckStateChanged(int state)
{
    ensureBody();
    ensureBuilt(PaneGroup::Website);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    const bool openInBrowser = state == Qt::Unchecked;
    if (openInBrowser != key->getWebActionIsOpenInBrowser())
        writeSetting(QStringLiteral("openInBrowser"), openInBrowser);
}

void KXPropertyInspectorWidget::selectBrowser(const QString &browserPath)
{
    const int found = d->m_actionPanes.browserBox->findData(browserPath);
    d->m_actionPanes.browserBox->setCurrentIndex(found > 0 ? found : 0);
}

void KXPropertyInspectorWidget::updateWebsiteBrowserChoices(const QString &browserPath)
{
    ensureBody();
    ensureBuilt(PaneGroup::Website);
    QComboBox *box = d->m_actionPanes.browserBox;
    const QSignalBlocker blocker(box);
    if (box->count() == 0) {
        box->addItem(QIcon(), LanguageUtilities::text("DefaultBrowser", "默认浏览器"), QString());
        box->setEnabled(false);
        auto *watcher = new QFutureWatcher<BrowserList>(this);
        connect(watcher, &QFutureWatcher<BrowserList>::finished, this, [this, watcher] {
            watcher->deleteLater();
            fillBrowserChooser();
        });
        watcher->setFuture(browserSearch());
    }
    selectBrowser(browserPath);
}

void KXPropertyInspectorWidget::fillBrowserChooser()
{
    const BrowserList list = browserSearch().result();
    QComboBox *box = d->m_actionPanes.browserBox;
    const QSignalBlocker blocker(box);
    if (!d->m_browsersListed) {
        d->m_browsersListed = true;
        if (!list.defaultBrowser.isEmpty())
            box->setItemIcon(0, QIcon(Utilities::getApplicationIcon(list.defaultBrowser)));
        for (auto it = list.browsers.constBegin(); it != list.browsers.constEnd(); ++it)
            box->addItem(QIcon(Utilities::getApplicationIcon(it.key())), it.value(), it.key());
    }
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_panes.value(Pane::Website)->isVisibleTo(d->m_content) && key)
        selectBrowser(key->getSettings(-2).value(QStringLiteral("browser")).toString());
    box->setEnabled(true);
}

void KXPropertyInspectorWidget::fillWebsitePane(KXActionCanvasLabel *key)
{
    ActionPaneWidgets &w = d->m_actionPanes;
    const QJsonObject settings = key->getSettings(-2);
    d->m_filling = true;
    w.getRequestBox->setChecked(!key->getWebActionIsOpenInBrowser());
    w.webUrl->setText(key->getWebActionUrl());
    d->m_filling = false;
    updateWebsiteBrowserChoices(settings.value(QStringLiteral("browser")).toString());
    d->m_panes.value(Pane::Website)->show();
}
