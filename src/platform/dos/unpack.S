// The unpacker that tools/dospack puts in front of a packed program (the
// code is described in tools/dospack/pack.h). DOS starts it at offset 100h
// with CS = DS = ES = SS = the PSP's segment. It moves itself and the packed
// code to the top of the program's memory, unpacks the image to offset 100h,
// sets the program's stack pointer and jumps to the program's entry.
//
// Plain 16-bit code, and position-independent once moved: only relative
// jumps and calls, and the parameters are read before the move.

  .code16
  .text
  .globl _start
_start:
  jmp begin

// Filled in by dospack.
total:      .word 0  // bytes of this stub and the packed code
move_end:   .word 0  // where the moved stub and code end
image_end:  .word 0  // where the unpacked image ends
entry:      .word 0  // the program's entry offset
stack:      .word 0  // the program's stack pointer

begin:
  pushw stack
  pushw entry
  mov image_end, %bp
  mov total, %cx
  mov move_end, %di
  dec %di
  mov %cx, %si
  add $0xFF, %si  // 100h + total - 1, the last byte
  std
  rep movsb
  cld
  inc %di  // the stub's new start
  lea (unpack - _start)(%di), %ax
  lea (code - _start)(%di), %si
  mov $0x100, %di
  jmp *%ax

unpack:
  mov $0x80, %dl  // no bits left: the next one comes with a new byte
next:
  cmp %bp, %di
  jae done
  call bit
  jc match
  movsb  // a literal
  jmp next
match:
  call gamma
  dec %cx
  mov %cl, %ch
  lodsb
  mov %al, %cl  // CX = offset - 1
  push %cx
  call gamma
  inc %cx  // CX = length
  pop %ax
  push %si
  mov %di, %si
  sub %ax, %si
  dec %si
  rep movsb
  pop %si
  jmp next
done:
  pop %bx
  pop %sp
  jmp *%bx

// CX := the next gamma-coded number.
gamma:
  mov $1, %cx
1:
  call bit
  jc 2f
  call bit
  adc %cx, %cx
  jmp 1b
2:
  ret

// CF := the next bit. DL holds the bits left with a 1 below them as an end
// mark; when only the mark is left, the next byte of the code comes in.
bit:
  add %dl, %dl
  jnz 1f
  mov (%si), %dl
  inc %si
  adc %dl, %dl
1:
  ret

// The packed code follows the stub.
code:

  .section .note.GNU-stack, "", @progbits
