#include "usage.h"

#include <cstdio>

int main()
{
    std::fputs(burnlet::usage().c_str(), stdout);
    return 0;
}
