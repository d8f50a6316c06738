/*
 * Finds the category text under which a plug-in or an action is shown. Both public functions first
 * look for a match in a fixed table of built-in plug-ins, by folder name or by action id, and turn
 * the matching row into text. Without a match, an installed plug-in's own translation is asked,
 * then its manifest, and the translated "Custom" text comes last. The table is constant and the
 * functions here keep no state between calls, so texts are looked up anew each time.
 */
#include "utilities.h"

#include "languageutilities.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

const QString kBuiltInPrefix = QStringLiteral("com.quenby.trevix.");
const QString kPluginSuffix = QStringLiteral(".doVideva");

// Decides where the text of a row comes from and which fields it needs: EditionCategory uses
// neither key nor defaultText, Fixed shows key itself, and Translated needs both.
enum class BuiltInGroup { EditionCategory, Translated, Fixed };

struct BuiltInCategory
{
    const char *name; // folder name without prefix and suffix
    BuiltInGroup group;
    const char *key;         // UI text key, or the fixed text
    const char *defaultText; // default of the UI text
};

// Names are compared case-sensitively and must match the folder name exactly. Pointers to these
// rows are handed out by the two lookups below; they stay valid for the whole run and are not
// owned by the caller.
const BuiltInCategory kBuiltInCategories[] = {
    {"profile.backtoparent", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"profile.openchild", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"profile.rotate", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"page", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"pageindicatororgoto", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"device.brightness", BuiltInGroup::EditionCategory, nullptr, nullptr},
    {"system.website", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.hotkey", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.super.hotkey", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.hotkeySwitch", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.open", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.close", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.text", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.password", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"system.multimedia", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"pagebackorforword", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"mouse.event", BuiltInGroup::Translated, "Toolbox", "工具箱"},
    {"soundboard", BuiltInGroup::Translated, "AudioPlayer", "音频播放器"},
    {"touchbar", BuiltInGroup::Translated, "Touchbar", "Touchbar"},
    {"multiactions", BuiltInGroup::Translated, "Multiaction", "操作流"},
    {"system.KnobOperatingGroup", BuiltInGroup::Translated, "Multiaction", "操作流"},
    {"obsstudio", BuiltInGroup::Translated, "OBSStudio", "OBS Studio"},
    {"network", BuiltInGroup::Translated, "Network", "网络"},
    {"plain.text", BuiltInGroup::Translated, "PlainText", "纯文本"},
    {"device.varnokproLED+-", BuiltInGroup::Translated, "LED", "LED"},
    {"actionRing", BuiltInGroup::Translated, "actionRing", "Action Ring"},
    {"vmix", BuiltInGroup::Fixed, "vMix", nullptr},
    {"youtube", BuiltInGroup::Fixed, "YouTube", nullptr},
};

const BuiltInCategory *builtInByFolder(const QString &folderName)
{
    if (!folderName.startsWith(kBuiltInPrefix) || !folderName.endsWith(kPluginSuffix))
        return nullptr;
    // Cuts the name out between prefix and suffix: com.quenby.trevix.system.open.doVideva gives
    // system.open.
    const QString name = folderName.mid(kBuiltInPrefix.size(),
                                        folderName.size() - kBuiltInPrefix.size() - kPluginSuffix.size());
    for (const BuiltInCategory &entry : kBuiltInCategories) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// A built-in action id is its plug-in's name, optionally followed by "." and the action.
const BuiltInCategory *builtInByActionId(const QString &actionUuid)
{
    if (!actionUuid.startsWith(kBuiltInPrefix))
        return nullptr;
    const QString rest = actionUuid.mid(kBuiltInPrefix.size());
    const BuiltInCategory *best = nullptr;
    for (const BuiltInCategory &entry : kBuiltInCategories) {
        const QString name = QLatin1String(entry.name);
        // The dot keeps names with a common start apart: "page.next" matches "page", but
        // "pageindicatororgoto" does not. The longest match wins, which matters once a row's name
        // is another row's name plus a dot and more; no present row is.
        if ((rest == name || rest.startsWith(name + QLatin1Char('.')))
            && (!best || name.size() > qsizetype(qstrlen(best->name))))
            best = &entry;
    }
    return best;
}

QString builtInText(const BuiltInCategory &entry, const QString &editionCategory, const QString &edition)
{
    switch (entry.group) {
    case BuiltInGroup::EditionCategory:
        // This edition shows a fixed text whatever editionCategory holds.
        return edition == QLatin1String("QARNDovrin") ? QStringLiteral("Trevix") : editionCategory;
    case BuiltInGroup::Fixed:
        return QString::fromUtf8(entry.key);
    case BuiltInGroup::Translated:
        break;
    }
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(entry.key),
                                                          QString::fromUtf8(entry.defaultText));
}

// An absent or non-string "Category" in the manifest reads as empty and so leads on to the
// "Custom" text. The result therefore depends on the current translation at two of the three
// steps.
QString installedPluginCategory(const QString &pluginFolder, const QString &edition)
{
    const QString translated = Utilities::getPluginOrLocalizationTranslatedText(
        Utilities::getTranslatedFilePath(edition, pluginFolder), QStringLiteral("Category"));
    if (!translated.isEmpty())
        return translated;
    const QString manifest = Utilities::getManifestJsonData(pluginFolder).value(QStringLiteral("Category")).toString();
    if (!manifest.isEmpty())
        return manifest;
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
}

} // namespace

QString Utilities::getPluginCategory(const QString &folderName, const QString &pluginsRoot,
                                     const QString &editionCategory, const QString &edition)
{
    // The table comes first, so a built-in plug-in gets its category even when pluginsRoot is
    // empty.
    if (const BuiltInCategory *entry = builtInByFolder(folderName))
        return builtInText(*entry, editionCategory, edition);
    // An unknown plug-in without a root gives an empty string here, whereas getActionCategory()
    // answers an empty folder with the "Custom" text.
    if (pluginsRoot.isEmpty())
        return QString();
    // The plug-in manager passes the category its manifest declares instead of a root; that
    // text is the answer as it stands (a root is always an absolute folder path).
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(pluginsRoot)))
        return pluginsRoot;
    return installedPluginCategory(QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName), edition);
}

QString Utilities::getActionCategory(const QString &actionUuid, const QString &pluginFolder,
                                     const QString &editionCategory, const QString &edition)
{
    // cleanPath() drops a trailing slash; without that, fileName() would be empty for
    // "/plugins/name/" and no built-in would match.
    const QFileInfo folder(QDir::cleanPath(pluginFolder));
    // The action id counts only when no folder is given. With a folder, its name alone decides,
    // even if the id would match a built-in row.
    const BuiltInCategory *entry = pluginFolder.isEmpty() ? builtInByActionId(actionUuid)
                                                          : builtInByFolder(folder.fileName());
    if (entry)
        return builtInText(*entry, editionCategory, edition);
    if (pluginFolder.isEmpty())
        return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
    return installedPluginCategory(pluginFolder, edition);
}
