#pragma once

#include <QObject>

class QCheckBox;
class QWidget;

// The settings window's Screenshot page: the options the icon preview's menu edits and the
// screenshot tool is started with (proportional scaling, rounded corners, circular). Rounded
// and circular exclude each other; the page wires that itself.
class ScreenshotOptionsPage : public QObject
{
public:
    explicit ScreenshotOptionsPage(QWidget *window);
    void wire();

    QWidget *page() const { return m_page; }
    QCheckBox *proportionalScaling() const { return m_proportionalScaling; }
    QCheckBox *roundedCorners() const { return m_roundedCorners; }
    QCheckBox *circular() const { return m_circular; }

private:
    QWidget *m_page;
    QCheckBox *m_proportionalScaling = nullptr;
    QCheckBox *m_roundedCorners = nullptr;
    QCheckBox *m_circular = nullptr;
};
