// What merivane-export takes of the C++ runtime beyond the library's
// templates, made here so that the program needs the C library alone.
//
// The program uses no exceptions: where the C++ library would throw (no
// memory left, a string longer than a string can be), the program ends at
// once, as a failed allocation ends any program that does not catch it.
// Linked with these, the library's code that the program does use (its
// strings and trees) draws in none of the exception machinery, whose
// unwinder and thread-local state would need the dynamic loader's own
// library at start-up.

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) std::abort();
  return memory;
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace std {

void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
// A check of the library's that fails (a bound passed) is a fault of this
// program too.
void __glibcxx_assert_fail(const char*, int, const char*,
                           const char*) noexcept {
  std::abort();
}

}  // namespace std

// A call of a pure virtual function is a fault of this program.
extern "C" void __cxa_pure_virtual() { std::abort(); }

// The guards of function-local statics.  The program runs one thread, so
// a static is first made with no lock; the library's guards would draw in
// its exceptions.  A guard's first byte set means the static is made, as
// the code that checks it inline reads it.
extern "C" int __cxa_guard_acquire(unsigned char* guard) {
  return *guard == 0 ? 1 : 0;
}
extern "C" void __cxa_guard_release(unsigned char* guard) { *guard = 1; }
extern "C" void __cxa_guard_abort(unsigned char*) {}
