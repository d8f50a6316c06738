// The OBS and YouTube panes in the pane column (StreamingPanes wires them), and the main
// window's requests to the YouTube pane.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/streamingpanehosts.h"
#include "inspector/streamingpanes.h"

#include <QVBoxLayout>

void KXPropertyInspectorWidget::createStreamingPanes()
{
    // The panes themselves are made on first need; each takes its place before the network
    // pane's, where the column held them when the panel made them at once.
    d->m_streamingPanes = new StreamingPanes(this, d->m_content, [this](QWidget *pane, bool obs) {
        pane->hide();
        d->m_panes.insert(obs ? InspectorDispatch::Pane::Obs : InspectorDispatch::Pane::YouTube, pane);
        d->m_columnWidgets << pane;
        d->m_paneColumn->insertWidget(d->m_paneColumn->indexOf(d->m_panes.value(InspectorDispatch::Pane::Network)), pane);
    });
    d->m_streamingPanes->wire();
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message)
{
    d->m_streamingPanes->sendChatMessage(message);
}

void KXPropertyInspectorWidget::getYouTubeViewersCounts() { d->m_streamingPanes->showViewersCounts(); }
