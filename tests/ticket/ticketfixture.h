#pragma once
// A schema database with custom-field definitions and a configuration row, and a ticket form on it.

#include "data/firebirddatamodule.h"
#include "ticket/ticketforms.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace tickettest {

// A fresh database (one per call) whose tblBackupFields rows carry these titles, with
// BACKUP_FIELDS_COUNT set to countText when it is not null.
std::unique_ptr<data::TFirebirdDataModule> databaseWith(const QStringList& titles, const QString& countText = {});

// Every object of a report as "name" -> object.
report::ReportObject* object(report::Report& r, const QString& name);

// The texts the prepared pages show, in drawing order.
QStringList preparedTexts(const report::Report& r);

// A complete weighing: every value filled, each custom field with its own text.
ticket::TicketValues fullValues();

} // namespace tickettest
