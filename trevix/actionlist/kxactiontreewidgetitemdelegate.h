#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class KXActionTreeWidget;
class KXSearchWidget;

// Paints the action list's rows: group rows (arrow, icon, bold name, NEW badge, tutorial
// button), action rows (icon, name, NEW dot), the edit-mode check boxes and screen-theme
// pictures. A recorded click inside a check box is applied while that row is painted.
class KXActionTreeWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    KXActionTreeWidgetItemDelegate(const QColor &pluginRowColor, const QColor &actionRowColor,
                                   KXActionTreeWidget *parent, KXSearchWidget *searchWidget);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A 16 x 16 box centred at (x, y).
    static QRect boxAround(int x, int y) { return QRect(QPoint(x - 7, y - 7), QPoint(x + 8, y + 8)); }

private:
    // The picture of `path` at `size`, decoded and scaled once: every paint of a row used to
    // read and scale it again. A file's picture is read again once the file changed (a
    // plug-in update); `fallBack` puts the custom plug-in icon in for a missing one.
    QPixmap picture(const QString &path, const QSize &size, bool fallBack,
                    Qt::AspectRatioMode aspect = Qt::IgnoreAspectRatio,
                    Qt::TransformationMode transform = Qt::SmoothTransformation) const;
    // Ticked: shown; partly: a group some of whose actions are hidden; unticked: hidden.
    void drawCheckBox(QPainter *painter, const QRect &box, Qt::CheckState state) const;
    void paintThemeRow(QPainter *painter, const QRect &rect, const QModelIndex &index, int indent) const;
    // The group's check box after applying a recorded click: ticked when all its actions are
    // shown, partly when some are, unticked when none is.
    Qt::CheckState groupCheckState(const QModelIndex &index, const QRect &box) const;
    bool actionCheckState(const QModelIndex &index, const QRect &box) const;

    KXSearchWidget *m_searchWidget = nullptr;
    KXActionTreeWidget *m_list = nullptr;
    QColor m_pluginRowColor;
    QColor m_actionRowColor;
    mutable QHash<QString, QPixmap> m_pictures;
};
