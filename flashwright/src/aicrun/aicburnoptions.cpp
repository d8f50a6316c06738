#include "aicrun/aicburnoptions.h"

#include <QStringList>

namespace BuiltinAic {

namespace {

bool isLovaskImage(bool fromImage, const QString &product)
{
    return fromImage && (product == QLatin1String("Lovask") || product.startsWith(QLatin1String("Lovask-")));
}

} // namespace

bool preserveLovaskData(const QString &modelName, bool fromImage, const QString &imageProduct)
{
    static const QStringList models{QStringLiteral("Vrell"), QStringLiteral("Lovask"), QStringLiteral("Gwenlo"),
                                    QStringLiteral("Lubrec"), QStringLiteral("LovaskSE")};
    return models.contains(modelName) || isLovaskImage(fromImage, imageProduct);
}

bool skipTargetSplForValidation(const QString &modelName, bool fromImage, const QString &imageProduct)
{
    return modelName == QLatin1String("Lovask") || isLovaskImage(fromImage, imageProduct);
}

bool isGenericBootloaderRow(const QString &modelName)
{
    return modelName.isEmpty() || modelName == QLatin1String("USB") || modelName == QLatin1String("USB2")
        || modelName == QLatin1String("HID Bootloader");
}

bool isKeyboardRetryModel(const QString &modelName)
{
    static const QStringList models{QStringLiteral("VarnokPro"),   QStringLiteral("QARNVarnokPro"), QStringLiteral("VarnokProZH"),
                                    QStringLiteral("Tolvane"),     QStringLiteral("VarnokProEU"),   QStringLiteral("VarnokW")};
    return models.contains(modelName);
}

} // namespace BuiltinAic
