// The OBS and YouTube panes the panel hosts, and the relays between them and the keys.
#include "inspector/kxpropertyinspectorwidget.h"

#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"

#include <QVBoxLayout>

void KXPropertyInspectorWidget::createStreamingPanes()
{
    m_obsPane = KXObsPaneHost::factory() ? KXObsPaneHost::factory()(m_content) : new KXObsPaneHost(m_content);
    connect(this, &KXPropertyInspectorWidget::sigKeyDownForPrivatePluginAction, m_obsPane, &KXObsPaneHost::keyDown);
    connect(this, &KXPropertyInspectorWidget::sigKeyUpForPrivatePluginAction, m_obsPane, &KXObsPaneHost::keyUp);
    connect(this, &KXPropertyInspectorWidget::sigWillAppearForPrivatePluginAction, m_obsPane, &KXObsPaneHost::willAppear);
    connect(this, &KXPropertyInspectorWidget::sigWillDisappearForPrivatePluginAction, m_obsPane,
            &KXObsPaneHost::willDisappear);
    connect(m_obsPane, &KXObsPaneHost::sigSetSettings, this, &KXPropertyInspectorWidget::sigSetSettings);
    connect(m_obsPane, &KXObsPaneHost::sigSetState, this, &KXPropertyInspectorWidget::sigSetState);
    connect(m_obsPane, &KXObsPaneHost::sigShowAlert, this, &KXPropertyInspectorWidget::sigShowAlert);
    m_youTubePane =
        KXYouTubePaneHost::factory() ? KXYouTubePaneHost::factory()(m_content) : new KXYouTubePaneHost(m_content);
    connect(m_youTubePane, &KXYouTubePaneHost::chatMessageChanged, this, &KXPropertyInspectorWidget::youtubeChatMessageChanged);
    connect(m_youTubePane, &KXYouTubePaneHost::viewersCountsChanged, this, &KXPropertyInspectorWidget::viewersCountsChanged);
    m_youTubePane->doOAuth();
    for (auto [pane, widget] : {std::pair{InspectorDispatch::Pane::Obs, static_cast<QWidget *>(m_obsPane)},
                                std::pair{InspectorDispatch::Pane::YouTube, static_cast<QWidget *>(m_youTubePane)}}) {
        widget->hide();
        m_panes.insert(pane, widget);
        m_columnWidgets << widget;
        m_paneColumn->addWidget(widget);
    }
}

void KXPropertyInspectorWidget::fillStreamingPane(KXActionCanvasLabel *key, const QString &actionUUID)
{
    const QString id = actionUUID.mid(InspectorDispatch::kBuiltInPrefix.size());
    if (id.startsWith(QLatin1String("obsstudio."))) {
        m_obsPane->updatePropertyInspectorDisplay(actionUUID, key->getContext(), key->getSettings(-2));
        m_obsPane->show();
        if (!m_obsPane->alreadySetServerInfo())
            m_obsPane->showConnectInformation();
        return;
    }
    m_youTubePane->doOAuth();
    if (id == QLatin1String("youtube.chatmessage")) {
        const QString message = key->getSettings(-2).value(QStringLiteral("chatmessage")).toString();
        m_youTubePane->setChatMessage(message, message.size());
        m_youTubePane->showChatMessageWidget();
    } else {
        m_youTubePane->showViewersCountsWidget();
    }
    m_youTubePane->show();
}

void KXPropertyInspectorWidget::youtubeChatMessageChanged(const QString &message)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (key && message != key->getSettings(-2).value(QStringLiteral("chatmessage")).toString())
        writeSetting(QStringLiteral("chatmessage"), message);
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message)
{
    if (!m_youTubePane)
        return;
    if (message.isEmpty()) {
        qCritical().noquote() << QStringLiteral("An empty message cannot be sent to YouTube");
        return;
    }
    m_youTubePane->sendChatMessage(message);
}

void KXPropertyInspectorWidget::getYouTubeViewersCounts()
{
    if (m_youTubePane)
        m_youTubePane->showViewersCounts();
}
