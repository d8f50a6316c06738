#include "mainwindow/multiactioneditorpane.h"

#include "mainwindow/trevix.h"
#include "multiaction/kxmultiactionconfigwidget.h"

MultiActionEditorPane::MultiActionEditorPane(Trevix *window) : QObject(window), m_window(window)
{
    m_widget = new KXMultiActionConfigWidget(window);
    m_widget->hide();
}

void MultiActionEditorPane::wire()
{
    connect(m_widget, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted, m_window,
            &Trevix::showActionCanvasWidget);
}
