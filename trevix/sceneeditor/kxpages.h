#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QMessageBox;

// A page button that follows the pointer sideways while the left button is held, inside
// the row it lies in (its owner layout).
class DraggableButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DraggableButton(const QString &text, QWidget *parent = nullptr);
    void setOwnerLayout(QBoxLayout *layout) { ownerLayout = layout; }
    bool isDragActive() const { return dragActive; }
    void setDragActive(bool on) { dragActive = on; }
    // The horizontal range the button's left edge may take in its row: [left, right].
    QPair<int, int> dragBounds() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint dragOffset;
    bool dragActive = false;
    bool draggable = true;
    QBoxLayout *ownerLayout = nullptr;
};

// The page bar of a device view: one numbered button per page of the device's main scene,
// the current page highlighted, a "+" button, a context menu (copy, paste, delete) and
// reordering by dragging. It keeps "Pages" ({"Current", "Pages": [...]}) in the main scene's
// manifest and tells its view which page to show through sigPageChanged (a page's folder
// name). It also remembers which main scene and which scene (page or open folder) the device
// shows; the device view has no folder stack of its own.
class KXPages : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMostPages = 10;

    explicit KXPages(QWidget *parent = nullptr);

    void setCurrentDeviceUUID(const QString &modelKey) { currentDeviceUUID = modelKey; }
    void setCurrentDeviceSerialNumber(const QString &serialNumber) { currentDeviceSerialNumber = serialNumber; }
    QString getCurrentDeviceSerialNumber() const { return currentDeviceSerialNumber; }

    void setCurrentMainProfileName(const QString &name) { currentMainProfileName = name; }
    QString getCurrentMainProfileName() const { return currentMainProfileName; }
    void setCurrentMainProfilePath(const QString &path) { currentMainProfilePath = path; }
    QString getCurrentMainProfilePath() const { return currentMainProfilePath; }
    void setCurrentProfileName(const QString &name) { currentProfileName = name; }
    QString getCurrentProfileName() const { return currentProfileName; }
    void setCurrentProfilePath(const QString &path) { currentProfilePath = path; }
    QString getCurrentProfilePath() const { return currentProfilePath; }

    // Takes every button out of the row and destroys it.
    void clearPageLayout();
    // count page buttons (at least one) and the "+" button; the flag has no effect.
    void createButtonAndMenus(int count, bool flag);
    // Gives the buttons their pages from the Pages object (the manifest's when empty), makes
    // missing page scenes, saves a changed page list, highlights the current page and emits
    // it when asked.
    void initPageWidget(const QJsonObject &pageData, bool emitChange);
    QJsonObject getPages();
    // writeSoon: the page shown changed; the list reaches the disk after the new page is out.
    void updatePages(const QJsonObject &pages, bool writeSoon = false);
    void changedCurrentPageButtonStyle();
    static void setClickStyle(QPushButton *button);
    static void setReleaseStyle(QPushButton *button);

    int pageCount() const { return m_pageCount; }
    // The 1-based number of the current page (0 when "Current" names no page button).
    int currentPage() const { return currentPageNumber; }
    int currentPageNumber = 0;
    QString currentPageId() const { return currentPageID; }
    // Highlights page n (1-based) without switching to it; false for a page that does not exist.
    bool gotoPage(int page);
    // Clicks the page button before / after the current one; both wrap around.
    void previousPage();
    void nextPage();
    // Clicks page button n (1-based), hidden or not; nothing for a page that does not exist.
    void clickPage(int page);
    // Exchanges the pages at list positions a and b (from 0).
    void swapA_B(int a, int b);
    // The folder name of a page from the main scene's page list (page 1 is normally the main
    // scene itself); empty when the list does not name it.
    QString pageFolderName(int page) const;
    QString getPages_FileName();
    QString getPages_FilePath();
    bool hasIsKeyBoardField(QString manifestPath, bool *value = nullptr);

    QPushButton *addPageButton() const { return m_addPageButton; }
    DraggableButton *lastAddedPageButton() const { return m_lastAddedPageButton; }
    QList<DraggableButton *> pageButtons() const { return m_pageButtons; }
    QMenu *pageMenu() const { return m_pageMenu; }

    // The copy, paste and delete entries of a button's context menu, as the menu runs them.
    void copyPage(DraggableButton *target);
    void pastePage(DraggableButton *target);
    void deletePage(DraggableButton *target);
    void addPage();

    // Runs the bar's refusal boxes; returns the button pressed. Unset: QMessageBox::exec.
    static void setMessageRunner(std::function<int(QMessageBox &)> runner);

signals:
    void sigPageChanged(const QString &page);

public slots:
    void onPageClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DraggableButton *makePageButton(int number, bool keyboardCheck);
    void renumberButtons();
    void showRefusal(const QString &titleKey, const char *titleDefault, const QString &textKey, const char *textDefault);
    QString pagePathOf(const QString &pageId) const;
    // The keys holding an action on a page.
    int keysOnPage(const QString &pageId) const;
    void resolveMainScene(bool forUpdate);
    void exchangeDuringDrag(DraggableButton *dragged);
    void refreshAddButton();
    int currentButtonPosition() const;

    QString currentDeviceUUID;
    QString currentDeviceSerialNumber;
    QString currentProfileName;
    QString currentProfilePath;
    QString currentMainProfileName;
    QString currentMainProfilePath;
    QString currentPageID;
    QList<DraggableButton *> m_pageButtons;
    QHBoxLayout *pageRowLayout = nullptr;
    QPushButton *m_addPageButton = nullptr;
    DraggableButton *m_lastAddedPageButton = nullptr;
    int m_pageCount = 0;
    int currentPageIndex = 0;
    QHash<QString, int> pageNumbers;
    QStringList m_pageNames; // the Pages array of the last build, for pageFolderName
    QMenu *m_pageMenu = nullptr;
    QAction *copyPageAction = nullptr;
    QAction *pastePageAction = nullptr;
    QAction *deletePageAction = nullptr;
    QPointer<DraggableButton> menuTargetButton;
    QJsonObject copiedActions;
    QString copiedPagePath;
    bool pagesReordered = false;
    bool keyboardScene = false;
};
