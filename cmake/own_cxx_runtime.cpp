// Compiled into each shared library that carries its own copy of libstdc++
// (cmake/CxxRuntime.cmake). That copy allocates an emergency pool for
// exceptions (about 70 KiB) when the library is loaded and never frees it,
// so a host that loads and unloads the library would lose the pool each
// time. The runtime's own release call, made when the library is unloaded,
// gives it back.
#include <cstddef>  // defines __GLIBCXX__ when the runtime is libstdc++

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
// The runtime's own name for it, reserved as all of the runtime's names are.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __freeres() noexcept;
}

namespace {
__attribute__((destructor)) void ReleaseOwnCxxRuntime() { __gnu_cxx::__freeres(); }
}  // namespace
#endif
