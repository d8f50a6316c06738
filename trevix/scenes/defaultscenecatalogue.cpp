#include "scenes/defaultscenecatalogue.h"

#include "devicemodels/defaultscenefolders.h"
#include "devicemodels/devicemodelrecord.h"

#include <initializer_list>

namespace {

QStringList strings(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list.append(QString::fromUtf16(item));
    return list;
}

} // namespace

QString DefaultSceneCatalogue::folderForModel(const QString &modelKey, const QString &editionId)
{
    return DeviceModelRecords::defaultSceneFolder(modelKey, editionId);
}

QStringList DefaultSceneCatalogue::firstStartFolders(const QString &editionId, int languageIndex)
{
    return DefaultSceneFolders::firstStartFolders(editionId, languageIndex);
}

QStringList DefaultSceneCatalogue::archiveNames(const QString &editionId, bool firstStart)
{
    if (editionId == QLatin1String("QUEMO"))
        return strings({u"Favorite Web.trevixProfile", u"Music Console.trevixProfile", u"Word.trevixProfile",
                        u"Excel.trevixProfile", u"Photoshop.trevixProfile", u"illustrator.trevixProfile",
                        u"Mail.trevixProfile"});
    if (editionId == QLatin1String("GRAVOS_DECK"))
        return strings({u"Information Panel.gravosdeckProfile", u"Go to webpage.gravosdeckProfile",
                        u"Windows Controller.gravosdeckProfile", u"Mac Controller.gravosdeckProfile",
                        u"Media Controllers.gravosdeckProfile"});
    QStringList names = strings({
        u"KeyBoard.trevixProfile", u"内网电脑默认面板.trevixProfile", u"外网电脑默认面板.trevixProfile", u"软件.trevixProfile",
        u"Premiere Pro .trevixProfile", u"AI.trevixProfile", u"ZANDRO MODE.trevixProfile", u"WINDOWS 控制.trevixProfile",
        u"Windows Controller.trevixProfile", u"Mac控制.trevixProfile", u"常用网站.trevixProfile",
        u"Favorite Web.trevixProfile", u"Favorite Websites.trevixProfile", u"信息看板.trevixProfile",
        u"Info. Board.trevixProfile", u"Touchbar.trevixProfile", u"音乐控制台.trevixProfile",
        u"Music Console.trevixProfile", u"直播 OBS 控制.trevixProfile", u"OBS.trevixProfile",
        u"OBS Live Stream.trevixProfile", u"Word.trevixProfile", u"Photoshop.trevixProfile", u"画图.trevixProfile",
        u"Windowspaint.trevixProfile", u"LOL.trevixProfile", u"tttttmp.trevixProfile",
        u"Информационная панель.trevixProfile", u"Консоль музыки.trevixProfile",
        u"Сцена по умолчанию.trevixProfile", u"Часто используемые сайты.trevixProfile", u"one.trevixProfile",
        u"two.trevixProfile", u"three.trevixProfile", u"four.trevixProfile", u"five.trevixProfile",
        u"six.trevixProfile", u"seven.trevixProfile", u"eight.trevixProfile", u"nine.trevixProfile",
        u"ten.trevixProfile"});
    if (!firstStart)
        names.removeAll(QStringLiteral("tttttmp.trevixProfile"));
    return names;
}

QString DefaultSceneCatalogue::deviceLanguage(const QString &uiLanguageCode, const QString &editionId)
{
    QString code = uiLanguageCode;
    static const QStringList englishEditions = {QStringLiteral("VENTIK-ONE"), QStringLiteral("IBRECDeck"),
                                                QStringLiteral("sovane"), QStringLiteral("Felvaro")};
    if (englishEditions.contains(editionId))
        code = QStringLiteral("en");
    if (code == QLatin1String("zh_CN"))
        code = QStringLiteral("zh");
    if (code.isEmpty())
        code = QStringLiteral("en");
    return code;
}

QString DefaultSceneCatalogue::familyFallbackFolder(int originType, const QString &triedFolder)
{
    return DefaultSceneFolders::familyFallbackFolder(originType, triedFolder);
}
