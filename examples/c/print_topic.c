// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
/* print_topic HELP-FILE NUMBER [WIDTH]: prints the topic that the context
 * number leads to, laid out as kolt's viewer lays it out in a window of
 * WIDTH columns (72 if not given), with each cross-reference in brackets
 * and, below the text, where each one leads.
 *
 * A small program on the C interface of libkolt-help (kolt/help.h). */
#include <kolt/help.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Prints a line with "[" and "]" around the bytes that cross-references
 * show on it. */
static void print_line(const kolt_help_layout* layout, size_t line_index, const char* text,
                       size_t length) {
  size_t references = 0, reference, span_index, at;
  kolt_help_layout_reference_count(layout, &references);
  for (at = 0; at <= length; ++at) {
    for (reference = 0; reference < references; ++reference) {
      kolt_help_laid_out_reference laid_out = KOLT_HELP_LAID_OUT_REFERENCE_INIT;
      kolt_help_layout_reference(layout, reference, &laid_out);
      for (span_index = 0; span_index < laid_out.span_count; ++span_index) {
        kolt_help_span span = KOLT_HELP_SPAN_INIT;
        kolt_help_layout_span(layout, reference, span_index, &span);
        if (span.line != line_index) continue;
        if (span.end_byte == at) putchar(']');
        if (span.first_byte == at) putchar('[');
      }
    }
    if (at < length) putchar(text[at]);
  }
  putchar('\n');
}

static int fail(const char* message) {
  fprintf(stderr, "print_topic: %s\n", message);
  return 1;
}

int main(int argc, char** argv) {
  kolt_help_file* file = NULL;
  kolt_help_topic* topic = NULL;
  kolt_help_layout* layout = NULL;
  size_t width = 72, count = 0, i;
  long number;
  int status = 0;

  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: print_topic HELP-FILE NUMBER [WIDTH]\n");
    return 2;
  }
  number = strtol(argv[2], NULL, 10);
  if (argc == 4) width = (size_t)strtoul(argv[3], NULL, 10);
  if (number < 0 || number > 65535) return fail("the context number is from 0 to 65535.");

  if (kolt_help_open(argv[1], &file) != KOLT_HELP_OK) {
    status = fail(kolt_help_file_error(file));
  } else if (kolt_help_find_topic(file, (uint16_t)number, &topic) != KOLT_HELP_OK) {
    status = fail(kolt_help_file_error(file));
  } else if (kolt_help_topic_layout(topic, width, &layout) != KOLT_HELP_OK) {
    status = fail(kolt_help_topic_error(topic));
  } else {
    kolt_help_layout_line_count(layout, &count);
    for (i = 0; i < count; ++i) {
      const char* text;
      size_t length;
      kolt_help_layout_line(layout, i, &text, &length);
      print_line(layout, i, text, length);
    }
    kolt_help_topic_cross_reference_count(topic, &count);
    if (count > 0) printf("\n");
    for (i = 0; i < count; ++i) {
      kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
      const char* text;
      size_t length;
      kolt_help_topic_cross_reference(topic, i, &reference);
      kolt_help_topic_text(topic, &text, &length);
      printf("%zu. ", i + 1);
      if (reference.offset >= 1 && (size_t)reference.offset - 1 + reference.length <= length) {
        size_t k;
        for (k = 0; k < reference.length; ++k) {
          char c = text[reference.offset - 1 + (int)k];
          putchar(c == '\xFF' ? ' ' : c);
        }
      }
      if (reference.resolved) {
        printf(": topic %u\n", (unsigned)reference.target);
      } else {
        printf(": not defined\n");
      }
    }
  }
  kolt_help_layout_free(layout);
  kolt_help_topic_free(topic);
  kolt_help_file_free(file);
  return status;
}
