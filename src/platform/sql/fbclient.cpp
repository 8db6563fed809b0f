/*
 * Loads the Firebird client library once per process and turns its failures into text and a
 * lost-connection verdict. client() hands out the shared master, util and provider objects that
 * status wrappers and all other calls build on. errorText and isConnectionLost both read the
 * status carried by a thrown FbException.
 */
#include "platform/sql/fbclient.h"

#include "platform/sql/databaseerror.h"

#include <QFile>
#include <QMutex>

#include <dlfcn.h>

namespace sql::fbclient {

const Client& client(const QString& library)
{
    // The mutex serializes the first load; once master is set, every later call returns the same
    // entry points whatever library it names.
    static QMutex mutex;
    static Client loaded;
    const QMutexLocker lock(&mutex);
    if (loaded.master) {
        return loaded;
    }
    const QString name = library.isEmpty() ? QStringLiteral("libfbclient.so.2") : library;
    void* handle = ::dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        throw DatabaseError(QStringLiteral("The Firebird client library \"%1\" cannot be loaded.").arg(name),
                            QString::fromLocal8Bit(::dlerror()));
    }
    using MasterEntry = Firebird::IMaster* (*)();
    auto entry = reinterpret_cast<MasterEntry>(::dlsym(handle, "fb_get_master_interface"));
    if (!entry) {
        throw DatabaseError(
            QStringLiteral("The library \"%1\" is not a Firebird 3 client (no object interface).").arg(name));
    }
    loaded.master = entry();
    loaded.util = loaded.master->getUtilInterface();
    loaded.provider = loaded.master->getDispatcher();
    return loaded;
}

QString errorText(const Client& c, const Firebird::FbException& error)
{
    char buffer[4096];
    const unsigned length = c.util->formatStatus(buffer, sizeof buffer, error.getStatus());
    QStringList lines;
    // formatStatus may report more than fits, so the length is clipped to the buffer; each line
    // loses its surrounding blanks and a leading dash, and empty lines are dropped.
    for (QString line : QString::fromUtf8(buffer, int(qMin<unsigned>(length, sizeof buffer))).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('-'))) {
            line = line.mid(1);
        }
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines.join(QStringLiteral(" - "));
}

bool isConnectionLost(const Firebird::FbException& error)
{
    static constexpr ISC_STATUS lost[] = {isc_network_error, isc_net_read_err,     isc_net_write_err,
                                          isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
                                          isc_conn_lost,     isc_net_connect_err};
    const ISC_STATUS* v = error.getStatus()->getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS kind = *v++;
        if (kind == isc_arg_gds) {
            for (const ISC_STATUS code : lost) {
                if (*v == code) {
                    return true;
                }
            }
        }
        // The status vector is a run of kind-value entries; a cstring argument carries a length
        // and a pointer, so it takes two slots, every other kind one.
        v += kind == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

} // namespace sql::fbclient
