/* Stands in for a library Trevix loads on first use, but cannot be loaded: it needs a library
   the loader does not find. */
long lazytest_weighted_sum(int a, int b, int c, int d, int e, int f, int g, int h);

long trevix_unloadable(void)
{
    return lazytest_weighted_sum(1, 1, 1, 1, 1, 1, 1, 1);
}
