/*
 * Shared helpers for the command-line tool. printLine writes a message as one flushed UTF-8 line,
 * and fail prefixes the tool's name on standard error and returns exit code 1. Options consumes a
 * command's arguments piece by piece, so that finish can reject whatever is left over.
 * CliPresenter turns the data layer's message boxes into lines, and openInstallationDatabase loads
 * the settings, connects and checks the schema. The "--name value" pairs must be taken before
 * takePositional, which would otherwise claim their values as positional arguments.
 */
#include "cli/clisupport.h"

#include "common/error.h"
#include "common/installation.h"
#include "common/messages.h"
#include "common/terminationsignals.h"
#include "data/firebirddatamodule.h"

#include <QFileInfo>

namespace cli {

void printLine(FILE* stream, const QString& text)
{
    QString line = text;
    // "\r\n" is replaced before "\n" so that a CRLF ending becomes one space, not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int fail(const QString& reason)
{
    printLine(stderr, QStringLiteral("morvenda-cli: ") + reason);
    return 1;
}

QString Options::take(const QString& name)
{
    // Only the first occurrence is taken. A repeated option leaves its second pair in m_args, and
    // finish then reports it as unknown.
    const qsizetype at = m_args.indexOf(name);
    if (at < 0) {
        return {};
    }
    // For arguments ["--dpi"], at is 0 and the size is 1, so the missing value throws instead of
    // reading past the end.
    if (at + 1 >= m_args.size()) {
        throw common::Error(QStringLiteral("%1 needs a value").arg(name));
    }
    const QString value = m_args.at(at + 1);
    // Both the name and its value are removed, so neither is left for takePositional or finish.
    m_args.remove(at, 2);
    return value;
}

bool Options::takeFlag(const QString& name)
{
    return m_args.removeAll(name) > 0;
}

QStringList Options::takePositional()
{
    QStringList positional;
    // i advances only past "--" entries, because takeAt moves the next element into i.
    // ["a","--x","b"] yields ["a","b"] and leaves ["--x"].
    for (qsizetype i = 0; i < m_args.size();) {
        if (m_args[i].startsWith(QStringLiteral("--"))) {
            ++i;
        } else {
            positional.append(m_args.takeAt(i));
        }
    }
    return positional;
}

void Options::finish() const
{
    if (!m_args.isEmpty()) {
        throw common::Error(QStringLiteral("unknown option \"%1\"").arg(m_args.first()));
    }
}

int CliPresenter::present(const QString& message, common::MessageKind kind, common::ButtonSet buttons, int)
{
    printLine(stderr, common::kindName(kind) + QStringLiteral(": ") + message);
    if (kind == common::MessageKind::Error) {
        ++errors;
    }
    // With no person to ask, the set's default button is the answer. A set without a default
    // answers mrCancel.
    common::Button b{};
    return common::defaultButton(buttons, &b) ? common::modalResultOf(b) : common::mrCancel;
}

bool openInstallationDatabase(data::TFirebirdDataModule& module, bool required)
{
    common::LoadInstallationSettings();
    // The type is compared case-insensitively. Only a local database, not a server one, must exist
    // as a file before connecting.
    const bool server = common::installationSettings().databaseType.toLower() == QStringLiteral("cs");
    if (!server && !QFileInfo::exists(data::TFirebirdDataModule::localDatabaseFile())) {
        if (required) {
            throw common::Error(QStringLiteral("there is no database at %1 (morvenda-cli create-database makes one)")
                                    .arg(data::TFirebirdDataModule::localDatabaseFile()));
        }
        return false;
    }
    try {
        module.ConnectToDataBase();
        // The engine installs its own SIGINT and SIGTERM handlers on attaching, which would keep the
        // program running through them.
        common::TerminationSignals::reclaim();
    } catch (const common::Error& e) {
        const QString text = e.message();
        // The engine's messages for a file held elsewhere are recognised by their text and
        // replaced with a hint naming the connection's Database parameter.
        if (text.contains(QStringLiteral("already opened"), Qt::CaseInsensitive) ||
            text.contains(QStringLiteral("incompatible with current"), Qt::CaseInsensitive)) {
            throw common::Error(QStringLiteral("the database %1 is in use by another program (is the designer "
                                               "open?); close it and try again")
                                    .arg(module.DBConnection.params().value(QStringLiteral("Database"))));
        }
        throw common::Error(common::withCause(common::Msg::ConnectFailed, text));
    }
    // A database without tblBackupFields is too old for these commands and is refused with the
    // VersionRequired message.
    if (!module.is_table_exists(QStringLiteral("tblBackupFields"))) {
        throw common::Error(common::message(common::Msg::VersionRequired));
    }
    return true;
}

} // namespace cli
