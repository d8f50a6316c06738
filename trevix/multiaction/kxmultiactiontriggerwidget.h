#pragma once

#include "model/actiondata.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KXMultiActionTriggerQLabel;

// The editor of an Action Trigger: three slots in one centred row, left (turn left, entry 1),
// middle (press, entry 0) and right (turn right, entry 2). Selecting a slot tells the
// property inspector its entry; a click on the background selects the trigger itself.
class KXMultiActionTriggerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXMultiActionTriggerWidget(QWidget *parent = nullptr);
    ~KXMultiActionTriggerWidget() override;

    void setMultiActionPointer(QObject *key);
    QObject *multiActionPointer() const { return m_key; }
    KXMultiActionTriggerQLabel *slotAt(int location) const;

public slots:
    void actionTriggerQLabeled(KXMultiActionTriggerQLabel *slot);
    void updateTriggerLabelListData(const ActionData &action);

signals:
    void sigMultiActionCurrentItemChanged(int index, const QString &actionUUID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void leaveKey();

    QPointer<QObject> m_key;
    KXMultiActionTriggerQLabel *m_left = nullptr;
    KXMultiActionTriggerQLabel *m_middle = nullptr;
    KXMultiActionTriggerQLabel *m_right = nullptr;
    QList<KXMultiActionTriggerQLabel *> m_slots; // left, middle, right
};
