#pragma once

#include <QString>

// Repairs what an unclean previous start may have left behind, from the start-phase marker
// (StartupMarker; older versions kept it in TrevixLoadingState/LoadingState and
// TrevixLoadingErrorInfo/ErrorInfo): a failed
// environment check loses the "data" folder, a scene or plug-in package that fails the
// integrity check moves to <data>/ExceptionFiles/<category>.
//
// Only packages inside the scene root or the installed plug-ins folder are ever moved: the
// marker is a setting anyone with the settings file can write, and built-in plug-ins or
// arbitrary folders must never be carried off.
class StartPhaseRecovery
{
public:
    StartPhaseRecovery() = delete;

    // Acts on the phase and error information the previous start left.
    static void recover(int phase, const QString &errorInfo);
    // A scene root that is no folder (a file in its place, a link to nothing) can hold no
    // scene, and nothing could be made or restored in it: it moves to the "Profiles" exception
    // folder (never deleted) and an empty scene root takes its place. Runs before anything
    // makes a scene. False when it was no folder and could not be repaired.
    static bool repairSceneRoot();

    static bool isPackageDamaged(const QString &packagePath, bool isScene, QString *reason = nullptr);
    static bool movePackageToExceptionFolder(const QString &packagePath, const QString &category,
                                             QString *newPath = nullptr);
    static QString exceptionFolder(const QString &category);

private:
    static void recoverScene(const QString &folderName);
    static void recoverPlugin(const QString &packagePath);
};
