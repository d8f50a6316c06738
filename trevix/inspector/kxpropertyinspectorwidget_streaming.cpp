// The OBS and YouTube panes in the pane column (StreamingPanes wires them), and the main
// window's requests to the YouTube pane.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/streamingpanehosts.h"
#include "inspector/streamingpanes.h"

#include <QVBoxLayout>

void KXPropertyInspectorWidget::createStreamingPanes()
{
    // The relays are wired with the panel; the panes themselves are made on first need, each
    // in the body, before the network pane's place.
    const auto parent = [this] {
        ensureBody();
        return d->m_content;
    };
    d->m_streamingPanes = new StreamingPanes(this, parent, [this](QWidget *pane, bool obs) {
        pane->hide();
        d->m_panes.insert(obs ? InspectorDispatch::Pane::Obs : InspectorDispatch::Pane::YouTube, pane);
        d->m_columnWidgets << pane;
        d->m_paneColumn->insertWidget(d->m_paneColumn->indexOf(d->m_panes.value(InspectorDispatch::Pane::Network)), pane);
    });
    d->m_streamingPanes->wire();
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message)
{
    ensureBody();
    d->m_streamingPanes->sendChatMessage(message);
}

void KXPropertyInspectorWidget::getYouTubeViewersCounts() { ensureBody(); d->m_streamingPanes->showViewersCounts(); }
