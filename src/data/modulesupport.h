#pragma once
// What the concerns of the database module share: the per-user filter, the Latin lower-casing
// of names, counting rows, the decoding of script files, and the one error boundary through
// which the operations that report their failures show them. Private to src/data.

#include "common/error.h"
#include "common/messagedialog.h"
#include "common/messages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace sql {
class ClientDataSet;
class SqlConnection;
class SqlQuery;
} // namespace sql

namespace data {

// The per-user filter of the application state: switched on and applying to this user.
bool userFilterOn();
// A condition on the current user for a statement: prefix + id + a blank.
QString userFilterLine(const char* prefix);

// Lower-cases A to Z only, the way stored names are compared against Lower(column); every
// other letter, Arabic included, stays as it is.
QString lowerLatinLetters(QString text);
// Upper-cases a to z only, for the names of the system tables.
QString upperLatinLetters(QString text);

// Runs one statement that returns no rows.
void runStatement(sql::SqlConnection& connection, const QString& statement);
// The first column of the first row as a number; 0 when there is no row. bind sets parameters.
int countOf(sql::SqlConnection& connection, const QString& statement,
            const std::function<void(sql::SqlQuery&)>& bind = {});
// Refuses a closed dataset with the layer's own sentence.
void requireOpen(const sql::ClientDataSet& ds);

// The text of a script file: a byte-order mark decides the encoding; without one the text is
// the system's 8-bit text (UTF-8 here). The mark itself is not part of the text.
QString decodeScript(const QByteArray& bytes);

// How a reporting operation shows its failure: an error box with one OK button holding the
// cause's own text, or a fixed sentence with the cause on the next line; or, for an operation
// run silently, nothing.
class FailureReport {
public:
    static FailureReport cause() { return FailureReport(std::nullopt); }
    static FailureReport sentence(common::Msg id) { return FailureReport(id); }
    static FailureReport nothing()
    {
        FailureReport report(std::nullopt);
        report.m_shown = false;
        return report;
    }
    void show(const common::Error& error) const
    {
        if (!m_shown) {
            return;
        }
        if (m_sentence) {
            common::AppMessageDlg(common::withCause(*m_sentence, error.message()), common::MessageKind::Error,
                                  {common::Button::OK});
        } else {
            common::ShowErrorMessage(error);
        }
    }

private:
    explicit FailureReport(std::optional<common::Msg> sentence) : m_sentence(sentence) {}
    std::optional<common::Msg> m_sentence;
    bool m_shown = true;
};

// The error boundary of a reporting operation: an error of the layers below is shown as the
// report says and the operation gives fallback. Other exceptions pass.
template <typename Work, typename T> T reportFailure(const FailureReport& report, Work&& work, T fallback)
{
    try {
        return std::forward<Work>(work)();
    } catch (const common::Error& e) {
        report.show(e);
        return fallback;
    }
}

template <typename Work> void reportFailure(const FailureReport& report, Work&& work)
{
    try {
        std::forward<Work>(work)();
    } catch (const common::Error& e) {
        report.show(e);
    }
}

// The boundary of an operation that ignores its failures: the work simply ends.
template <typename Work> void ignoreFailure(Work&& work)
{
    try {
        std::forward<Work>(work)();
    } catch (const common::Error&) {
    }
}

} // namespace data
