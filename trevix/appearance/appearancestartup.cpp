// The appearance editors sit above the keys and the action list: at start they give the
// key's background and motion-effect commands their library windows, the action list the
// interactive background registry, and the settings window its Style page.
#include "actionlist/kxactiontreewidget.h"
#include "appearance/kxbackgroundlibrary.h"
#include "appearance/kxbackgroundlibraryelbrin.h"
#include "appearance/kxmotiongraphlibrary.h"
#include "appearance/fontstyleglobalwidget.h"
#include "keyimages/backgroundtoolservices.h"
#include "settings/kxsetting.h"

namespace {

const bool g_librariesInstalled = [] {
    BackgroundToolServices &tools = BackgroundToolServices::instance();
    tools.openBackgroundLibrary = [](bool grelp, BackgroundToolServices::LibraryChoice chosen) {
        // The window runs the key's handler for its choice; nothing is lost on the way.
        if (grelp) {
            auto *library = new KXBackgroundLibraryElbrin(nullptr, 0);
            QObject::connect(library, &KXBackgroundLibraryElbrin::sigSelectVideoPath, library,
                             [chosen](const QString &path, int kind, const InteractivePluginActionBackgroundData &record) {
                                 if (chosen)
                                     chosen(path, kind, record.actionObject);
                             });
            library->show();
            return;
        }
        auto *library = new KXBackgroundLibrary(nullptr, 0);
        QObject::connect(library, &KXBackgroundLibrary::sigSelectVideoPath, library, [chosen](const QString &path) {
            if (chosen)
                chosen(path, 0, QJsonObject());
        });
        library->show();
    };
    tools.openMotionGraphLibrary = [](BackgroundToolServices::MotionGraphChoice chosen) {
        auto *library = new KXMotionGraphLibrary(nullptr, 1);
        QObject::connect(library, &KXMotionGraphLibrary::sigSelectMotionGraphSet, library,
                         [chosen](const QString &path, int mode, int allOrKey, bool useAll) {
                             if (chosen)
                                 chosen(path, mode, allOrKey, useAll);
                         });
        library->show();
    };
    KXSetting::setStylePageFactory([](KXSetting *window) -> QWidget * {
        auto *editor = new FontStyleGlobalWidget(window);
        QObject::connect(editor, &FontStyleGlobalWidget::sigFontStyleGlobalChanged, window,
                         &KXSetting::sigFontStyleGlobalChanged);
        return editor;
    });
    KXActionTreeWidget::setInteractiveBackgroundRegistrar(&KXBackgroundLibraryElbrin::addInteractivePluginActionBackgroundData);
    return true;
}();

} // namespace
