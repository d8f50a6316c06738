#include "common/moduleloader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QtDebug>

#include <dlfcn.h>

ModuleLoader::ModuleLoader(const Names &names) : m_names(names)
{
}

ModuleLoader::~ModuleLoader() = default;

QString ModuleLoader::path() const
{
    const QString chosen = qEnvironmentVariable(m_names.environmentVariable);
    if (!chosen.isEmpty())
        return chosen;
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/trevix/")
                     + QLatin1String(m_names.fileName))
        .absoluteFilePath();
}

QString ModuleLoader::refusal() const
{
    // A relative path would be taken from whatever folder Trevix was started in, and the
    // file's initialisers run when it is mapped: only an absolute one is taken.
    const QString chosen = qEnvironmentVariable(m_names.environmentVariable);
    if (chosen.isEmpty() || chosen.startsWith(QLatin1Char('/')))
        return QString();
    return QStringLiteral("%1 names \"%2\", which is not an absolute path").arg(QLatin1String(m_names.environmentVariable), chosen);
}

void ModuleLoader::mapInBackground()
{
    QMutexLocker lock(&m_mutex);
    if (m_tried || m_mapping.valid() || !refusal().isEmpty())
        return;
    const QByteArray file = QFile::encodeName(path());
    // Mapping, relocating and the static initialisers of the module and its libraries run
    // here; the handle stays open as the module does (the load shares it). A failure is
    // reported by the load.
    m_mapping = std::async(std::launch::async, [file] { ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL); }).share();
}

bool ModuleLoader::tried() const
{
    QMutexLocker lock(&m_mutex);
    return m_tried;
}

bool ModuleLoader::isLoaded() const
{
    QMutexLocker lock(&m_mutex);
    return m_module != nullptr;
}

void ModuleLoader::install(void *linked)
{
    QMutexLocker lock(&m_mutex);
    m_module = linked;
    m_tried = true;
}

void *ModuleLoader::load(void *(*call)(QFunctionPointer entry))
{
    QMutexLocker lock(&m_mutex);
    if (m_tried)
        return m_module;
    m_tried = true;
    const QString file = path();
    const QString name = QLatin1String(m_names.name);
    const QString withoutIt = QLatin1String(m_names.withoutIt);
    if (const QString refused = refusal(); !refused.isEmpty()) {
        qCritical().noquote() << QStringLiteral("The %1 module could not be loaded; %2:").arg(name, withoutIt) << refused;
        return nullptr;
    }
    // Libraries mapped on the worker are found loaded: the load below only resolves.
    if (m_mapping.valid())
        m_mapping.wait();
    auto library = std::make_unique<QLibrary>(file);
    // Every symbol now, so a module that does not fit this program fails here, not later.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        qCritical().noquote() << QStringLiteral("The %1 module could not be loaded; %2:").arg(name, withoutIt)
                              << library->errorString();
        return nullptr;
    }
    const QFunctionPointer entry = library->resolve(m_names.entryPoint);
    m_module = entry ? call(entry) : nullptr;
    if (!m_module) {
        qCritical().noquote() << QStringLiteral("The %1 module has no entry point; %2:").arg(name, withoutIt) << file;
        library->unload();
        return nullptr;
    }
    qInfo().noquote() << QStringLiteral("%1%2 module loaded:").arg(name.left(1).toUpper(), name.mid(1)) << file;
    // Kept loaded for the rest of the run (what the module made lives in it): the handle goes
    // with this loader, and a QLibrary that goes without unload() leaves its library loaded.
    m_library = std::move(library);
    return m_module;
}
