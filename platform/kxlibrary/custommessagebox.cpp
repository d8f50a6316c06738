#include "kxlibrary/custommessagebox.h"

#include "kxlibrary/boxowner.h"
#include "os/screenfit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kMaxTextChars = 1000;

struct BoxSettings
{
    CustomMessageBox::ButtonTextProvider buttonTexts;
    CustomMessageBox::Answerer answerer;
};

BoxSettings &settings()
{
    static BoxSettings s;
    return s;
}

QMessageBox::Icon iconOf(CustomMessageBox::Kind kind)
{
    switch (kind) {
    case CustomMessageBox::Kind::Error:
    case CustomMessageBox::Kind::Critical:
        return QMessageBox::Critical;
    case CustomMessageBox::Kind::Warning:
        return QMessageBox::Warning;
    case CustomMessageBox::Kind::Question:
        return QMessageBox::Question;
    case CustomMessageBox::Kind::Information:
        break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButton showKind(CustomMessageBox::Kind kind, LanguageUtilities *texts, QWidget *parent,
                                     const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return CustomMessageBox::show({kind, texts, parent, title, text, buttons, defaultButton});
}

// Takes back the default button the button box chose while the box was shown.
class NoDefaultButton : public QObject
{
public:
    explicit NoDefaultButton(QMessageBox *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::Show) {
            for (QAbstractButton *button : m_box->buttons()) {
                if (auto *push = qobject_cast<QPushButton *>(button))
                    push->setDefault(false);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox *m_box;
};

} // namespace

QString CustomMessageBox::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Error: return QStringLiteral("error");
    case Kind::Information: return QStringLiteral("information");
    case Kind::Warning: return QStringLiteral("warning");
    case Kind::Question: return QStringLiteral("question");
    case Kind::Critical: return QStringLiteral("critical");
    }
    return QString();
}

QMessageBox *CustomMessageBox::createBox(const Request &request)
{
    // Texts may carry a server's words: cut and breakable, so the box fits the screen.
    auto *box = new QMessageBox(iconOf(request.kind), ScreenFit::displayText(request.title, 120),
                                ScreenFit::displayText(request.text, kMaxTextChars),
                                request.buttons == QMessageBox::NoButton ? QMessageBox::Ok : request.buttons,
                                request.parent);
    box->setObjectName(QStringLiteral("CustomMessageBox"));
    box->setProperty("kind", kindName(request.kind));
    box->setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Above the window the user works in, whichever object asks (a box the main window
    // shows for a command of the settings window stands over the settings window).
    BoxOwner::standAbove(box, BoxOwner::windowFor(request.parent));
    ScreenFit::limitToScreen(box);
    if (request.defaultButton != QMessageBox::NoButton && box->button(request.defaultButton))
        box->setDefaultButton(request.defaultButton);
    if (settings().buttonTexts) {
        for (QAbstractButton *button : box->buttons()) {
            const QMessageBox::StandardButton which = box->standardButton(button);
            const QString label = settings().buttonTexts(request.texts, which);
            if (!label.isEmpty())
                button->setText(label);
        }
    }
    return box;
}

void CustomMessageBox::leaveWithoutDefaultButton(QMessageBox &box)
{
    QPushButton *keeps = nullptr;
    for (QAbstractButton *button : box.buttons()) {
        auto *push = qobject_cast<QPushButton *>(button);
        if (!push)
            continue;
        // A button that is not auto-default never becomes the default, not even with the focus.
        push->setAutoDefault(false);
        push->setDefault(false);
        const QMessageBox::ButtonRole role = box.buttonRole(button);
        if (!keeps && (role == QMessageBox::RejectRole || role == QMessageBox::NoRole))
            keeps = push;
    }
    if (keeps)
        keeps->setFocus(Qt::OtherFocusReason);
    // The button box makes its first accepting button (OK) the default when it is shown,
    // before the box's own show: that choice is taken back then.
    box.installEventFilter(new NoDefaultButton(&box));
}

bool CustomMessageBox::hasAnswerer() { return bool(settings().answerer); }

QMessageBox::StandardButton CustomMessageBox::show(const Request &request)
{
    if (settings().answerer)
        return settings().answerer(request);
    QPointer<QMessageBox> box = createBox(request);
    const int answer = box->exec();
    // The parent may have been deleted while the box ran (and the box with it).
    delete box.data();
    return QMessageBox::StandardButton(answer);
}

QMessageBox::StandardButton CustomMessageBox::showError(LanguageUtilities *texts, QWidget *parent, const QString &title,
                                                        const QString &text, QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return showKind(Kind::Error, texts, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showInformation(LanguageUtilities *texts, QWidget *parent,
                                                              const QString &title, const QString &text,
                                                              QMessageBox::StandardButtons buttons,
                                                              QMessageBox::StandardButton defaultButton)
{
    return showKind(Kind::Information, texts, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showWarning(LanguageUtilities *texts, QWidget *parent,
                                                          const QString &title, const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    return showKind(Kind::Warning, texts, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showQuestion(LanguageUtilities *texts, QWidget *parent,
                                                           const QString &title, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return showKind(Kind::Question, texts, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showCritical(LanguageUtilities *texts, QWidget *parent,
                                                           const QString &title, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return showKind(Kind::Critical, texts, parent, title, text, buttons, defaultButton);
}

void CustomMessageBox::setButtonTextProvider(ButtonTextProvider provider)
{
    settings().buttonTexts = std::move(provider);
}

void CustomMessageBox::setAnswerer(Answerer answerer)
{
    settings().answerer = std::move(answerer);
}
