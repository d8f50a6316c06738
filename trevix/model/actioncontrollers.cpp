#include "model/actioncontrollers.h"

#include <QJsonValue>

namespace ActionControllers {

bool accept(const QJsonArray &controllers, const QString &controller)
{
    if (controllers.isEmpty())
        return controller == QLatin1String("Keypad");
    if (controllers.contains(QJsonValue(controller)))
        return true;
    return controller == QLatin1String("Knob") && namesEncoder(controllers);
}

bool namesEncoder(const QJsonArray &controllers)
{
    return controllers.contains(QJsonValue(QStringLiteral("Encoder")));
}

} // namespace ActionControllers
