#pragma once
// What every morvenda-cli command shares: option parsing, one-line messages on standard error,
// and opening the installation's database.

#include "common/messagedialog.h"

#include <QStringList>

#include <cstdio>

namespace data {
class TFirebirdDataModule;
}

namespace cli {

void printLine(FILE* stream, const QString& text);
// Prints "morvenda-cli: reason" as one line and returns the failure exit code.
int fail(const QString& reason);

// Options of one command: "--name value" pairs and flags. Throws common::Error on a missing value
// and, in finish(), on anything left that the command does not know.
class Options {
public:
    explicit Options(QStringList arguments) : m_args(std::move(arguments)) {}
    bool has(const QString& name) const { return m_args.contains(name); }
    QString take(const QString& name);
    bool takeFlag(const QString& name);
    QStringList takePositional();
    void finish() const;

private:
    QStringList m_args;
};

// Prints every message of the data layer as one line on standard error and counts the errors.
class CliPresenter final : public common::MessagePresenter {
public:
    int present(const QString& message, common::MessageKind kind, common::ButtonSet buttons, int) override;
    bool isInteractive() const override { return false; }
    int errors = 0;
};

class PresenterScope {
public:
    explicit PresenterScope(common::MessagePresenter* presenter) { common::setMessagePresenter(presenter); }
    ~PresenterScope() { common::setMessagePresenter(nullptr); }
};

// Reads the installation settings and connects the module. Without a local database file it
// returns false, or throws when the command needs one. A database held by another program (the
// embedded engine lets one program at a time open a file) is a clear error.
bool openInstallationDatabase(data::TFirebirdDataModule& module, bool required);

} // namespace cli
