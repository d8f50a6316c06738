#pragma once

#include <QPointer>
#include <QWidget>

class KXActionCanvasLabel;
class QLabel;
class QPushButton;

// The multi-action editor that takes the canvas's place while a key's sub-actions are
// edited. Its item list comes with the editor's own component; this holds the editor kind,
// the key being edited and the way back to the canvas.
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
    void setMultiActionPointer(KXActionCanvasLabel *key);
    KXActionCanvasLabel *multiActionPointer() const;
    QPushButton *returnButton() const { return m_return; }

signals:
    // Back to the canvas.
    void sigShowActionCanvasWidget();

private:
    int m_kind = Multiaction;
    QPointer<QObject> m_key; // a KXActionCanvasLabel
    QLabel *m_title = nullptr;
    QPushButton *m_return = nullptr;
};
