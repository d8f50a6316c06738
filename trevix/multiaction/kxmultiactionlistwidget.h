#pragma once

#include "model/actiondata.h"
#include "pluginmanager/plugindata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QCursor>
#include <QListWidget>
#include <QPoint>
#include <QPointer>

#include <functional>

class DelayLineEdit;
class KXActionCanvasLabel;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;

// The sub-actions of a multi-action key (routine, random, carousel, toggle, wheel, knob group)
// as rows. The list keeps no copy: every edit reads the key's "Actions" array, changes it and
// hands it back to the key, which stores its scene at once. Row i always shows element i.
//
// Rows come from the action list (a "kxAction" drag), from the desktop (a file dragged in
// becomes an open action), from another key dropped on a routine (addWholeMultiActionItem),
// and from the list's own clipboard payload ("kxCopyActions"). Routine rows carry the wait
// after their step (Settings "delay", ms) in a field at their right end.
class KXMultiActionListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;

    explicit KXMultiActionListWidget(QWidget *parent = nullptr);
    ~KXMultiActionListWidget() override;

    // ---- The key and its array
    void setMultiActionPointer(QObject *key);
    QObject *multiActionPointer() const { return m_key; }
    void addMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint pos);
    void addWholeMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint pos);
    void insertMultiActionItemData(int row, const QJsonObject &record);
    void addMultiActionItemData(const QJsonObject &record);
    void removeMultiActionItemData(int row);
    void swapMultiActionItemData(int from, int to);
    void moveCurrentItem(int step);
    QString getItemActionUUID(int row) const;
    void WriteDelayJson(int row, int ms);
    void UpDateDelay();
    void setMultiActionTitle(const QString &title, int row);

    // ---- Files from the desktop
    // The text of a desktop drag ("file:///..."): whether it names a file, a folder or a
    // link; isCmd is set for a link that resolves to nothing.
    static bool constructDragExternalFileInformation(QString &text, bool &valid, bool &isCmd, FileInformation &info);
    static void constructDropExternalActionData(PluginData &plugin, ActionData &action, bool isCmd, FileInformation &info);

    // ---- Rows and their widgets
    QListWidgetItem *addCustomItemWidget(const QJsonObject &record, const QString &icon, const QString &title,
                                         const QString &subtitle);
    QListWidgetItem *insertCustomItemWidget(int row, const QJsonObject &record, const QString &icon,
                                            const QString &title, const QString &subtitle);
    void addInlineEditor(QListWidgetItem *item);
    void updateEmptyTip();
    bool havePasteData() const;
    void handleItemDragAndDrop(QDropEvent *event);
    // Where a row dragged from `from` lands when dropped on row `onto` (-1: below the last
    // row) at `offset` pixels below that row's top; -1 when it does not move.
    static int dropPlacement(int from, int onto, int offset, int rows);

    QLabel *emptyTip() const { return m_emptyTip; }
    const QList<DelayLineEdit *> &delayFields() const { return m_delayFields; }
    const QList<QPushButton *> &delayUpButtons() const { return m_upButtons; }
    const QList<QPushButton *> &delayDownButtons() const { return m_downButtons; }
    // Runs the context menu; by default QMenu::exec. Tests look at the menu instead.
    void setMenuRunner(std::function<void(QMenu *, const QPoint &)> runner) { m_menuRunner = std::move(runner); }

public slots:
    void useAddMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint pos);
    void deleteMultiActionItemData();
    void onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void onItemPressed(QListWidgetItem *pressedItem);
    void showMenu(const QPoint &pos = QCursor::pos());
    void showItemRightClickMenu(const QPoint &pos = QCursor::pos());
    void onTriggeredCopyItemAction();
    void onTriggeredPasteItemAction();
    void onTriggeredDeleteItemAction();

signals:
    void sigMultiActionCurrentItemChanged(int itemRow, const QString &actionUUID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KXActionCanvasLabel *key() const;
    QString parentUuid() const;
    bool parentIs(const char *uuid) const;
    bool parentKeepsIndex() const;
    // A new row's picture (in its plug-in's folder) and title ("category：name").
    QPair<QString, QString> rowLook(const PluginData &plugin, const ActionData &action);
    // A carousel or wheel keeps a valid "Index" and shows it again after an add.
    void keepIndexAfterAdd(KXActionCanvasLabel *k);
    void removeSubAction(int row);
    void clearRowWidgets();
    void removeRowWidgets(int row);
    void placeRowWidgets();
    // Sends willAppear and titleParametersDidChange for the sub-action at row, as the key's
    // selected one; keepSelection restores the key's selection afterwards.
    void announceAppearance(int row, bool keepSelection);
    void makeCurrent(int row);
    bool pasteAccepts(const QJsonObject &record) const;
    void runMenu(const QPoint &pos);
    void fillMenu(bool onRow);
    void dragEnterFromOutside(QDragEnterEvent *event);
    bool dropFromOutside(QDropEvent *event);

    QPointer<QObject> m_key;
    QMenu *m_menu = nullptr;
    QPoint m_pressPosition;
    QList<DelayLineEdit *> m_delayFields;
    QList<QPushButton *> m_upButtons;
    QList<QPushButton *> m_downButtons;
    QLabel *m_emptyTip = nullptr;
    std::function<void(QMenu *, const QPoint &)> m_menuRunner;

    // The desktop drag seen on entering, kept until the drop.
    struct FileDrag
    {
        bool accepted = false;
        bool valid = false;
        bool isCmd = false;
        FileInformation info;
    } m_fileDrag;
    bool m_outsideDragAccepted = false;
    // While the rows are rebuilt from the key: their widgets come with the delays after.
    bool m_loading = false;
};
