// Main of the test programs without Qt 6 (the OBS module's, which links Qt 5): GoogleTest in a
// temporary folder of the program's own, with child processes kept on loopback.
#include "loopbackenvironment.h"
#include "privatetemporaryfolder.h"
#include "skipreport.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const PrivateTemporaryFolder temporary("trevix-tests");
    TestEnvironment::keepChildConnectionsOnLoopback();
    ::testing::InitGoogleTest(&argc, argv);
    return TestOutcome::reportSkips(RUN_ALL_TESTS(), argv[0]);
}
