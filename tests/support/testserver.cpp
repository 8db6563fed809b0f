/*
 * Reaches Firebird servers for the tests through scripts/fbserver.sh in the source tree. runServer
 * reads the run's server from MORVENDA_TEST_FB_* variables. PrivateServer runs the script's start
 * command, parses the export lines it prints into a ServerInstance, and passes that instance's
 * folder to halt, resume and stop. createServerDatabase switches the global installation settings
 * to a server installation carrying the encrypted password, lets a module create the database,
 * then restores the settings; connectServerModule opens a module with the server's password.
 */
#include "support/testserver.h"

#include "common/cipher.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "support/recordingpresenter.h"
#include "support/testenvironment.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

QString script()
{
    return sourceDir() + QStringLiteral("/scripts/fbserver.sh");
}

bool runScript(const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.start(script(), arguments);
    // Waits at most 60 seconds; a timeout, a crash or a nonzero exit adds a test failure with the
    // script's standard error, and the test keeps running.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "fbserver.sh " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    // Standard output is read only after success, and only when the caller asked for it.
    if (output) {
        *output = QString::fromUtf8(p.readAllStandardOutput());
    }
    return true;
}

} // namespace

QString ServerInstance::database(const QString& name) const
{
    // For example host "localhost", port "3051", dataDir "/srv/data" and name "a.fdb" give
    // "localhost/3051:/srv/data/a.fdb".
    return QStringLiteral("%1/%2:%3/%4").arg(host, port, dataDir, name);
}

ServerInstance runServer()
{
    return {qEnvironmentVariable("MORVENDA_TEST_FB_DIR"), serverAddress(), serverPort(), serverPassword(),
            serverDataDir()};
}

PrivateServer::PrivateServer()
{
    QString output;
    if (!runScript({QStringLiteral("start")}, &output)) {
        // The instance stays empty here, so dir is empty and the destructor skips the stop
        // command.
        return;
    }
    // Matches lines such as export MORVENDA_TEST_FB_HOST='localhost' with or without quotes; the
    // value ends at the first quote or line end, giving name MORVENDA_TEST_FB_HOST and value
    // localhost.
    static const QRegularExpression line(QStringLiteral("^export (MORVENDA_TEST_FB_[A-Z]+)='?([^'\\n]*)'?$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        const QString value = m.captured(2);
        if (name == QStringLiteral("MORVENDA_TEST_FB_DIR")) {
            m_instance.dir = value;
        } else if (name == QStringLiteral("MORVENDA_TEST_FB_HOST")) {
            m_instance.host = value;
        } else if (name == QStringLiteral("MORVENDA_TEST_FB_PORT")) {
            m_instance.port = value;
        } else if (name == QStringLiteral("MORVENDA_TEST_FB_PASSWORD")) {
            m_instance.password = value;
        } else if (name == QStringLiteral("MORVENDA_TEST_FB_DATADIR")) {
            m_instance.dataDir = value;
        }
    }
}

PrivateServer::~PrivateServer()
{
    // Only a server that started has an instance folder to stop and remove.
    if (!m_instance.dir.isEmpty()) {
        runScript({QStringLiteral("stop"), m_instance.dir});
    }
}

void PrivateServer::halt()
{
    runScript({QStringLiteral("halt"), m_instance.dir});
}

void PrivateServer::resume()
{
    runScript({QStringLiteral("resume"), m_instance.dir});
}

QString createServerDatabase(const ServerInstance& server, const QString& name)
{
    auto& settings = common::installationSettings();
    // A full copy, so every setting changed below can be put back afterwards.
    const common::InstallationSettings saved = settings;
    settings.installationType = 1;
    // The creating module reads the password from these settings, so it must be stored here in its
    // encrypted form.
    settings.serverPasswordCipher = common::EncryptText(server.password);
    const QString database = server.database(name);
    {
        RecordingPresenter presenter;
        data::TFirebirdDataModule creator;
        EXPECT_TRUE(creator.CreateDatabaseFile(database))
            << (presenter.messages.isEmpty() ? std::string() : presenter.messages.first().text.toStdString());
    }
    settings = saved;
    return database;
}

std::unique_ptr<data::TFirebirdDataModule> connectServerModule(const ServerInstance& server, const QString& database)
{
    auto module = std::make_unique<data::TFirebirdDataModule>();
    module->DBConnection.params().setValue(QStringLiteral("Database"), database);
    // The password is set on the connection itself, so no installation settings are involved.
    module->DBConnection.params().setValue(QStringLiteral("Password"), server.password);
    module->DBConnection.open();
    return module;
}

} // namespace testsupport
