#pragma once

#include <QString>

// Whether this display lets the program simulate input (XTest) and watch it (XInput 2.2 or
// later): the Linux counterpart of asking for the input-monitoring permission. The result is
// logged; nothing is asked of the user.
class InputMonitorProbe
{
public:
    struct Result
    {
        bool xtest = false;
        bool xinput2 = false;
        QString text; // the logged line
    };
    static Result check();
    // check() and the log line; true when both are there.
    static bool probe();
};
