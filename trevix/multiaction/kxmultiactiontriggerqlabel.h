#pragma once

#include "model/actiondata.h"
#include "pluginmanager/plugindata.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class KXActionCanvasLabel;

// One slot of the action-trigger editor: a whole key (80 x 80) that takes drops, pastes and
// deletes like a canvas key, and a caption picture below it. The slot ties its key to one
// entry of the edited key's "Actions" (0 press, 1 turn left, 2 turn right).
class KXMultiActionTriggerQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KXMultiActionTriggerQLabel(QWidget *parent = nullptr);
    ~KXMultiActionTriggerQLabel() override;

    void setLocation(int location);
    int getLocation() const { return m_location; }
    void setActionData(const ActionData &action);
    ActionData getActionData() const;
    bool haveAction() const;
    void updateImage();
    // Stores the action into the slot's entry of the edited key, under a new id.
    void addMultiActionItem(const PluginData &plugin, const ActionData &action);

    void setEditedKey(QObject *key) { m_editedKey = key; }
    KXActionCanvasLabel *innerKey() const { return m_innerKey; }
    QLabel *captionLabel() const { return m_caption; }
    // Installs the slot's stored entry on its key again.
    void reloadFromEditedKey();

public slots:
    void onTriggeredDeleteItemAction();

signals:
    void sigClecked(KXMultiActionTriggerQLabel *slot);
    void sigMultiActionCurrentItemChanged(int index, const QString &actionUUID);
    void sigUpdateTriggerLabelListData(const ActionData &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    KXActionCanvasLabel *edited() const;
    QObject *editorsKey() const;
    void onInnerKeyTrigger(const ActionData &action);
    void onInnerKeyImage();

    KXActionCanvasLabel *m_innerKey = nullptr;
    QLabel *m_caption = nullptr;
    QPointer<QObject> m_editedKey;
    int m_location = -1;
};
