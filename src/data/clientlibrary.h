#pragma once
// The Firebird client library, loaded by hand for the few entry points that Qt SQL does not
// offer: creating a database and turning a status vector into text.

#include <QString>

#include <cstdint>

namespace data {

using IscStatus = std::intptr_t;
using IscHandle = unsigned int;
constexpr int kStatusLength = 20;

class ClientLibrary {
public:
    using ExecuteImmediate = IscStatus (*)(IscStatus*, IscHandle*, IscHandle*, unsigned short, const char*,
                                           unsigned short, void*);
    using Interpret = int (*)(char*, unsigned int, const IscStatus**);
    using Detach = IscStatus (*)(IscStatus*, IscHandle*);

    // The library's file name; "libfbclient.so.2" unless MORVENDA_FBCLIENT names another.
    static QString fileName();

    void load();
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }

    ExecuteImmediate executeImmediate = nullptr;
    Interpret interpret = nullptr;
    Detach detach = nullptr;

private:
    void* m_handle = nullptr;
};

} // namespace data
