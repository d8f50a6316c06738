// A module for the loader's tests: one entry point that counts its calls, one that answers
// nothing.
#include <QtGlobal>

namespace {

int g_calls = 0;

} // namespace

extern "C" Q_DECL_EXPORT int *trevixLoaderTestModule()
{
    ++g_calls;
    return &g_calls;
}

extern "C" Q_DECL_EXPORT int *trevixLoaderTestNothing()
{
    return nullptr;
}
