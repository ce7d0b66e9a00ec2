#pragma once
// The demo data of the portal and payroll areas: databases, units,
// employees, portal users, holidays and document-number counters. Made on
// first use in any store (an older database file gains the tables).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

// Each Ensure... function of the areas makes its data once per store; the
// first call on a store does the work, the later ones return at once.
void EnsureDemoData(TSimStore& Store);

// Seeds a store once, whole or not at all: unless the store's setting Name
// holds Version already, Seed runs and the setting takes Version, in one
// transaction. A stop half-way leaves the store as it was, to be seeded at
// the next start.
void SeedOnce(TSimStore& Store, const std::string& Name, const std::string& Version,
              const std::function<void()>& Seed);

// Whether the store holds the employee. A save that would make a row for an
// employee it does not hold is refused: RequireEmployee raises the server's
// not-found error for him.
bool IsEmployee(TSimStore& Store, std::int64_t EmpId);
void RequireEmployee(TSimStore& Store, std::int64_t EmpId);
// The same for an employee a row names beside its own (a replacement, a
// manager): 0 names no one and passes.
void RequireNamedEmployee(TSimStore& Store, std::int64_t EmpId);

// The server's date: a stored "server_date" (days as text) fixes it for
// tests; otherwise today.
double SimServerDate(TSimStore& Store);

// A TDateTime as the ISO 8601 text of the JSON texts the server returns
// ("2026-11-30T00:00:00.000Z").
std::string IsoDateTime(double Value);

// Text escaped as a JSON string body (quotes not included).
std::string JsonEscaped(const std::string& Text);

// Bytes compressed with zlib (the server's compressed texts and lists).
std::string ZlibCompressed(std::string_view Bytes);
// Bytes as Base64 text, without line breaks.
std::string Base64Text(std::string_view Bytes);

}  // namespace appserver_sim
