// The OBS and YouTube panes the panel hosts, and the relays between them and the keys.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"

#include <QVBoxLayout>

void KXPropertyInspectorWidget::createStreamingPanes()
{
    d->m_obsPane = KXObsPaneHost::factory() ? KXObsPaneHost::factory()(d->m_content) : new KXObsPaneHost(d->m_content);
    connect(this, &KXPropertyInspectorWidget::sigKeyDownForPrivatePluginAction, d->m_obsPane, &KXObsPaneHost::keyDown);
    connect(this, &KXPropertyInspectorWidget::sigKeyUpForPrivatePluginAction, d->m_obsPane, &KXObsPaneHost::keyUp);
    connect(this, &KXPropertyInspectorWidget::sigWillAppearForPrivatePluginAction, d->m_obsPane, &KXObsPaneHost::willAppear);
    connect(this, &KXPropertyInspectorWidget::sigWillDisappearForPrivatePluginAction, d->m_obsPane,
            &KXObsPaneHost::willDisappear);
    connect(d->m_obsPane, &KXObsPaneHost::sigSetSettings, this, &KXPropertyInspectorWidget::sigSetSettings);
    connect(d->m_obsPane, &KXObsPaneHost::sigSetState, this, &KXPropertyInspectorWidget::sigSetState);
    connect(d->m_obsPane, &KXObsPaneHost::sigShowAlert, this, &KXPropertyInspectorWidget::sigShowAlert);
    d->m_youTubePane =
        KXYouTubePaneHost::factory() ? KXYouTubePaneHost::factory()(d->m_content) : new KXYouTubePaneHost(d->m_content);
    connect(d->m_youTubePane, &KXYouTubePaneHost::chatMessageChanged, this, &KXPropertyInspectorWidget::youtubeChatMessageChanged);
    connect(d->m_youTubePane, &KXYouTubePaneHost::viewersCountsChanged, this, &KXPropertyInspectorWidget::viewersCountsChanged);
    d->m_youTubePane->doOAuth();
    for (auto [pane, widget] : {std::pair{InspectorDispatch::Pane::Obs, static_cast<QWidget *>(d->m_obsPane)},
                                std::pair{InspectorDispatch::Pane::YouTube, static_cast<QWidget *>(d->m_youTubePane)}}) {
        widget->hide();
        d->m_panes.insert(pane, widget);
        d->m_columnWidgets << widget;
        d->m_paneColumn->addWidget(widget);
    }
}

void KXPropertyInspectorWidget::fillStreamingPane(KXActionCanvasLabel *key, const QString &actionUUID)
{
    const QString id = actionUUID.mid(InspectorDispatch::kBuiltInPrefix.size());
    if (id.startsWith(QLatin1String("obsstudio."))) {
        d->m_obsPane->updatePropertyInspectorDisplay(actionUUID, key->getContext(), key->getSettings(-2));
        d->m_obsPane->show();
        if (!d->m_obsPane->alreadySetServerInfo())
            d->m_obsPane->showConnectInformation();
        return;
    }
    d->m_youTubePane->doOAuth();
    if (id == QLatin1String("youtube.chatmessage")) {
        const QString message = key->getSettings(-2).value(QStringLiteral("chatmessage")).toString();
        d->m_youTubePane->setChatMessage(message, message.size());
        d->m_youTubePane->showChatMessageWidget();
    } else {
        d->m_youTubePane->showViewersCountsWidget();
    }
    d->m_youTubePane->show();
}

void KXPropertyInspectorWidget::youtubeChatMessageChanged(const QString &message)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key && message != key->getSettings(-2).value(QStringLiteral("chatmessage")).toString())
        writeSetting(QStringLiteral("chatmessage"), message);
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message)
{
    if (!d->m_youTubePane)
        return;
    if (message.isEmpty()) {
        qCritical().noquote() << QStringLiteral("An empty message cannot be sent to YouTube");
        return;
    }
    d->m_youTubePane->sendChatMessage(message);
}

void KXPropertyInspectorWidget::getYouTubeViewersCounts()
{
    if (d->m_youTubePane)
        d->m_youTubePane->showViewersCounts();
}
