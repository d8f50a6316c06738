#pragma once
// The start's timing log: each step of the start writes "Start timing: <step> <ms> ms" (time
// since the process began, from the kernel's start time) to the log file, so a slow start
// says where its time went without a profiler.
class StartTiming
{
public:
    // Milliseconds since this process began.
    static double sinceProcessStart();
    static void mark(const char *step);
};
