/* Linked into every program of the sanitizer build (scripts/test-asan.sh): libraries stay
   mapped until the program ends. The leak check runs then and names each frame of a block's
   allocation by its library; a library unloaded before (the OpenGL driver goes with the
   application object) would leave frames without a name, which no entry of scripts/lsan.supp
   could name. The program's dlclose comes before the C library's for every library. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
