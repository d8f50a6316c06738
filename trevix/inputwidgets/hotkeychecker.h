#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class InspectedKeySource;
class KXActionCanvasLabel;
class QCheckBox;

// Guards routines whose hotkey steps press keys without releasing them: the rule shouldShow,
// a row with a safe-hotkey box remembered per placed action ("HotKeyChecker/<ActionID>"),
// and the gate safe() with its warning for the key execution.
//
// The guard is off on purpose: the row stays hidden whatever it is asked and safe() lets
// every routine run. Everything else is live, so turning it on is one change: return
// "!shouldShow(key) || !getPersistedCheckState(id)" from safe() and let setVisible pass
// its argument.
class HotKeyChecker : public QWidget
{
    Q_OBJECT

public:
    HotKeyChecker(const InspectedKeySource *inspector, QWidget *parent = nullptr);
    ~HotKeyChecker() override;

    void setVisible(bool visible) override;

    // Whether the key's routine leaves a hotkey pressed: "Press" steps not cancelled by a
    // later "PutUp" step with the same hotkey.
    static bool shouldShow(const KXActionCanvasLabel *key);
    static bool getPersistedCheckState(const QString &actionId);
    static bool GetPersistedCheckState(const QString &actionId) { return getPersistedCheckState(actionId); }
    static void setPersistedCheckState(const QString &actionId, bool checked);
    static bool safe(const KXActionCanvasLabel *key);
    // Not modal; the box frees itself when closed.
    static void showRoutineIncompleteWarning(QWidget *parent);

    QCheckBox *checkBox() const;
    QString actionId() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct PImpl;
    std::unique_ptr<PImpl> d;
};
