/*
 * Plain C functions that share no state and answer from their arguments alone, mostly by weighting
 * each by its position, so a caller can tell from the result whether one was lost or swapped.
 */
#include "lazytestlibrary.h"

#include <stdarg.h>
#include <string.h>

long lazytest_weighted_sum(int a, int b, int c, int d, int e, int f, int g, int h)
{
    /* The long factors widen the sum; 1 to 8 in order give 204. */
    return a + 2L * b + 3L * c + 4L * d + 5L * e + 6L * f + 7L * g + 8L * h;
}

size_t lazytest_copy_reversed(const char *text, char *out, size_t capacity)
{
    size_t length = strlen(text);
    /* The terminator needs room too: "stub" takes 5 bytes, and a refusal leaves out untouched. */
    if (length + 1 > capacity)
        return 0;
    for (size_t i = 0; i < length; ++i)
        out[i] = text[length - 1 - i];
    out[length] = '\0';
    return length;
}

double lazytest_mixed(int a, double x, long b, double y, float z, double p, double q, double r,
                      double s, double t, double u, double v)
{
    return a * 1.0 + x * 2 + b * 3.0 + y * 4 + z * 5 + p * 6 + q * 7 + r * 8 + s * 9 + t * 10 + u * 11
           + v * 12;
}

double lazytest_sum_doubles(int count, ...)
{
    va_list list;
    va_start(list, count);
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += va_arg(list, double) * (i + 1);
    va_end(list);
    return sum;
}

LazyTestRecord lazytest_make_record(long seed, double scale, const char *label)
{
    LazyTestRecord record;
    for (int i = 0; i < 5; ++i)
        record.values[i] = seed * (i + 1);
    record.scale = scale;
    /* strncpy adds no terminator when the label fills all 23 bytes. */
    strncpy(record.label, label, sizeof record.label - 1);
    record.label[sizeof record.label - 1] = '\0';
    return record;
}

int lazytest_apply(int (*function)(int), int value)
{
    /* The added 1 shows that the callback's result came back through here. */
    return function(value) + 1;
}
