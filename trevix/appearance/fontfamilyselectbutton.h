#pragma once

#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// The title fonts that come with the program and the drop-down button that picks one.
// initExternalFont registers the fonts once at start (the main program then makes the default
// family the application font; a family the installed fonts already offer waits until its id
// is asked for); each button lists the registered families, newest first, and
// reports a pick of another family with selectFontFamily. Callers show a family with setText.
class FontFamilySelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FontFamilySelectButton(QWidget *parent = nullptr);
    ~FontFamilySelectButton() override;

    // Registers the built-in fonts in their fixed order; a file that does not load is skipped
    // without a message. In the edition "QUEMO" the Japanese family is registered last and
    // becomes the default.
    static void initExternalFont();
    // The default font's first family; the application font's family when it gave none.
    static QString getDefaultFontFamilyName();
    static int getDefaultFontID();
    // The registered fonts, most recently registered first: (font id, family). The installed
    // collection's families are registered here when the start could take them from the
    // system's fonts.
    static QList<QPair<int, QString>> externalFonts();
    // Their families alone, in the same order (registers nothing).
    static QStringList externalFamilies();

    // The installed font collection whose families stand in for the CJK fonts of the table
    // (Noto Sans CJK of fonts-noto-cjk); tests point it elsewhere.
    static void setCjkCollectionFile(const QString &path);
    static QString cjkCollectionFile();

    // Runs a menu at a global point and returns the picked entry (default QMenu::exec);
    // tests answer it without a modal loop. Empty: the default again.
    using MenuRunner = std::function<QAction *(QMenu *, const QPoint &)>;
    static void setMenuRunner(MenuRunner runner);

    QStringList familyList() const { return m_families; }

    // Rebuilds the menu with the current family marked and opens it under the button.
    void refreshMenuBar();

signals:
    void selectFontFamily(const QString &fontFamily);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QStringList m_families;
    QString m_currentFamily;
};
