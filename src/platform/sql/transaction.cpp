/*
 * Scope guard for the connection's transaction. If it joins an open transaction, m_open stays
 * false, so commit, rollback and the destructor do nothing. If it starts one, this guard is the
 * one that ends it.
 */
#include "platform/sql/transaction.h"

#include "common/error.h"
#include "platform/sql/sqlconnection.h"

namespace sql {

Transaction::Transaction(SqlConnection& connection, Nesting nesting) : m_connection(connection)
{
    if (nesting == Nesting::JoinOpen && connection.inTransaction()) {
        return;
    }
    connection.startTransaction();
    m_owned = true;
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open) {
        return;
    }
    try {
        m_connection.rollback();
    } catch (const common::Error&) {
        // The failure that brought us here is the one worth reporting.
    }
}

void Transaction::commit()
{
    if (!m_open) {
        return;
    }
    // Cleared first, so that when the connection's commit throws, the destructor does not try to
    // roll back a transaction that is already over.
    m_open = false;
    m_connection.commit();
}

void Transaction::rollback()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    m_connection.rollback();
}

} // namespace sql
