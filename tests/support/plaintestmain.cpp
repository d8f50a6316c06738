// Main of the test programs without Qt 6 (the OBS module's, which links Qt 5): GoogleTest's
// own main, inside a temporary folder of the program's own.
#include "privatetemporaryfolder.h"
#include "skipreport.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const PrivateTemporaryFolder temporary("trevix-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return TestOutcome::reportSkips(RUN_ALL_TESTS());
}
