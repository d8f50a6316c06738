#pragma once

// A small shared library the lazy-loading tests call only through generated stubs: each
// function takes its arguments the way one kind of C function does (integers past the
// registers, pointers, doubles mixed with integers and past the vector registers, a variadic
// list of doubles, a large structure returned through memory, a callback).
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LazyTestRecord
{
    long values[5];
    double scale;
    char label[24];
} LazyTestRecord;

long lazytest_weighted_sum(int a, int b, int c, int d, int e, int f, int g, int h);
size_t lazytest_copy_reversed(const char *text, char *out, size_t capacity);
double lazytest_mixed(int a, double x, long b, double y, float z, double p, double q, double r,
                      double s, double t, double u, double v);
double lazytest_sum_doubles(int count, ...);
LazyTestRecord lazytest_make_record(long seed, double scale, const char *label);
int lazytest_apply(int (*function)(int), int value);

#ifdef __cplusplus
}
#endif
