#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class KXActionCanvasLabel;
class KXActionPropertyInspectorLabel;
class KXDeviceProfileManageWidget;
class KXLightKnoLabel;
class QLabel;
class QLineEdit;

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
    // The icon preview of the selected key.
    KXActionPropertyInspectorLabel *getActionPropertyInspectorLabel() const { return m_iconLabel; }
    bool isMultiActionDelaysConfigShown() const { return m_delaysShown; }
    int multiActionCurrentItem() const { return m_multiActionItem; }
    QString multiActionCurrentAction() const { return m_multiActionAction; }

public slots:
    void showSelectActionTipsWidget();
    void updateDeviceStyle(const QString &modelKey);
    void onHideMultiActionConfigWidget() { m_multiActionEditorOpen = false; }
    void onShowMultiActionDelaysConfigWidget() { m_delaysShown = true; }
    void onHideMultiActionDelaysConfigWidget() { m_delaysShown = false; }
    // Another sub-action of the edited multi-action is selected: its pane is shown.
    void onMultiActionCurrentItemChanged(int index, const QString &actionUUID);

    // ---- What keys, strips and the multi-action editor reach (the panes come later; the
    // seam records what it was asked to show).
public:
    KXActionCanvasLabel *shownActionCanvasLabel() const;
    QString shownPane() const { return m_shownPane; }
    bool isMultiActionEditorOpen() const { return m_multiActionEditorOpen; }
    // The carousel's switch interval ("StepTime"), shown only while a carousel is edited.
    QLabel *intervalLabel() const { return m_intervalLabel; }
    QLineEdit *intervalLineEdit() const { return m_intervalLineEdit; }

public slots:
    void showAddActionTipsWidget();
    void showActionPropertyInspectorWidget(KXActionCanvasLabel *key);
    void updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *key);
    void sendYouTubeChatMessage(const QString &message);
    void getYouTubeViewersCounts();
    void showLightSettingWidget(KXLightKnoLabel *swatch);
    void showTouchbarSettingWidget(KXActionCanvasLabel *key);
    void onShowMultiActionConfigWidget();

signals:
    void sigKeyDownForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigKeyUpForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigWillAppearForPrivatePluginAction(const QString &uuid, const QString &context, const QJsonObject &settings);
    void sigWillDisappearForPrivatePluginAction(const QString &uuid, const QString &context);
    void viewersCountsChanged(const QString &text);

private:
    void createCarouselFields();
    QPointer<QObject> m_shownKey; // a KXActionCanvasLabel
    QString m_shownPane;
    bool m_multiActionEditorOpen = false;
    QLabel *m_intervalLabel = nullptr;
    QLineEdit *m_intervalLineEdit = nullptr;

signals:
    void sigDeleteMultiActionItemData();
    void sigMultiActionItemTitleChanged(const QString &title, int index);
    // A built-in action's pane changed the key's settings or state (by the key's context).
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    void sigSetState(const QString &context, int state);
    void sigPrintLog(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KXDeviceProfileManageWidget *m_sceneBar = nullptr;
    QLabel *m_tips = nullptr;
    KXActionPropertyInspectorLabel *m_iconLabel = nullptr;
    bool m_delaysShown = false;
    int m_multiActionItem = -1;
    QString m_multiActionAction;
    QString m_style;
    int m_tipsShown = 0;
};
