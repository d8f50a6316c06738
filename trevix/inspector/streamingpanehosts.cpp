#include "inspector/streamingpanehosts.h"

KXObsPaneHost::KXObsPaneHost(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("obsPane")); }

void KXObsPaneHost::updatePropertyInspectorDisplay(const QString &, const QString &, const QJsonObject &) {}
void KXObsPaneHost::keyDown(const QString &, const QJsonObject &, bool) {}
void KXObsPaneHost::keyUp(const QString &, const QJsonObject &, bool) {}
void KXObsPaneHost::willAppear(const QString &, const QString &, const QJsonObject &) {}
void KXObsPaneHost::willDisappear(const QString &, const QString &) {}

std::function<KXObsPaneHost *(QWidget *)> &KXObsPaneHost::factory()
{
    static std::function<KXObsPaneHost *(QWidget *)> make;
    return make;
}

KXYouTubePaneHost::KXYouTubePaneHost(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("youTubePane"));
}

void KXYouTubePaneHost::setChatMessage(const QString &, int) {}
void KXYouTubePaneHost::sendChatMessage(const QString &) {}

std::function<KXYouTubePaneHost *(QWidget *)> &KXYouTubePaneHost::factory()
{
    static std::function<KXYouTubePaneHost *(QWidget *)> make;
    return make;
}
