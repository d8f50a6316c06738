#pragma once

#include <QObject>

class KXActionCanvasLabel;
class KXObsPaneHost;
class KXPropertyInspectorWidget;
class KXYouTubePaneHost;
class QString;
class QWidget;

// The OBS and YouTube panes the inspector hosts, and the relays between them and the keys:
// the panel's key events of private plug-in actions go to the OBS pane, its settings, states
// and alerts come back as the panel's signals, and the YouTube chat message is stored
// through the panel's write path. The panel places both hosts in its pane column.
class StreamingPanes : public QObject
{
public:
    StreamingPanes(KXPropertyInspectorWidget *panel, QWidget *content);
    void wire();
    // Shows the pane of a streaming action type id for the key.
    void fill(KXActionCanvasLabel *key, const QString &actionUUID);
    void sendChatMessage(const QString &message);
    void showViewersCounts();

    KXObsPaneHost *obs() const { return m_obs; }
    KXYouTubePaneHost *youTube() const { return m_youTube; }

private:
    void onChatMessageChanged(const QString &message);

    KXPropertyInspectorWidget *m_panel;
    KXObsPaneHost *m_obs = nullptr;
    KXYouTubePaneHost *m_youTube = nullptr;
};
