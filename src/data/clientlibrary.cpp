/*
 * Loads the Firebird client shared library at run time and looks up three entry points into public
 * function pointers. A pointer stays null when loading or its lookup fails, so callers test it
 * before calling. unload closes the handle and clears all three pointers.
 */
#include "data/clientlibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace data {

QString ClientLibrary::fileName()
{
    const QString custom = qEnvironmentVariable("MORVENDA_FBCLIENT");
    return custom.isEmpty() ? QStringLiteral("libfbclient.so.2") : custom;
}

void ClientLibrary::load()
{
    if (m_handle) {
        return;
    }
    // RTLD_NOW resolves all of the library's symbols at once, and RTLD_LOCAL keeps them out of the
    // global symbol namespace.
    m_handle = ::dlopen(QFile::encodeName(fileName()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        return;
    }
    executeImmediate = reinterpret_cast<ExecuteImmediate>(::dlsym(m_handle, "isc_dsql_execute_immediate"));
    // fb_interpret takes the buffer size, unlike the older isc_interprete.
    interpret = reinterpret_cast<Interpret>(::dlsym(m_handle, "fb_interpret"));
    detach = reinterpret_cast<Detach>(::dlsym(m_handle, "isc_detach_database"));
}

void ClientLibrary::unload()
{
    if (!m_handle) {
        return;
    }
    ::dlclose(m_handle);
    m_handle = nullptr;
    executeImmediate = nullptr;
    interpret = nullptr;
    detach = nullptr;
}

} // namespace data
