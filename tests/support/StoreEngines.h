// The two engines a store test runs against, as the parameter of one
// fixture: the SQLite file of a folder, or a fresh database on the test
// program's private PostgreSQL server named by the folder's
// TrevloInventory.server (tests/support/PostgresServer.h).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/DatabaseSetup.h"
#include "store/StoreLocation.h"
#include "tests/support/PostgresServer.h"

namespace trevlo::test {

enum class Engine { File, Server };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::File ? "File" : "Server";
}

// Lays a new inventory store (administrator "Administrator", password
// "secret") for folder, ending in a separator: its TrevloInventory.mdb, or a
// fresh server database that its TrevloInventory.server names. Nothing, with
// the reason in skip, when the server cannot run here.
inline std::optional<CStoreLocation> MakeStore(Engine engine, const std::string& folder, std::string& skip) {
  if (engine == Engine::File) {
    CreateInventoryDatabase(folder + kDatabaseFileName, kDefaultAdministrator, "secret");
    return CStoreLocation::File(folder + kDatabaseFileName);
  }
  PostgresServer* server = PostgresServer::Shared(skip);
  if (!server) return std::nullopt;
  const std::string connection = server->FreshInventory();
  std::string error;
  if (!WriteServerFile(folder, connection, error)) {
    skip = error;
    return std::nullopt;
  }
  return CStoreLocation::Server(connection);
}

}  // namespace trevlo::test

// Runs the parameterised suite Suite against both engines.
#define TREVLO_ON_BOTH_ENGINES(Suite)                                                                         \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::trevlo::test::Engine::File,                     \
                                                             ::trevlo::test::Engine::Server),                  \
                           ::trevlo::test::EngineName)
