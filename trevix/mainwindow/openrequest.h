#pragma once

#include <QString>

// One request to open something, as a second start, a file-open or a bundle hands it to the
// main window: parts separated by ";", of which only the second (the payload) counts. The
// payload is a local path, a "file://" URL or a link of Trevix's own scheme whose query
// carries "event=", "token=" and "productID=".
struct OpenRequest
{
    enum class Kind { None, ScenePack, SceneArchive, PluginArchive, IconPack, OtherLineIconPack, Action, Bundle, Theme };

    // Fewer than two parts, or the payload "--RunInBackground": only bring the window forward.
    bool windowOnly = true;
    QString payload;   // behind "://" when the payload is a URL
    QString localPath; // the path of a local file (file:// URLs decoded)
    // A link of another scheme than "file": it names no file on this computer, so it never
    // opens one (a web page could otherwise make it install whatever it names).
    bool isLink = false;
    Kind kind = Kind::None;
    bool hasQuery = false;
    QString event;
    QString token;
    QString productId;
    // Where a link comes from: the text of the link before its query.
    QString origin;

    static OpenRequest parse(const QString &request);
    // The request as it may be logged: every "token=" value left out.
    static QString redacted(const QString &request);
    // The file kind of a name (suffixes in any case).
    static Kind kindOf(const QString &name);
    // The packages Trevix installs, for a message: "plug-ins (.doVideva, .polvekPlugin), ...".
    static QString packageTypesText();
};
