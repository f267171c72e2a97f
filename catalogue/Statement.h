// Running a statement on the catalogue connection with its values bound, for the catalogue's own
// code: a failure becomes std::runtime_error with a sentence saying what it means.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace qorvanel::catalogue {

// Throws the failure as one Chinese sentence for the user.
[[noreturn]] void fail(const QSqlError &error);

// A forward-only query, executed with the values bound in order.
QSqlQuery execute(const QSqlDatabase &db, const QString &statement, const QVariantList &bindings = {});

} // namespace qorvanel::catalogue
