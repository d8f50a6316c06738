#pragma once

#include <QObject>
#include <QString>

// The small HTTPS fetcher of the default scenes: finds a default scene's archive in the
// content server's default-scene list and installs it into the default-data root.
class ParseJsonFromHttps : public QObject
{
    Q_OBJECT

public:
    static constexpr int kListTimeoutMs = 10000;

    explicit ParseJsonFromHttps(QObject *parent = nullptr);

    // The default-scene list: the setting "DefaultScenes/ListUrl", else the content server's.
    // It reads {"scenes": [{"folderName": name, "downloadURL": https address}, ...]}.
    static QString defaultSceneListUrl();

    // Looks the folder up in the list (10000 ms), downloads its archive under a modal
    // progress dialog without a cancel button, unpacks it in a staging folder inside the
    // root and moves what it holds into the root. True on success; on any failure the root is
    // left as it was. The folder name must be one plain component.
    bool GetSceneFile(const QString &root, const QString &folderName);

    // Time-outs of the archive download (connect, inactivity; milliseconds). There is no
    // cancel button, so a server that stops sending ends the wait through the inactivity one.
    void setTimeouts(int connectMs, int inactivityMs);
    // Tests run without the dialog.
    void setShowsProgress(bool shows) { m_showsProgress = shows; }

private:
    int m_connectTimeoutMs = 10000;
    int m_inactivityTimeoutMs = 30000;
    bool m_showsProgress = true;
};
