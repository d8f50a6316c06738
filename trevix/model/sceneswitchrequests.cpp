#include "model/sceneswitchrequests.h"

#include <QCoreApplication>
#include <QThread>

SceneSwitchRequests *SceneSwitchRequests::instance()
{
    // Lives for the whole program (no parent), on the GUI thread whoever asks first.
    static SceneSwitchRequests *requests = [] {
        auto *made = new SceneSwitchRequests;
        if (QCoreApplication *app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return requests;
}
