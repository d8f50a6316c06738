#pragma once

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QFileSystemWatcher;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

// The video background library: the backgrounds that come with the program (installed data
// folder, "videoBackground") and the user's (data location, "videoBackground") as thumbnails
// of their first frames, built-in ones first, each group oldest first. A thumbnail is picked
// with a click; Apply emits its file and closes the window, Delete removes a user's file
// (built-in files never). Without any thumbnail it says what belongs there instead. A file put
// into the user's folder while the window is open is listed at once (the folder is watched,
// and a file that cannot be read yet, still being copied, until it can). The window is modal,
// closes with Escape and deletes itself when closed.
class KXBackgroundLibrary : public QWidget
{
    Q_OBJECT

public:
    explicit KXBackgroundLibrary(QWidget *parent = nullptr, int mode = 0);

    void setMode(int mode);
    void initLocalIconsWidget();
    void initCustomIconsWidget();
    void loadBackgroundVideo(const QString &fileName, const QString &folder);
    void setLabelStyle(QLabel *label, bool selected);
    void rearrangeLabels();

    void apply();
    void deleteSelected();

    QList<QLabel *> thumbnails() const { return m_labels; }
    QLabel *selectedThumbnail() const { return m_selected; }
    bool isDeletable() const { return m_deletable; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *deleteButton() const { return m_delete; }
    QWidget *listArea() const { return m_list; }
    QLabel *emptyNote() const { return m_emptyNote; }

signals:
    void sigSelectVideoPath(const QString &videoPath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void select(QLabel *label);
    void showWhetherEmpty();
    // Lists both folders again, keeping the selection when its file is still there.
    void reloadThumbnails();
    void watchCustomFolder();

    QList<QLabel *> m_labels;
    QLabel *m_selected = nullptr;
    bool m_deletable = true;
    int m_mode = 0;
    QSize m_thumbnailSize{130, 100};
    QStringList m_filters{QStringLiteral("*.mp4")};
    QPushButton *m_apply = nullptr;
    QPushButton *m_delete = nullptr;
    QWidget *m_list = nullptr;
    QGridLayout *m_grid = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_emptyNote = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_reload = nullptr;
    QStringList m_unreadable; // files of the folders that gave no first frame yet
};
