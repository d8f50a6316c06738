/* A module whose constructor makes a first call through a stub of the program that loads it:
   the call runs while the dynamic loader holds its lock. */
long trevix_lazy_first_call_in_constructor(void);

__attribute__((constructor)) static void firstCallWhileLoaded(void)
{
    trevix_lazy_first_call_in_constructor();
}
