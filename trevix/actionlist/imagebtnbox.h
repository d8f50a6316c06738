#pragma once

#include <QPointer>
#include <QPushButton>

class KXActionTreeWidget;

// The action panel's edit-mode toggle. While it is checked the action list shows every action
// the device and tab allow, with check boxes to hide or show them; unchecking it stores the
// user's choice.
class ImagebtnBox : public QPushButton
{
    Q_OBJECT
public:
    explicit ImagebtnBox(QWidget *parent = nullptr);

    void setActionTreeWidget(KXActionTreeWidget *list);
    bool isEditMode() const { return m_editMode; }

    // Left shift of the rows while editing (25, else 0); the row painter sets it.
    int indent = 0;

public slots:
    void onToggled(bool editMode);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_editMode = false;
    bool m_hovered = false;
    QPointer<KXActionTreeWidget> m_list;
};
