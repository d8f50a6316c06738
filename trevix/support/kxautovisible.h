#pragma once

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

// Controls that exist in every edition but show only where their rule says so. A concrete
// control states the rule in shouldShow(); the base asks it at the first own Show event or
// refreshVisibility() (Once: that answer is final) or at every such trigger and every Show
// event of the parent it had when made (Dynamic).
enum class VisibilityMode : qint32 { Once = 0, Dynamic = 1 };

// The decision shared by the button and the label base.
template <typename Base>
class KXAutoVisible : public Base
{
public:
    KXAutoVisible(VisibilityMode mode, QWidget *parent) : Base(parent), m_mode(mode)
    {
        if (m_mode == VisibilityMode::Dynamic && parent)
            parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == this->parentWidget() && event->type() == QEvent::Show)
            evaluate();
        return Base::eventFilter(watched, event);
    }

    virtual bool shouldShow() const = 0;
    VisibilityMode mode() const { return m_mode; }
    bool isEvaluated() const { return m_evaluated; }

protected:
    void showEvent(QShowEvent *event) override
    {
        evaluate();
        Base::showEvent(event);
    }
    void applyVisibility() { evaluate(); }

    void evaluate()
    {
        if (m_mode == VisibilityMode::Once && m_evaluated)
            return;
        m_evaluated = true;
        this->setVisible(shouldShow());
    }

private:
    VisibilityMode m_mode;
    bool m_evaluated = false;
};

class KXAutoVisibleButton : public KXAutoVisible<QPushButton>
{
    Q_OBJECT

public:
    using VisibilityMode = ::VisibilityMode;
    KXAutoVisibleButton(VisibilityMode mode, QWidget *parent = nullptr) : KXAutoVisible<QPushButton>(mode, parent) {}

public slots:
    void refreshVisibility() { evaluate(); }
};

class KXAutoVisibleLabel : public KXAutoVisible<QLabel>
{
    Q_OBJECT

public:
    using VisibilityMode = ::VisibilityMode;
    KXAutoVisibleLabel(VisibilityMode mode, QWidget *parent = nullptr) : KXAutoVisible<QLabel>(mode, parent) {}

public slots:
    void refreshVisibility() { evaluate(); }
};
