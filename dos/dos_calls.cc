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

// Calls DOS; when it reports failure with the carry flag, AX holds the
// error code.  Memory is named as clobbered because DOS reads and writes
// the buffers it is given.
Error int21(Registers* r) {
  bool carry;
  __asm__ volatile("int $0x21"
                   : "=@ccc"(carry), "+a"(r->ax), "+b"(r->bx), "+c"(r->cx),
                     "+d"(r->dx), "+S"(r->si), "+D"(r->di)
                   :
                   : "memory");
  // A failure without a code would read as success.
  if (carry) return r->ax != kNoError ? r->ax : 0xFFFF;
  return kNoError;
}

// A call that gives a handle in AX.
Error openWith(Registers* r, const char* path, Handle* handle) {
  r->dx = offsetOf(path);
  const Error error = int21(r);
  if (error == kNoError) *handle = r->ax;
  return error;
}

}  // namespace

Error openForReading(const char* path, Handle* handle) {
  Registers r;
  r.ax = 0x3D00;  // read access, compatibility sharing
  return openWith(&r, path, handle);
}

Error createOrTruncate(const char* path, Handle* handle) {
  Registers r;
  r.ax = 0x3C00;
  r.cx = 0;  // a plain file: no read-only, hidden or system attribute
  return openWith(&r, path, handle);
}

Error read(Handle handle, char* buffer, std::size_t capacity,
           std::size_t* length) {
  Registers r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(capacity < kMaxTransfer ? capacity
                                                            : kMaxTransfer);
  r.dx = offsetOf(buffer);
  const Error error = int21(&r);
  if (error == kNoError) *length = r.ax;
  return error;
}

Error write(Handle handle, const char* data, std::size_t length,
            std::size_t* written) {
  // Invalid function: no such write is made.
  if (length == 0 || length > kMaxTransfer) return 0x0001;
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(length);
  r.dx = offsetOf(data);
  const Error error = int21(&r);
  if (error == kNoError) *written = r.ax;
  return error;
}

Error cutAtPosition(Handle handle) {
  Registers r;
  r.ax = 0x4000;
  r.bx = handle;
  return int21(&r);
}

Error seek(Handle handle, SeekFrom from, std::uint32_t offset,
           std::uint32_t* position) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x4200 | static_cast<std::uint8_t>(from));
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(offset >> 16);
  r.dx = static_cast<std::uint16_t>(offset);
  const Error error = int21(&r);
  if (error == kNoError) {
    *position = (static_cast<std::uint32_t>(r.dx) << 16) | r.ax;
  }
  return error;
}

Error close(Handle handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  return int21(&r);
}

Error duplicate(Handle handle, Handle* copy) {
  Registers r;
  r.ax = 0x4500;
  r.bx = handle;
  const Error error = int21(&r);
  if (error == kNoError) *copy = r.ax;
  return error;
}

Error deviceInformation(Handle handle, std::uint16_t* information) {
  Registers r;
  r.ax = 0x4400;
  r.bx = handle;
  const Error error = int21(&r);
  if (error == kNoError) *information = r.dx;
  return error;
}

Error trueName(const char* path, char* name) {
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
