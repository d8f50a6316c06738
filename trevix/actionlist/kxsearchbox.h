#pragma once

#include <QLineEdit>

class QAction;
class QPushButton;

// The action panel's search field: a search glyph at the left, a clear button at the right
// that appears while there is text, and the text reported as it changes (an empty field
// cancels the search).
class KXSearchBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit KXSearchBox(QWidget *parent = nullptr);

    QPushButton *clearButton() const { return m_clearButton; }

public slots:
    void onSearchContentChanged(const QString &text);

signals:
    void sigCancelSearch();
    void sigSearchContentChanged(QString text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *m_glyph = nullptr;
    QPushButton *m_clearButton = nullptr;
};
