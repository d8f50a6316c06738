#include "inspector/streamingpanes.h"

#include "inspector/inspectordispatch.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "inspector/streamingpanehosts.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDebug>

namespace {

bool isObsAction(const QString &actionUUID)
{
    return actionUUID.startsWith(InspectorDispatch::kBuiltInPrefix)
           && QStringView(actionUUID).mid(InspectorDispatch::kBuiltInPrefix.size()).startsWith(QLatin1String("obsstudio."));
}

} // namespace

StreamingPanes::StreamingPanes(KXPropertyInspectorWidget *panel, Parent parent, Place place)
    : QObject(panel), m_panel(panel), m_parent(std::move(parent)), m_place(std::move(place))
{
}

KXObsPaneHost *StreamingPanes::obs()
{
    if (m_obs)
        return m_obs;
    QWidget *parent = m_parent();
    m_obs = KXObsPaneHost::factory() ? KXObsPaneHost::factory()(parent) : new KXObsPaneHost(parent);
    KXPropertyInspectorWidget *panel = m_panel;
    connect(m_obs, &KXObsPaneHost::sigSetSettings, panel, &KXPropertyInspectorWidget::sigSetSettings);
    connect(m_obs, &KXObsPaneHost::sigSetState, panel, &KXPropertyInspectorWidget::sigSetState);
    connect(m_obs, &KXObsPaneHost::sigShowAlert, panel, &KXPropertyInspectorWidget::sigShowAlert);
    m_place(m_obs, true);
    return m_obs;
}

KXYouTubePaneHost *StreamingPanes::youTube()
{
    if (m_youTube)
        return m_youTube;
    QWidget *parent = m_parent();
    m_youTube = KXYouTubePaneHost::factory() ? KXYouTubePaneHost::factory()(parent) : new KXYouTubePaneHost(parent);
    connect(m_youTube, &KXYouTubePaneHost::chatMessageChanged, this, &StreamingPanes::onChatMessageChanged);
    connect(m_youTube, &KXYouTubePaneHost::viewersCountsChanged, m_panel, &KXPropertyInspectorWidget::viewersCountsChanged);
    m_place(m_youTube, false);
    m_youTube->doOAuth();
    return m_youTube;
}

KXObsPaneHost *StreamingPanes::obsFor(const QString &actionUUID)
{
    if (m_obs)
        return m_obs;
    return isObsAction(actionUUID) ? obs() : nullptr;
}

void StreamingPanes::wire()
{
    using P = KXPropertyInspectorWidget;
    connect(m_panel, &P::sigKeyDownForPrivatePluginAction, this,
            [this](const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction) {
                if (KXObsPaneHost *pane = obsFor(actionUUID))
                    pane->keyDown(actionUUID, settings, isInMultiAction);
            });
    connect(m_panel, &P::sigKeyUpForPrivatePluginAction, this,
            [this](const QString &actionUUID, const QJsonObject &settings, bool isInMultiAction) {
                if (KXObsPaneHost *pane = obsFor(actionUUID))
                    pane->keyUp(actionUUID, settings, isInMultiAction);
            });
    connect(m_panel, &P::sigWillAppearForPrivatePluginAction, this,
            [this](const QString &actionUUID, const QString &context, const QJsonObject &settings) {
                if (KXObsPaneHost *pane = obsFor(actionUUID))
                    pane->willAppear(actionUUID, context, settings);
            });
    // A pane not made yet saw no key appear, so it has none to forget.
    connect(m_panel, &P::sigWillDisappearForPrivatePluginAction, this,
            [this](const QString &actionUUID, const QString &context) {
                if (m_obs)
                    m_obs->willDisappear(actionUUID, context);
            });
}

void StreamingPanes::fill(KXActionCanvasLabel *key, const QString &actionUUID)
{
    const QString id = actionUUID.mid(InspectorDispatch::kBuiltInPrefix.size());
    if (isObsAction(actionUUID)) {
        KXObsPaneHost *pane = obs();
        pane->updatePropertyInspectorDisplay(actionUUID, key->getContext(), key->getSettings(-2));
        pane->show();
        if (!pane->alreadySetServerInfo())
            pane->showConnectInformation();
        return;
    }
    // A pane made now asked for its sign-in as it was made.
    const bool made = m_youTube != nullptr;
    KXYouTubePaneHost *pane = youTube();
    if (made)
        pane->doOAuth();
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
    youTube()->sendChatMessage(message);
}

void StreamingPanes::showViewersCounts() { youTube()->showViewersCounts(); }
