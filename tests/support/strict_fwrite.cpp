// Every test binary's fwrite refuses a null pointer, even for no bytes at
// all: the C library wants an address there, but glibc's declaration does
// not say so, so no sanitizer would see a writer that hands it one (an
// empty vector's data()).  The call is then handed on to the C library.
// The function is defined under another name and given fwrite's symbol,
// so that the compiler, which takes the argument of the builtin fwrite to
// be non-null, keeps the check.
#include <cstdio>
#include <cstdlib>

extern "C" std::size_t checked_fwrite(const void* bytes, std::size_t size, std::size_t count,
                                      std::FILE* f) __asm__("fwrite");

extern "C" std::size_t checked_fwrite(const void* bytes, std::size_t size, std::size_t count, std::FILE* f) {
  if (!bytes) {
    std::fputs("fwrite was handed a null pointer\n", stderr);
    std::abort();
  }
  return fwrite_unlocked(bytes, size, count, f);
}
