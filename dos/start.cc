// DOS starts a .COM at offset 0x100 with every segment register on the
// program segment prefix, the stack pointer at the top of the segment (or of
// the memory there is, if that is less) and nothing else set up.

#include "dos/start.h"

#include <cstdint>

#include "dos/dos_calls.h"

extern "C" {
[[noreturn]] void startProgram();
// Made by the linker script.
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

// The code runs in real mode with 32-bit registers: addresses are 32 bits
// wide, so the high half of the stack pointer must be zero.  The zeroed data
// is cleared here, since DOS leaves whatever memory held before.  If the
// stack would come down into the data, the program stops at once.
__asm__(
    ".section .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    "_start:\n"
    "  cld\n"
    "  movzwl %sp, %esp\n"
    "  cmpl $__stack_floor, %esp\n"
    "  jb 1f\n"
    "  movl $__bss_start, %edi\n"
    "  movl $__bss_end, %ecx\n"
    "  subl %edi, %ecx\n"
    "  xorl %eax, %eax\n"
    "  rep stosb\n"
    "  calll startProgram\n"
    "1:\n"
    "  movw $2f, %dx\n"
    "  movb $0x09, %ah\n"
    "  int $0x21\n"
    "  movw $0x4CFF, %ax\n"
    "  int $0x21\n"
    "2:\n"
    "  .ascii \"not enough memory\\r\\n$\"\n"
    ".text\n");

namespace merivane {
namespace dos {

namespace {

// The command tail in the program segment prefix: its length, then the
// bytes, ended by CR.
const std::uintptr_t kCommandTail = 0x80;

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t splitCommandTail(const char* tail, std::size_t length,
                             char* storage, char** arguments) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (count < kMaxArguments) {
    while (i < length && isSeparator(tail[i])) ++i;
    if (i == length) break;
    arguments[count++] = storage;
    while (i < length && !isSeparator(tail[i])) *storage++ = tail[i++];
    *storage++ = '\0';
  }
  return count;
}

}  // namespace dos
}  // namespace merivane

namespace {

char tailCopy[128];
char* arguments[1 + merivane::dos::kMaxArguments + 1];
char programName[] = "merivane";

}  // namespace

void startProgram() {
  for (void (**init)() = __init_array_start; init != __init_array_end; ++init) {
    (*init)();
  }
  const char* tail = reinterpret_cast<const char*>(
      static_cast<std::uintptr_t>(merivane::dos::kCommandTail));
  std::size_t length = static_cast<unsigned char>(tail[0]);
  if (length > 126) length = 126;
  // The tail ends at its CR, whatever the length byte says.
  std::size_t end = 0;
  while (end < length && tail[1 + end] != '\r') ++end;
  arguments[0] = programName;
  std::size_t count =
      merivane::dos::splitCommandTail(tail + 1, end, tailCopy, arguments + 1);
  int status = programMain(static_cast<int>(1 + count), arguments);
  merivane::dos::exit(static_cast<std::uint8_t>(status));
}
