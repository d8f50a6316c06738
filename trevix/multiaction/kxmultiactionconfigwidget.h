#pragma once

#include "model/actiondata.h"
#include "pluginmanager/plugindata.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class KXMultiActionListWidget;
class KXMultiActionTriggerWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The multi-action editor that takes the canvas's place while a key's sub-actions are
// edited: a header whose title (the kind) is also the button that closes the editor, below it
// the sub-action list or, for an Action Trigger, the three trigger slots, and two round
// buttons right of the list that move the selected sub-action up or down.
class KXMultiActionConfigWidget : public QWidget
{
    Q_OBJECT

public:
    // What is being edited (setTextIndex).
    enum EditorKind {
        Multiaction = 0,
        KnobOperationGroup = 1,
        MultiactionActionLunBo = 2,
        MultiactionActionToggle = 3,
        MultiactionActionWheel = 4,
        MultiactionActionTrigger = 5,
    };

    explicit KXMultiActionConfigWidget(QWidget *parent = nullptr);

    // Call before setMultiActionPointer: it chooses the list or the trigger slots.
    void setTextIndex(int kind);
    int textIndex() const { return m_kind; }
    bool isTriggerMode() const { return m_triggerMode; }
    QObject *multiActionPointer() const { return m_key; }
    // The editor's widgets are made the first time it is shown or asked for one of them, so
    // the main window's start does not make and style an editor it keeps hidden.
    bool isBuilt() const { return m_built; }
    // The title button, which closes the editor.
    QPushButton *doneButton() const;
    QPushButton *moveUpButton() const;
    QPushButton *moveDownButton() const;
    KXMultiActionListWidget *listWidget() const;
    // The trigger slots, made on first use.
    KXMultiActionTriggerWidget *triggerWidget();

    void setVisible(bool visible) override;

public slots:
    // The key whose sub-actions are edited (null clears it).
    void setMultiActionPointer(QObject *key);
    void setMultiActionTitle(const QString &title, int index);

signals:
    void sigMultiActionCurrentItemChanged(int index, const QString &actionUUID);
    void sigMultiActionConfigCompleted();
    void sigShowMultiActionDelaysConfigWidget();
    void sigHideMultiActionDelaysConfigWidget();
    void sigAddMultiActionItem(PluginData &plugin, ActionData &action, QPoint position);
    void sigDeleteMultiActionItemData();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    void onCurrentItemChanged(int index, const QString &actionUUID);

    QWidget *m_header = nullptr;
    QPushButton *m_titleButton = nullptr;
    QLabel *m_headerLabel = nullptr;
    KXMultiActionListWidget *m_list = nullptr;
    QPointer<QObject> m_key;
    bool m_triggerMode = false;
    KXMultiActionTriggerWidget *m_trigger = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
    int m_kind = Multiaction;
    bool m_built = false;
};
