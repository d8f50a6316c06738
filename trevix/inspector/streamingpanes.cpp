#include "inspector/streamingpanes.h"

#include "inspector/inspectordispatch.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDebug>

StreamingPanes::StreamingPanes(KXPropertyInspectorWidget *panel, QWidget *content) : QObject(panel), m_panel(panel)
{
    m_obs = KXObsPaneHost::factory() ? KXObsPaneHost::factory()(content) : new KXObsPaneHost(content);
    m_youTube = KXYouTubePaneHost::factory() ? KXYouTubePaneHost::factory()(content) : new KXYouTubePaneHost(content);
}

void StreamingPanes::wire()
{
    KXPropertyInspectorWidget *panel = m_panel;
    connect(panel, &KXPropertyInspectorWidget::sigKeyDownForPrivatePluginAction, m_obs, &KXObsPaneHost::keyDown);
    connect(panel, &KXPropertyInspectorWidget::sigKeyUpForPrivatePluginAction, m_obs, &KXObsPaneHost::keyUp);
    connect(panel, &KXPropertyInspectorWidget::sigWillAppearForPrivatePluginAction, m_obs, &KXObsPaneHost::willAppear);
    connect(panel, &KXPropertyInspectorWidget::sigWillDisappearForPrivatePluginAction, m_obs,
            &KXObsPaneHost::willDisappear);
    connect(m_obs, &KXObsPaneHost::sigSetSettings, panel, &KXPropertyInspectorWidget::sigSetSettings);
    connect(m_obs, &KXObsPaneHost::sigSetState, panel, &KXPropertyInspectorWidget::sigSetState);
    connect(m_obs, &KXObsPaneHost::sigShowAlert, panel, &KXPropertyInspectorWidget::sigShowAlert);
    connect(m_youTube, &KXYouTubePaneHost::chatMessageChanged, this, &StreamingPanes::onChatMessageChanged);
    connect(m_youTube, &KXYouTubePaneHost::viewersCountsChanged, panel, &KXPropertyInspectorWidget::viewersCountsChanged);
    m_youTube->doOAuth();
}

void StreamingPanes::fill(KXActionCanvasLabel *key, const QString &actionUUID)
{
    const QString id = actionUUID.mid(InspectorDispatch::kBuiltInPrefix.size());
    if (id.startsWith(QLatin1String("obsstudio."))) {
        m_obs->updatePropertyInspectorDisplay(actionUUID, key->getContext(), key->getSettings(-2));
        m_obs->show();
        if (!m_obs->alreadySetServerInfo())
            m_obs->showConnectInformation();
        return;
    }
    m_youTube->doOAuth();
    if (id == QLatin1String("youtube.chatmessage")) {
        const QString message = key->getSettings(-2).value(QStringLiteral("chatmessage")).toString();
        m_youTube->setChatMessage(message, message.size());
        m_youTube->showChatMessageWidget();
    } else {
        m_youTube->showViewersCountsWidget();
    }
    m_youTube->show();
}

void StreamingPanes::onChatMessageChanged(const QString &message)
{
    KXActionCanvasLabel *key = m_panel->shownActionCanvasLabel();
    if (key && message != key->getSettings(-2).value(QStringLiteral("chatmessage")).toString())
        m_panel->writeSetting(QStringLiteral("chatmessage"), message);
}

void StreamingPanes::sendChatMessage(const QString &message)
{
    if (message.isEmpty()) {
        qCritical().noquote() << QStringLiteral("An empty message cannot be sent to YouTube");
        return;
    }
    m_youTube->sendChatMessage(message);
}

void StreamingPanes::showViewersCounts() { m_youTube->showViewersCounts(); }
