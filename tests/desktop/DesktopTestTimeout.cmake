# Read by ctest after the discovered tests of desktop_tests are defined.
set_tests_properties(ManagerOnXvfb.AdministratorLogsInOpensAllSoftwareOfALargeDatabaseAndQuits PROPERTIES TIMEOUT 1800)
