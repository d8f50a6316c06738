#pragma once

#include <QWidget>

class KXDeviceProfileManageWidget;
class QLabel;

// The property inspector below the canvas. Its panes (the selected key's settings, the
// plug-in's page, multi-action items) come with the inspector's own component; this holds
// the select-action tips pane it shows when no key is selected, and the slots the main
// window calls.
class KXPropertyInspectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXPropertyInspectorWidget(QWidget *parent = nullptr);

    void setKXDeviceProfileManageWidget(KXDeviceProfileManageWidget *bar) { m_sceneBar = bar; }
    KXDeviceProfileManageWidget *sceneBar() const { return m_sceneBar; }
    QString deviceStyle() const { return m_style; }
    int tipsShown() const { return m_tipsShown; }

public slots:
    void showSelectActionTipsWidget();
    void updateDeviceStyle(const QString &modelKey);
    void onHideMultiActionConfigWidget() {}

signals:
    void sigDeleteMultiActionItemData();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KXDeviceProfileManageWidget *m_sceneBar = nullptr;
    QLabel *m_tips = nullptr;
    QString m_style;
    int m_tipsShown = 0;
};
