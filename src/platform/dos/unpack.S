// The unpacker that tools/dospack puts in front of a packed program (the
// code is described in tools/dospack/pack.h). DOS starts it at offset 100h
// with CS = DS = ES = SS = the PSP's segment. It moves itself and the packed
// code to the top of the program's memory, unpacks the image to offset 100h,
// turns the call targets back into displacements, sets the program's stack
// pointer and jumps to the program's entry.
//
// 16-bit code with the 386's 32-bit registers for the range coder, and
// position-independent once moved: only relative jumps and calls, and the
// parameters are read before the move. While it unpacks: SI reads the code,
// DI writes the image, EDX is the range, and BP points to the working memory
// above the moved code (WORK_* below), where the code value, the repeat offset,
// the image's end and the contexts live.

  .code16

// The working memory, by offset from BP.
  .set WORK_CODE, 0       // the coder's code value, a double word
  .set WORK_REPEAT, 4     // the repeat offset
  .set WORK_END, 6        // where the unpacked image ends
  .set WORK_CONTEXTS, 8   // the probabilities, a double word each

// The contexts, numbered as in tools/dospack/pack.cc.
  .set IS_MATCH, 0        // + 1 after a match; IS_REPEAT is two further on
  .set LITERAL_TREE, 3
  .set OFFSET_LOW_TREE, 258
  .set OFFSET_HIGH, 514
  .set LENGTH, 532
  .set REPEAT_LENGTH, 565
  .set CONTEXTS, 598
  .set PROBABILITY_HALF, 1024

#define CONTEXT(n) (WORK_CONTEXTS + 4 * (n))

  .text
  .globl _start
_start:
  jmp begin

// Filled in by dospack, except `contexts`, which dospack checks.
total:      .word 0  // bytes of this stub and the packed code
move_end:   .word 0  // where the moved stub and code end; the working memory starts there
image_end:  .word 0  // where the unpacked image ends
entry:      .word 0  // the program's entry offset
stack:      .word 0  // the program's stack pointer
contexts:   .word CONTEXTS

begin:
  pushw stack
  pushw entry
  mov move_end, %bp
  mov image_end, %ax
  mov %ax, WORK_END(%bp)
  mov total, %cx
  lea -1(%bp), %di
  mov %cx, %si
  add $0xFF, %si  // 100h + total - 1, the last byte
  std
  rep movsb
  cld
  inc %di  // the stub's new start
  lea (unpack - _start)(%di), %ax
  lea (code - _start)(%di), %si
  jmp *%ax

unpack:
  lea CONTEXT(0)(%bp), %di
  mov $CONTEXTS, %cx
  mov $PROBABILITY_HALF, %eax
  rep stosl
  lodsl
  mov %eax, WORK_CODE(%bp)
  or $-1, %edx
  mov $0x100, %di

after_literal:
  lea CONTEXT(IS_MATCH)(%bp), %bx
token:
  cmp WORK_END(%bp), %di
  jae unpacked
  push %bx
  call bit
  pop %bx
  jc match
  lea CONTEXT(LITERAL_TREE)(%bp), %bx
  call tree
  stosb
  jmp after_literal

match:
  add $4 * 2, %bx  // is-repeat, in the same state
  call bit
  jc repeat
  lea CONTEXT(OFFSET_HIGH)(%bp), %bx
  call gamma
  dec %cx
  mov %cl, %ch
  push %cx
  lea CONTEXT(OFFSET_LOW_TREE)(%bp), %bx
  call tree
  pop %cx
  mov %al, %cl
  inc %cx
  mov %cx, WORK_REPEAT(%bp)
  lea CONTEXT(LENGTH)(%bp), %bx
  call gamma
  inc %cx
  jmp copy
repeat:
  lea CONTEXT(REPEAT_LENGTH)(%bp), %bx
  call gamma
copy:
  push %si
  mov %di, %si
  sub WORK_REPEAT(%bp), %si
  rep movsb
  pop %si
  lea CONTEXT(IS_MATCH + 1)(%bp), %bx
  jmp token

// Every 66h E8h pair whose four bytes lie in the image takes the call's
// address back off its target.
unpacked:
  mov $0x100, %di
1:
  lea 5(%di), %ax
  cmp WORK_END(%bp), %ax
  jae 3f
  cmpw $0xE866, (%di)
  jne 2f
  lea 6(%di), %ax
  sub %ax, 2(%di)
  sbbw $0, 4(%di)
  add $5, %di
2:
  inc %di
  jmp 1b
3:
  pop %bx
  pop %sp
  jmp *%bx

// CX := the next gamma-coded number, with BX at its first context.
gamma:
  mov $1, %cx
1:
  call bit
  jc 2f
  add $4, %bx
  call bit
  adc %cx, %cx
  add $4, %bx
  jmp 1b
2:
  ret

// AL := the next byte coded through the tree whose node 1 is 4 bytes above BX.
tree:
  mov $1, %cx
1:
  push %bx
  mov %cx, %ax
  shl $2, %ax
  add %ax, %bx
  call bit
  pop %bx
  adc %cx, %cx
  test %ch, %ch
  jz 1b
  mov %cl, %al
  ret

// CF := the next bit, in the context at BX; changes EAX.
bit:
  cmp $0x1000000, %edx
  jae 1f
  shl $8, %edx
  shll $8, WORK_CODE(%bp)
  lodsb
  mov %al, WORK_CODE(%bp)
1:
  mov %edx, %eax
  shr $11, %eax
  imul (%bx), %eax
  cmp %eax, WORK_CODE(%bp)
  jae 2f
  mov %eax, %edx
  mov $2048, %ax
  sub (%bx), %ax
  shr $5, %ax
  add %ax, (%bx)  // leaves CF clear: a 0
  ret
2:
  sub %eax, %edx
  sub %eax, WORK_CODE(%bp)
  mov (%bx), %ax
  shr $5, %ax
  sub %ax, (%bx)
  stc
  ret

// The packed code follows the stub.
code:

  .section .note.GNU-stack, "", @progbits
