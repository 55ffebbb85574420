// The program's first instructions and the few routines that cannot be C++:
// the Ctrl-Break handler and the call of an interrupt through its vector.
//
// The C++ code runs in 16-bit real mode with 32-bit operands: calls and
// returns move 32-bit addresses, and ESP must have a zero high half. Every
// routine here that C++ calls is entered with CALLL and left with RETL, and
// takes its arguments in EAX, EDX and ECX (regparm).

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
  // DOS's Ctrl-C exit (interrupt 23h) is hooked, so that DOS never ends the
  // program behind the exit procedures' back. DOS puts the vector back from
  // the PSP when the program ends, however it ends.
  mov $0x2523, %ax
  mov $DosBreakHandler, %dx
  int $0x21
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

// Registers DosInterrupt(Registers registers, uint8_t number), regparm(3).
// Calls the handler of interrupt `number` through its vector, the way INT
// does, with AX, BX, CX and DX as given and SI, DI and BP zero; an empty
// vector has no handler, and the registers come back as they went in. The
// registers travel as a Registers value does (machine.h): AX and BX in EAX's
// low and high halves, CX and DX in EDX's, both ways. Every other register
// is saved around the call: some video BIOSes lose BP or DS when they scroll.
  .globl DosInterrupt
DosInterrupt:
  pushl %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  push %ds
  push %es
  xor %si, %si
  mov %si, %fs
  movzbw %cl, %si
  shl $2, %si
  cmpl $0, %fs:(%si)
  je 1f

  // The handler's IRET comes back to 2f; its address is taken as a far
  // return to it.
  pushf
  push %cs
  push $2f
  pushl %fs:(%si)
  mov %eax, %ebx
  shr $16, %ebx
  mov %edx, %ecx
  shr $16, %edx
  xor %si, %si
  xor %di, %di
  xor %bp, %bp
  lret
2:
  shl $16, %ebx
  mov %ax, %bx
  mov %ebx, %eax
  shl $16, %edx
  mov %cx, %dx
1:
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

  .section .note.GNU-stack, "", @progbits
