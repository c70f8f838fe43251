// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
/* Prints what kolt/help.h declares as the compiler places it in memory, for the
 * bindings' tests to hold their own declarations to: each struct's size
 * and each member's offset and size, each status's value, the constants and
 * the version. One item a line, fields separated by blanks:
 *
 *   struct NAME SIZE
 *   member STRUCT NAME OFFSET SIZE
 *   status NAME VALUE            (NAME less KOLT_HELP_)
 *   constant NAME VALUE
 */
#include <kolt/help.h>
#include <stdio.h>

// The # operator prints the type's name exactly as main spells it, and sizeof takes that same
// spelling, so a printed name cannot drift from the type measured. A type that the header does not
// declare stops the compile instead of printing a wrong line.
#define STRUCT(type) printf("struct %s %zu\n", #type, sizeof(type))
// The null pointer inside sizeof is never followed, because the operand is not evaluated; no
// object of the type is needed. Padding shows as a gap between one member's offset plus size and
// the next member's offset.
#define MEMBER(type, member)                                               \
  printf("member %s %s %zu %zu\n", #type, #member, offsetof(type, member), \
         sizeof(((type*)0)->member))
// Neither # nor ## expands its operand first, so STATUS(OK) prints "OK" while the value comes from
// KOLT_HELP_OK. The cast matches %d whatever integer type the compiler gives the status.
#define STATUS(name) printf("status %s %d\n", #name, (int)KOLT_HELP_##name)
// The constants need not share a type in C, so the cast gives them the one type that %lu expects.
#define CONSTANT(name) printf("constant %s %lu\n", #name, (unsigned long)KOLT_HELP_##name)

int main(void) {
  // The members are listed by hand: a member added to a struct in the header also needs a MEMBER
  // line here, or at most the struct's size hints at it.
  STRUCT(kolt_help_paragraph);
  MEMBER(kolt_help_paragraph, size);
  MEMBER(kolt_help_paragraph, wrapped);
  // This is a pointer, so its size and what follows it depend on the target; the output holds for
  // the compiler and target that built this program.
  MEMBER(kolt_help_paragraph, text);
  MEMBER(kolt_help_paragraph, length);
  STRUCT(kolt_help_cross_reference);
  MEMBER(kolt_help_cross_reference, size);
  MEMBER(kolt_help_cross_reference, offset);
  MEMBER(kolt_help_cross_reference, length);
  MEMBER(kolt_help_cross_reference, target);
  MEMBER(kolt_help_cross_reference, resolved);
  STRUCT(kolt_help_laid_out_reference);
  MEMBER(kolt_help_laid_out_reference, size);
  MEMBER(kolt_help_laid_out_reference, index);
  MEMBER(kolt_help_laid_out_reference, target);
  MEMBER(kolt_help_laid_out_reference, resolved);
  MEMBER(kolt_help_laid_out_reference, span_count);
  STRUCT(kolt_help_span);
  MEMBER(kolt_help_span, size);
  MEMBER(kolt_help_span, line);
  MEMBER(kolt_help_span, first_column);
  MEMBER(kolt_help_span, end_column);
  MEMBER(kolt_help_span, first_byte);
  MEMBER(kolt_help_span, end_byte);
  STRUCT(kolt_help_topic_contents);
  MEMBER(kolt_help_topic_contents, size);
  MEMBER(kolt_help_topic_contents, position);
  MEMBER(kolt_help_topic_contents, end);
  MEMBER(kolt_help_topic_contents, context_numbers);
  MEMBER(kolt_help_topic_contents, context_number_count);
  MEMBER(kolt_help_topic_contents, text);
  MEMBER(kolt_help_topic_contents, text_length);
  MEMBER(kolt_help_topic_contents, paragraphs);
  MEMBER(kolt_help_topic_contents, paragraph_count);
  MEMBER(kolt_help_topic_contents, paragraph_fields);
  MEMBER(kolt_help_topic_contents, cross_references);
  MEMBER(kolt_help_topic_contents, cross_reference_count);
  MEMBER(kolt_help_topic_contents, cross_reference_fields);
  // The parts of a block are found by offsets from the block's start, not by pointers, so a reader
  // of a copied block depends on these exact positions.
  STRUCT(kolt_help_topic_block_header);
  MEMBER(kolt_help_topic_block_header, header_size);
  MEMBER(kolt_help_topic_block_header, position);
  MEMBER(kolt_help_topic_block_header, end);
  MEMBER(kolt_help_topic_block_header, context_number_count);
  MEMBER(kolt_help_topic_block_header, context_numbers);
  MEMBER(kolt_help_topic_block_header, text_length);
  MEMBER(kolt_help_topic_block_header, text);
  MEMBER(kolt_help_topic_block_header, paragraph_count);
  MEMBER(kolt_help_topic_block_header, paragraph_bounds);
  MEMBER(kolt_help_topic_block_header, paragraph_flags);
  MEMBER(kolt_help_topic_block_header, cross_reference_count);
  MEMBER(kolt_help_topic_block_header, cross_references);
  MEMBER(kolt_help_topic_block_header, cross_reference_size);
  STRUCT(kolt_help_block_cross_reference);
  MEMBER(kolt_help_block_cross_reference, offset);
  MEMBER(kolt_help_block_cross_reference, length);
  MEMBER(kolt_help_block_cross_reference, target);
  MEMBER(kolt_help_block_cross_reference, resolved);
  MEMBER(kolt_help_block_cross_reference, reserved);
  STATUS(OK);
  STATUS(CANNOT_OPEN);
  STATUS(CANNOT_READ);
  STATUS(NOT_HELP_FILE);
  STATUS(DAMAGED);
  STATUS(NO_SUCH_TOPIC);
  STATUS(INVALID_ARGUMENT);
  STATUS(INVALID_HANDLE);
  STATUS(OUT_OF_MEMORY);
  STATUS(FAILED_OPEN);
  CONSTANT(UNRESOLVED_TARGET);
  CONSTANT(VERSION_MAJOR);
  CONSTANT(VERSION_MINOR);
  CONSTANT(VERSION_PATCH);
  CONSTANT(VERSION_NUMBER);
  return 0;
}
