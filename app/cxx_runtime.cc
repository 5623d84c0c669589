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

namespace {

// The blocks a run asks for (the strings and nodes of a few games, a
// file's bytes) come from the program's zero-filled data, in classes of
// the powers of two from kSmallest bytes, and a freed one waits on its
// class's list for the next of its size: a run of one list ends before
// malloc's own start, which costs more than all of them, would pay off.
// The program runs one thread.  A block larger than the largest class, or
// one past the arena, is malloc's.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kClasses = 13;  // to 64 KiB
constexpr std::size_t kArenaBytes = 512 * 1024;
constexpr std::size_t kMallocs = kClasses;  // the class of malloc's blocks

// Before each block, its class; 16 bytes, so that the block is aligned as
// malloc's are.
struct alignas(16) BlockHead {
  std::size_t sizeClass;
};

alignas(16) unsigned char arena[kArenaBytes];
std::size_t arenaUsed = 0;
BlockHead* freeBlocks[kClasses];

void* fromMalloc(std::size_t size) {
  void* memory = std::malloc(sizeof(BlockHead) + size);
  if (memory == nullptr) std::abort();
  BlockHead* head = static_cast<BlockHead*>(memory);
  head->sizeClass = kMallocs;
  return head + 1;
}

}  // namespace

void* operator new(std::size_t size) {
  std::size_t sizeClass = 0;
  while (sizeClass < kClasses && (kSmallest << sizeClass) < size) ++sizeClass;
  if (sizeClass == kClasses) return fromMalloc(size);
  BlockHead* head = freeBlocks[sizeClass];
  if (head != nullptr) {
    // A free block keeps the next of its class where its data goes.
    freeBlocks[sizeClass] = *reinterpret_cast<BlockHead**>(head + 1);
    return head + 1;
  }
  const std::size_t bytes = sizeof(BlockHead) + (kSmallest << sizeClass);
  if (kArenaBytes - arenaUsed < bytes) return fromMalloc(size);
  head = reinterpret_cast<BlockHead*>(arena + arenaUsed);
  arenaUsed += bytes;
  head->sizeClass = sizeClass;
  return head + 1;
}

void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  BlockHead* head = static_cast<BlockHead*>(memory) - 1;
  if (head->sizeClass == kMallocs) {
    std::free(head);
    return;
  }
  *reinterpret_cast<BlockHead**>(memory) = freeBlocks[head->sizeClass];
  freeBlocks[head->sizeClass] = head;
}

void operator delete(void* memory, std::size_t) noexcept {
  operator delete(memory);
}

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
