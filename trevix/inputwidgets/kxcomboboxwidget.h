#pragma once

#include <QComboBox>
#include <QMap>
#include <QString>

class QListWidget;

// The modifiers held during a simulated mouse action: a combo whose list is a column of
// check boxes (Shift, Control, Option, Command). The closed combo shows the ticked names
// joined with " + "; every change of a box reports the whole name-to-ticked map.
class KXComboBoxWidget : public QComboBox
{
    Q_OBJECT

public:
    explicit KXComboBoxWidget(QWidget *parent = nullptr);
    ~KXComboBoxWidget() override;

    void addComboboxItem(const QString &name);
    // Replaces the map and sets each row's box from it (unticked when its name is missing);
    // each box that changes reports once.
    void updatemap(const QMap<QString, bool> &map);
    // What the closed combo shows: the ticked names, or the prompt when none is ticked.
    QString summaryText() const;
    QListWidget *listWidget() const { return m_list; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;

signals:
    void sigUpdateModifierSetting(QMap<QString, bool> map);

public slots:
    void onActivated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onBoxStateChanged(const QString &name, int state);

    QListWidget *m_list = nullptr;
    QMap<QString, bool> m_map;
    QString m_summary;
};
