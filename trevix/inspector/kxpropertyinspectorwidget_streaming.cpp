// The OBS and YouTube panes in the pane column (StreamingPanes wires them), and the main
// window's requests to the YouTube pane.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/streamingpanehosts.h"
#include "inspector/streamingpanes.h"

#include <QVBoxLayout>

void KXPropertyInspectorWidget::createStreamingPanes()
{
    d->m_streamingPanes = new StreamingPanes(this, d->m_content);
    d->m_streamingPanes->wire();
    for (auto [pane, widget] :
         {std::pair{InspectorDispatch::Pane::Obs, static_cast<QWidget *>(d->m_streamingPanes->obs())},
          std::pair{InspectorDispatch::Pane::YouTube, static_cast<QWidget *>(d->m_streamingPanes->youTube())}}) {
        widget->hide();
        d->m_panes.insert(pane, widget);
        d->m_columnWidgets << widget;
        d->m_paneColumn->addWidget(widget);
    }
}

void KXPropertyInspectorWidget::sendYouTubeChatMessage(const QString &message)
{
    d->m_streamingPanes->sendChatMessage(message);
}

void KXPropertyInspectorWidget::getYouTubeViewersCounts() { d->m_streamingPanes->showViewersCounts(); }
