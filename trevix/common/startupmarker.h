#pragma once

#include <QString>

#include <mutex>

// Which start-up step runs now (the loading state and the scene or plug-in being loaded), kept
// where the next start finds it when this one dies on the way. The start-up sets it before
// every scene and plug-in, so it must cost nothing: it lives in a small file mapped into
// memory (<AppData>/config/TrevixLoading.marker); a change is a copy into the mapping, which
// the kernel keeps when the process dies, and no write reaches the settings file. Without the
// marker file, the records older versions left in the settings store are read.
class StartupMarker
{
public:
    static StartupMarker &instance();

    int state();
    QString text();
    void setState(int state);
    void setText(const QString &text);

private:
    StartupMarker() = default;
    ~StartupMarker();
    bool mapLocked(bool create);

    std::mutex m_mutex;
    QString m_path;
    unsigned char *m_map = nullptr;
};
