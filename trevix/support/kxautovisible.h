#pragma once

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QString>

#include <utility>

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

    // The control's own style sheet, set now when its rule shows it, otherwise kept until it
    // first shows: a control its rule keeps hidden is not polished with a sheet of its own
    // (the window's first show polishes hidden children too). Call it from the concrete
    // control's constructor, where shouldShow() is its own.
    void setLookWhenShown(const QString &styleSheet)
    {
        if (shouldShow()) {
            m_pendingLook.clear();
            this->setStyleSheet(styleSheet);
        } else {
            m_pendingLook = styleSheet;
        }
    }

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
        const bool show = shouldShow();
        if (show && !m_pendingLook.isEmpty())
            this->setStyleSheet(std::exchange(m_pendingLook, QString()));
        this->setVisible(show);
    }

private:
    VisibilityMode m_mode;
    bool m_evaluated = false;
    QString m_pendingLook;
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
};
