#pragma once

#include <QObject>

#include <functional>

class KXActionCanvasLabel;
class KXObsPaneHost;
class KXPropertyInspectorWidget;
class KXYouTubePaneHost;
class QString;
class QWidget;

// The OBS and YouTube panes the inspector hosts, and the relays between them and the keys:
// the panel's key events of private plug-in actions go to the OBS pane, its settings, states
// and alerts come back as the panel's signals, and the YouTube chat message is stored
// through the panel's write path. Each pane is made when first needed (an OBS action's key
// event, a pane shown, a YouTube request or its accessor); the panel places it in its pane
// column (parent, place).
class StreamingPanes : public QObject
{
public:
    using Parent = std::function<QWidget *()>;
    using Place = std::function<void(QWidget *pane, bool obs)>;
    StreamingPanes(KXPropertyInspectorWidget *panel, Parent parent, Place place);
    void wire();
    // Shows the pane of a streaming action type id for the key.
    void fill(KXActionCanvasLabel *key, const QString &actionUUID);
    void sendChatMessage(const QString &message);
    void showViewersCounts();

    // The panes, made on first call.
    KXObsPaneHost *obs();
    KXYouTubePaneHost *youTube();

private:
    // The OBS pane for a key event of that action: null while it is not made and the action
    // is not one of OBS's (nothing of another action needs the pane).
    KXObsPaneHost *obsFor(const QString &actionUUID);
    void onChatMessageChanged(const QString &message);

    KXPropertyInspectorWidget *m_panel;
    Parent m_parent;
    Place m_place;
    KXObsPaneHost *m_obs = nullptr;
    KXYouTubePaneHost *m_youTube = nullptr;
};
