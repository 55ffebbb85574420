/* Lays out a tiny-model DOS program: code, constants, data, bss and stack in
   one 64 KiB segment that starts with the PSP, so that every offset is the
   same from CS, DS, ES and SS. The file is an MZ executable whose load module
   is the image from offset 100h on; its header sets CS and SS to the PSP's
   segment (load segment - 10h) and asks DOS for just the memory the program
   needs. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = 0x4000;
HEADER_SIZE = 32;

SECTIONS
{
  /* The MZ header. It is not loaded; its fields are filled in from the
     layout below. */
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                                /* "MZ" */
    SHORT(__file_size % 512)                     /* bytes in the last page */
    SHORT((__file_size + 511) / 512)             /* 512-byte pages */
    SHORT(0)                                     /* relocations */
    SHORT(HEADER_SIZE / 16)                      /* header paragraphs */
    SHORT(__extra_paragraphs)                    /* minimum extra memory */
    SHORT(__extra_paragraphs)                    /* maximum extra memory */
    SHORT(0xFFF0)                                /* SS: the PSP's segment */
    SHORT(__stack_top)                           /* SP */
    SHORT(0)                                     /* checksum */
    SHORT(_start)                                /* IP */
    SHORT(0xFFF0)                                /* CS: the PSP's segment */
    SHORT(0x1C)                                  /* relocation table */
    SHORT(0)                                     /* overlay */
    LONG(0)                                      /* padding to 32 bytes */
  }

  /* Fields of the PSP, which lies at offset 0 of the segment. */
  __psp_parent_segment = 0x16;
  __psp_environment_segment = 0x2C;
  __psp_command_tail = 0x80;

  .text 0x100 : AT(HEADER_SIZE)
  {
    KEEP(*(.startup))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array :
  {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  __stack_top = ALIGN(__bss_end, 16) + STACK_SIZE;

  __file_size = HEADER_SIZE + __image_end - 0x100;
  __extra_paragraphs = (__stack_top - ALIGN(__image_end, 16)) / 16;

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.dtors .fini_array) }
}

ASSERT(__stack_top <= 0xFFF0, "the program does not fit into one 64 KiB segment")
ASSERT(SIZEOF(.header) == HEADER_SIZE, "the MZ header must be 32 bytes")
