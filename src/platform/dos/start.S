// The program's first instructions and the few routines that cannot be C++:
// the Ctrl-Break handler and the call of an interrupt through its vector.
//
// The C++ code runs in 16-bit real mode with 32-bit operands: calls and
// returns move 32-bit addresses, and ESP must have a zero high half. Every
// routine here that C++ calls is entered with CALLL and left with RETL, and
// takes its arguments in EAX and EDX (regparm).

  .code16

// Entry, with CS = DS = ES = SS = the PSP's segment (see dos.ld).
//
// The processor is checked first, with 8086 instructions only, up to
// DosCpuChecked: on an 8086 or a 286 the 32-bit code further on would hang
// the machine or run as garbage. Flags bits 12-15 cannot be cleared on an
// 8086; bits 12-14 cannot be set on a 286 in real mode.
  .section .startup, "ax"
  .globl _start
_start:
  pushf
  pop %bx
  mov %bx, %ax
  and $0x0FFF, %ax
  push %ax
  popf
  pushf
  pop %ax
  and $0xF000, %ax
  cmp $0xF000, %ax
  je 8f
  mov %bx, %ax
  or $0x7000, %ax
  push %ax
  popf
  pushf
  pop %ax
  push %bx
  popf
  test $0x7000, %ax
  jnz DosCpuChecked
8:
  mov $DosCpuMessage, %dx
  mov $0x09, %ah
  int $0x21
  mov $0x4CFF, %ax
  int $0x21

  .globl DosCpuChecked
DosCpuChecked:
  cli
  mov %cs, %ax
  mov %ax, %ds
  mov %ax, %es
  mov %ax, %ss
  movl $__stack_top, %esp
  sti
  cld

  // DOS does not clear the memory it hands out. Four bytes at a time; the
  // last store may reach up to three bytes past the bss, into the stack,
  // which is not in use yet.
  mov $__bss_start, %di
  mov $__bss_end + 3, %cx
  sub %di, %cx
  shr $2, %cx
  xor %eax, %eax
  rep stosl

  // Static constructors, in link order.
  mov $__init_array_start, %si
1:
  cmp $__init_array_end, %si
  jae 2f
  calll *(%si)
  add $4, %si
  jmp 1b
2:
  calll DosMain
  // DosMain ends the program; it never comes back here.
  hlt

  .text

// Installed on interrupt 23h, which DOS calls when it notices Ctrl-C or
// Ctrl-Break. It only raises a flag, which console output looks at, and
// returns with IRET, so that DOS goes on with its function.
  .globl DosBreakHandler
DosBreakHandler:
  movb $1, %cs:DosBreakFlag
  iret

// void DosCallVector(uint32_t vector, Registers* registers), regparm(2).
// Calls the far address `vector` as an interrupt handler (flags pushed, then
// a far call), with AX, BX, CX and DX loaded from the record and stored back
// into it afterwards; SI, DI and BP go in as zero. The offsets below follow
// platform::Registers in machine.h, one word per field in its order; change
// both together. Every other register is saved around the call: some video
// BIOSes lose BP or DS when they scroll.
  .globl DosCallVector
DosCallVector:
  pushl %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  push %ds
  push %es
  mov %eax, %cs:vector
  mov %dx, %cs:record

  mov %dx, %bx
  mov 0(%bx), %ax
  mov 4(%bx), %cx
  mov 6(%bx), %dx
  mov 2(%bx), %bx
  xor %si, %si
  xor %di, %di
  xor %bp, %bp

  pushf
  lcall *%cs:vector

  // The handler may have changed DS, so the record is reached through CS,
  // which in this program is the same segment.
  push %bx
  mov %cs:record, %bx
  popw %cs:2(%bx)
  mov %ax, %cs:0(%bx)
  mov %cx, %cs:4(%bx)
  mov %dx, %cs:6(%bx)

  pop %es
  pop %ds
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  cld
  retl

  .section .rodata
DosCpuMessage:
  .ascii "TAMRIK needs an 80386 or later processor\r\n$"

  .data
  .globl DosBreakFlag
DosBreakFlag:
  .byte 0
  .balign 2
vector:
  .long 0
record:
  .word 0

  .section .note.GNU-stack, "", @progbits
