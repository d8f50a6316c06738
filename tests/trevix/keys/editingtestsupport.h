/*
 * Builds the payloads a drag can carry and gives key tests a fixture that answers the prompts a
 * drop can raise. A test makes a payload, then sends it through the fixture's enter, drop or
 * dragAndDrop to a target widget. Meanwhile the handlers installed in SetUp count each question
 * and rule message in the fixture's own fields, where the test reads them afterwards.
 */
#pragma once

#include "droptestsupport.h"
#include "keytestsupport.h"

#include "keys/actionplacementrules.h"
#include "privatetemporaryfolder.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace KeyTest {

// The payload a dragged key puts on its drag: no name, the key as parent.
inline QMimeData *keyPayload(KXActionCanvasLabel *source, const QString &text = QStringLiteral("kxActionCanvasLabel"))
{
    // Qt deletes the payload together with the source key, so the returned pointer is borrowed and
    // must not be used once that key is gone.
    auto *mime = new QMimeData;
    mime->setParent(source);
    mime->setText(text);
    return mime;
}

// A drag of desktop text ("file:///..." for files).
inline std::unique_ptr<QMimeData> textPayload(const QString &text)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(text);
    return mime;
}

// The name is the last dotted part of the UUID: "com.quenby.trevix.page.next" gives "next".
inline QJsonObject listEntry(const QString &uuid, const QJsonArray &controllers = {})
{
    return QJsonObject{{"UUID", uuid},
                       {"Name", uuid.section('.', -1)},
                       {"Controllers", controllers},
                       {"Settings", QJsonObject{{"Manifest", 1}}},
                       {"States", QJsonArray{QJsonObject{{"Image", "Images/a.png"}}}}};
}

// Drags and drops as the window system delivers them.
class EditingFixture : public KeyFixture
{
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        Utilities::setShowQueryReplaceActionDialogFlag(true);
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer([this] {
            ++questions;
            return answer;
        });
        ActionPlacementRules::setRuleNotMetMessageHandler([this] { ++ruleMessages; });
    }

    void TearDown() override
    {
        // Both handlers hold this fixture's address, so they are taken out before the fixture
        // goes.
        KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer({});
        ActionPlacementRules::setRuleNotMetMessageHandler({});
        KeyFixture::TearDown();
    }

    static bool enter(QWidget *target, const QMimeData *mime)
    {
        // sendEvent returns only after the target has handled the event, so the accepted flag is
        // final here.
        QDragEnterEvent event(QPoint(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    static bool drop(QWidget *target, const QMimeData *mime)
    {
        QDropEvent event(QPointF(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    // Enter then drop; false when the enter was refused (no drop follows then).
    static bool dragAndDrop(QWidget *target, const QMimeData *mime) { return KeyTest::dragAndDrop(target, mime); }

    std::unique_ptr<KXActionCanvasLabel> keyAt(const QString &model, int location, const QString &controller = "Keypad")
    {
        auto made = makeKey(model, location);
        made->setController(controller);
        // The fixture's device moves into the list and stays alive there, so one test can hold
        // several keys, each with its own device.
        ownedDevices.push_back(std::move(device));
        return made;
    }

    // Read anew at each question, so a test may change it any time before the drop.
    KeyInteractionHooks::ReplaceAnswer answer{true, false};
    int questions = 0;
    int ruleMessages = 0;
    std::vector<std::unique_ptr<KXDevice>> ownedDevices;
};

} // namespace KeyTest
