#pragma once

#include <string>

namespace appsv::bench {

// Companies BENCH00.. with one parameter record each, so that clients never
// conflict; written into the database of the current machine store.
constexpr int kMaxClients = 32;
std::string CompanyOf(int client);
void AddBenchCompanies();

// pgbench on the storage tests' PostgreSQL cluster against the installation's
// database: the same single-row update of company BENCHnn's record as the
// server makes (matched on its FLAG, as its optimistic check is), one
// transaction per update, `clients` clients for `seconds`, with the query
// protocol given ("simple", "prepared"). Answers its tps, or 0 with the
// reason in `problem`.
double PgBenchTps(const std::string& folder, int clients, int seconds, const std::string& protocol,
                  std::string& problem);

} // namespace appsv::bench
