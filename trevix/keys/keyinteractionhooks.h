#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QDrag;
class QMenu;
class QWidget;

// What the keys' modal steps do instead of their dialogs, context menu loop and drag loop. An
// empty hook runs the real step; tests set hooks to answer without a modal loop. One set is
// shared by every key (KXActionCanvasLabel::interactionHooks()).
class KeyInteractionHooks
{
public:
    struct ReplaceAnswer
    {
        bool replace = false;
        bool askNoMore = false;
    };
    // The replace question of a drop onto a key that holds an action.
    void setReplaceQuestionAnswerer(std::function<ReplaceAnswer()> answerer) { m_replaceAnswerer = std::move(answerer); }
    // The delete question ("replace" then means Delete).
    void setDeleteQuestionAnswerer(std::function<ReplaceAnswer()> answerer) { m_deleteAnswerer = std::move(answerer); }
    // Runs the context menu in place of QMenu::exec (tests look at it and trigger entries).
    void setMenuRunner(std::function<void(QMenu *menu)> runner) { m_menuRunner = std::move(runner); }
    // Runs the key's drag in place of QDrag::exec.
    void setKeyDragRunner(std::function<Qt::DropAction(QDrag *drag)> runner) { m_dragRunner = std::move(runner); }
    // Tells the user that a change of a key was refused (its scene cannot store it), in place
    // of the warning box.
    void setRefusalNotice(std::function<void(const QString &text)> notice) { m_refusalNotice = std::move(notice); }
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &folder,
                                              const QString &filter)>;
    // Answers the key's open-file dialog (the chosen path, empty for a cancel).
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    const std::function<ReplaceAnswer()> &replaceQuestionAnswerer() const { return m_replaceAnswerer; }
    const std::function<ReplaceAnswer()> &deleteQuestionAnswerer() const { return m_deleteAnswerer; }
    const std::function<void(QMenu *menu)> &menuRunner() const { return m_menuRunner; }
    const std::function<Qt::DropAction(QDrag *drag)> &keyDragRunner() const { return m_dragRunner; }
    const std::function<void(const QString &text)> &refusalNotice() const { return m_refusalNotice; }
    const FileChooser &fileChooser() const { return m_fileChooser; }

private:
    std::function<ReplaceAnswer()> m_replaceAnswerer;
    std::function<ReplaceAnswer()> m_deleteAnswerer;
    std::function<void(QMenu *menu)> m_menuRunner;
    std::function<Qt::DropAction(QDrag *drag)> m_dragRunner;
    std::function<void(const QString &text)> m_refusalNotice;
    FileChooser m_fileChooser;
};
