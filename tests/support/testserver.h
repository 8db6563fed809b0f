#pragma once
// Firebird servers for the tests: the one ./test.sh started for the run, and private ones that a
// test starts, halts, resumes and stops itself (to see the server go away under a station).

#include <QString>

#include <memory>

namespace data {
class TFirebirdDataModule;
}

namespace testsupport {

struct ServerInstance {
    QString dir; // scripts/fbserver.sh's folder of the instance
    QString host;
    QString port;
    QString password;
    QString dataDir;

    bool isRunning() const { return !port.isEmpty(); }
    // "host/port:dataDir/name", the database string of a file in the server's data folder.
    QString database(const QString& name) const;
};

// The server of this run (empty when ./test.sh started none).
ServerInstance runServer();

// A server of the test's own; stopped and removed by the destructor.
class PrivateServer {
public:
    // Fails the current test (and leaves instance() empty) when the server does not start.
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const ServerInstance& instance() const { return m_instance; }
    // The server process ends; its databases stay. resume() starts it again on the same port.
    void halt();
    void resume();

private:
    ServerInstance m_instance;
};

// Creates a schema database in the server's data folder (as the module creates one for an
// installation with a server) and returns its database string.
QString createServerDatabase(const ServerInstance& server, const QString& name);
// A module connected to a server database with the server's password.
std::unique_ptr<data::TFirebirdDataModule> connectServerModule(const ServerInstance& server, const QString& database);

} // namespace testsupport
