#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class LanguageUtilities;
class QWidget;

// The program's modal message boxes. Each show function blocks until the user answers and
// returns the button pressed (QMessageBox::Ok is 1024), or the escape button's value when
// the box is closed otherwise.
//
// Every box is a QMessageBox named "CustomMessageBox" with a "kind" property ("error",
// "information", "warning", "question", "critical"), which the application's style sheet can
// select. The edition names the buttons through setButtonTextProvider. Tests install an
// answerer: the box is then not shown at all and the answerer's button is returned.
class CustomMessageBox
{
public:
    enum class Kind { Error, Information, Warning, Question, Critical };

    struct Request
    {
        Kind kind = Kind::Information;
        LanguageUtilities *texts = nullptr;
        QWidget *parent = nullptr;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    using Answerer = std::function<QMessageBox::StandardButton(const Request &request)>;
    using ButtonTextProvider = std::function<QString(LanguageUtilities *texts, QMessageBox::StandardButton button)>;

    static QMessageBox::StandardButton showError(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton showInformation(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton showWarning(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton showQuestion(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton showCritical(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static QMessageBox::StandardButton show(const Request &request);

    // The box show() would run, not yet shown; the caller owns it.
    static QMessageBox *createBox(const Request &request);

    // A question asked with no default button: Qt would make its first button the default,
    // so that Return answers Yes. Here no button is the default, Return answers nothing, and
    // the focus rests on the answer that changes nothing (the No or rejecting button).
    static void leaveWithoutDefaultButton(QMessageBox &box);

    static void setButtonTextProvider(ButtonTextProvider provider);
    // An empty answerer shows real boxes again.
    static void setAnswerer(Answerer answerer);
    static bool hasAnswerer();

    static QString kindName(Kind kind);
};
