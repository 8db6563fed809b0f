#pragma once
// A station as the package sets it up, in a temporary folder: the installation group with two
// users of its own, the shared folder (group-owned, setgid, group-writable) and the machine
// settings naming it. Programs run as either user with a home and settings of that user's own and
// the usual umask. Creating the accounts needs root.

#include "support/programrun.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace stationtest {

// The group and its two users, created for the life of the object (existing ones of the same
// names are replaced).
class StationAccounts {
public:
    StationAccounts(const QString& group, const QStringList& users);
    ~StationAccounts();
    StationAccounts(const StationAccounts&) = delete;
    StationAccounts& operator=(const StationAccounts&) = delete;

    // Empty when every account was made; else what failed.
    const QString& error() const { return m_error; }
    const QString& group() const { return m_group; }
    const QStringList& users() const { return m_users; }

private:
    void remove();
    QString m_group;
    QStringList m_users;
    QString m_error;
};

class Station {
public:
    explicit Station(const QString& group);

    QString root() const { return m_dir.path(); }
    QString shared() const { return m_dir.path() + QStringLiteral("/var-lib-kestrova"); }
    // Copies a program into the station (where every user can run it); returns its new path.
    QString install(const QString& program, const QString& name);
    // Runs program as user with the station's machine settings, a clean environment (PATH, the
    // user's own home and settings folders) plus extra ("NAME=value" each).
    testsupport::ProgramRun runAs(const QString& user, const QString& program, const QStringList& arguments,
                                  const QStringList& extra = {}, int timeoutMs = 120000);

private:
    QTemporaryDir m_dir;
};

} // namespace stationtest
