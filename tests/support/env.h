// Environment variables for a test and the programs it starts, with the one call both
// C libraries have (putenv).
#pragma once
#include <string>

// Sets NAME to value; with overwrite false, a value already set is kept (a run's own
// choice, such as the video driver, wins over the test's default).
void SetEnv(const std::string& name, const std::string& value, bool overwrite = true);
