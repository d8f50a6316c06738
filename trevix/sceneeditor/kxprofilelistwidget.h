#pragma once

#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>

class QMenu;

// The scenes of one device in the scene editor: icon, name and up to three bound
// applications per entry, rename in place, reordering by dragging, and a context menu whose
// commands go to the editor as signals. Built-in keyboard scenes are fixed entries.
class KXProfileListWidget : public QListWidget
{
    Q_OBJECT

public:
    // Item data roles of an entry (Qt's user role is 256).
    enum Role { IconRole = 257, NameRole = 258, FirstAppRole = 259, NameTagRole = 262 };
    static constexpr int kItemHeight = 40;

    explicit KXProfileListWidget(QWidget *parent = nullptr);
    ~KXProfileListWidget() override;
    static KXProfileListWidget *GetInstance();
    // The name tags of the built-in scenes that are never moved, renamed or removed.
    static const QStringList &fixedSceneNameTags();
    // Whether the device selected in the UI is one of the two keyboard families.
    static bool isKeyboardDevice();
    static QStringList shownIdentifiers(const QStringList &identifiers);

    QListWidgetItem *addCustomItem(const QString &iconPath, const QString &name, const QStringList &identifiers,
                                   const QString &nameTag);
    QListWidgetItem *insertCustomItem(int row, const QString &iconPath, const QString &name, const QString &identifier);
    void setAppIdentifier(QListWidgetItem *item, const QStringList &identifiers);
    void editorTextChanged(QListWidgetItem *item, const QString &text);
    void traverseItems(QStringList &names) const;
    int getInsertRow(const QPoint &viewportPoint) const;
    bool isForbiddenDropByItem(int row) const;
    void handleItemDragAndDrop(QDropEvent *event);
    void showItemMenu(const QPoint &globalPoint);
    QMenu *itemMenu() const { return m_itemMenu; }
    // The drop of a drag that started at row `from` onto viewport point `to`: the row the
    // entry goes to, or -1 when nothing moves (the table of drop positions).
    int dropRowFor(int from, const QPoint &to) const;

signals:
    void sigProfileItemPositionChanged(int oldIndex, int newIndex);
    void sigProfileNameChanged(QListWidgetItem *item, const QString &newProfileName);
    void sigCopyProfile();
    void sigPasteProfile();
    void sigRemoveProfile();
    void sigExportProfile();
    void sigShareProfile();

public slots:
    void onTriggeredRenameProfile();
    void onTriggeredCopyProfile() { emit sigCopyProfile(); }
    void onTriggeredPasteProfile() { emit sigPasteProfile(); }
    void onTriggeredDeleteProfile() { emit sigRemoveProfile(); }
    void onTriggeredExportProfile() { emit sigExportProfile(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    QMenu *m_itemMenu = nullptr;
    QPoint pressPos;
    QPoint menuPos;
    int dragRow = 0;
};

// Paints an entry (selection, icon, name, application icons) and gives the inline editor.
class KXProfileListWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KXProfileListWidgetItemDelegate(KXProfileListWidget *list);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    KXProfileListWidget *m_list;
};
