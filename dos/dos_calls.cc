#include "dos/dos_calls.h"

namespace merivane {
namespace dos {

namespace {

// The registers an INT 21h call takes and gives back.
struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
};

std::uint16_t offsetOf(const void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Calls DOS; false when it reports failure with the carry flag.  Memory is
// named as clobbered because DOS reads and writes the buffers it is given.
bool int21(Registers* r) {
  bool carry;
  __asm__ volatile("int $0x21"
                   : "=@ccc"(carry), "+a"(r->ax), "+b"(r->bx), "+c"(r->cx),
                     "+d"(r->dx), "+S"(r->si), "+D"(r->di)
                   :
                   : "memory");
  return !carry;
}

}  // namespace

bool openForReading(const char* path, Handle* handle) {
  Registers r;
  r.ax = 0x3D00;  // read access, compatibility sharing
  r.dx = offsetOf(path);
  if (!int21(&r)) return false;
  *handle = r.ax;
  return true;
}

bool createOrTruncate(const char* path, Handle* handle) {
  Registers r;
  r.ax = 0x3C00;
  r.cx = 0;  // a plain file: no read-only, hidden or system attribute
  r.dx = offsetOf(path);
  if (!int21(&r)) return false;
  *handle = r.ax;
  return true;
}

bool read(Handle handle, char* buffer, std::size_t capacity,
          std::size_t* length) {
  Registers r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(capacity < kMaxTransfer ? capacity
                                                            : kMaxTransfer);
  r.dx = offsetOf(buffer);
  if (!int21(&r)) return false;
  *length = r.ax;
  return true;
}

bool write(Handle handle, const char* data, std::size_t length,
           std::size_t* written) {
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(length);
  r.dx = offsetOf(data);
  if (length == 0 || length > kMaxTransfer || !int21(&r)) return false;
  *written = r.ax;
  return true;
}

bool close(Handle handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  return int21(&r);
}

bool trueName(const char* path, char* name) {
  Registers r;
  r.ax = 0x6000;
  r.si = offsetOf(path);
  r.di = offsetOf(name);  // ES:DI, and ES is the program's segment
  return int21(&r);
}

void exit(std::uint8_t status) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x4C00 | status);
  int21(&r);
  __builtin_unreachable();
}

}  // namespace dos
}  // namespace merivane
