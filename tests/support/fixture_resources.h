// The fixture resource file of the tests (tests/support/fixture.rsrc).
#pragma once

#include <string>

// The folder of the tests' fixtures (tests/support): ZELKOVAR_TEST_FIXTURES
// when it is set, else the one of the source tree the tests were built
// from, so that a test program run by hand finds them too.
std::string TestFixturesFolder();

// Makes fixture.rsrc the application resource file; a fatal test failure
// when it cannot. Call it as ASSERT_NO_FATAL_FAILURE(useFixtureResources()).
void useFixtureResources();

// Makes the application resource file (resources/Zelkovar.rsrc) the one in
// force, for tests of what the program reads from it.
void useApplicationResources();
