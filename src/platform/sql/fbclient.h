#pragma once
// Firebird's own object interface as the SQL layer uses it: the client library loaded once per
// process, the database's text of a failure, and whether a failure means the attachment is gone.

#include <firebird/Interface.h>

#include <QString>

namespace sql::fbclient {

struct Client {
    Firebird::IMaster* master = nullptr;
    Firebird::IUtil* util = nullptr;
    Firebird::IProvider* provider = nullptr;
};

// The entry points of the client library named (the first library loaded stays for the process:
// the engine it carries cannot be unloaded safely). Throws DatabaseError when it cannot be loaded.
const Client& client(const QString& library);

// A status object of the client for as long as the holder lives.
class Status {
public:
    explicit Status(const Client& c) : m_wrapper(c.master->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

// The database's own text of a failure, its lines joined by " - ".
QString errorText(const Client& c, const Firebird::FbException& error);
// Whether the failure means that the attachment is gone: the server stopped or shut the database
// down, or the network between them failed.
bool isConnectionLost(const Firebird::FbException& error);

// Ends a client object with the call that releases it on success, and releases it by hand when
// that call fails (the object is of no further use either way).
template <typename T, typename End>
void finish(T*& object, End end) noexcept
{
    if (!object) {
        return;
    }
    try {
        end(object);
    } catch (const Firebird::FbException&) {
        object->release();
    }
    object = nullptr;
}

} // namespace sql::fbclient
