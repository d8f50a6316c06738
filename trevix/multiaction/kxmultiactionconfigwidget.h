#pragma once

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

struct ActionData;
struct PluginData;
class QLabel;
class QPushButton;

// The multi-action editor that takes the canvas's place while a key's sub-actions are
// edited. Its sub-action list and trigger editors come with the multi-action component; this
// holds the key being edited, the sub-action titles, the done button and the signals the
// main window wires.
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

    void setTextIndex(int kind);
    int textIndex() const { return m_kind; }
    QObject *multiActionPointer() const { return m_key; }
    QString multiActionTitle(int index) const { return m_titles.value(index); }
    QPushButton *doneButton() const { return m_done; }

public slots:
    // The key whose sub-actions are edited (null clears it).
    void setMultiActionPointer(QObject *key);
    void setMultiActionTitle(const QString &title, int index);

signals:
    void sigAddMultiActionItem(PluginData &plugin, ActionData &action, QPoint position);
    void sigDeleteMultiActionItemData();
    void sigShowMultiActionDelaysConfigWidget();
    void sigHideMultiActionDelaysConfigWidget();
    void sigMultiActionCurrentItemChanged(int index, const QString &actionUUID);
    void sigMultiActionConfigCompleted();

private:
    QPointer<QObject> m_key;
    QStringList m_titles;
    QPushButton *m_done = nullptr;
    int m_kind = Multiaction;
    QLabel *m_kindTitle = nullptr;
};
