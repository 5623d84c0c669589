/* MERIVANE.COM: one 64 KiB segment that DOS loads at offset 0x100, behind
   the program segment prefix.  CS, DS, ES and SS all name that segment, so
   an address is an offset in it.  The image holds the start-up code first,
   then code, constants and data; the zeroed data (the line buffers among
   them) and the stack lie behind the image, up to the end of the segment. */

OUTPUT_FORMAT(binary)
ENTRY(_start)

/* Room the stack needs below the top of the segment. */
STACK_SIZE = 8192;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : {
    *(.data .data.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
  }
  __image_end = .;
  .bss (NOLOAD) : {
    . = ALIGN(4);
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  /* The lowest stack pointer the program may run with. */
  __stack_floor = __bss_end + STACK_SIZE;
  ASSERT(__stack_floor <= 0xFFFE, "code, data, buffers and stack exceed 64 KiB")

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .comment .note .note.* .fini_array* .dtors)
  }
}
