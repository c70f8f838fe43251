// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
/* The C interface as a C program uses it, against help files that kolt
 * compiled (tests/data/tools/showcase.hlp, whose contents kolt-dump's golden
 * dump spells out) and against damaged ones.
 *
 * Usage: c_interface_test SHOWCASE.HLP GOOD.HLP
 * Prints each failed check and ends with exit code 1 if there was one. */

#include <kolt/help.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Exercises the help library's C functions on two given files and compares statuses, texts and
// numbers with values fixed in the code. main stores the two paths and runs the tests one after
// another; a test opens its own handles, asks for topics and layouts through them and frees them,
// so nothing but the paths and this counter is shared. The checking macros print a failure, add to
// the counter and let the test go on, which is why loops and copies below guard themselves as
// well. main turns the counter into the exit code at the end.
static int failures = 0;

// The do/while (0) makes the macro one statement, so it can be followed by a semicolon and stand
// in an if without braces. A failed condition does not leave the test: the lines after it still
// run.
#define CHECK(condition)                                             \
  do {                                                               \
    if (!(condition)) {                                              \
      printf("%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                    \
    }                                                                \
  } while (0)

// The call is made once and its status kept in got_, since the macro needs it for both the
// comparison and the message. Writing the call directly in both places would open or find a handle
// twice.
#define CHECK_STATUS(call, expected)                                        \
  do {                                                                      \
    kolt_help_status got_ = (call);                                         \
    if (got_ != (expected)) {                                               \
      printf("%s:%d: %s gave %s, not %s\n", __FILE__, __LINE__, #call,      \
             kolt_help_status_text(got_), kolt_help_status_text(expected)); \
      ++failures;                                                           \
    }                                                                       \
  } while (0)

// Both arguments must be strings, not NULL, because they go straight to strcmp. The underscore in
// actual_ keeps it apart from the variables that callers pass in.
#define CHECK_TEXT(actual, expected)                                                  \
  do {                                                                                \
    const char* actual_ = (actual);                                                   \
    if (strcmp(actual_, (expected)) != 0) {                                           \
      printf("%s:%d: \"%s\", not \"%s\"\n", __FILE__, __LINE__, actual_, (expected)); \
      ++failures;                                                                     \
    }                                                                                 \
  } while (0)

// Set by main before the first test runs; open_showcase depends on it.
static const char* showcase_path;
// Read into memory by test_damaged_bytes, which does its damage to that copy, so the file on disk
// stays as it was.
static const char* good_path;

// Gives the whole file in a malloc'd buffer that the caller frees. When the file cannot be opened
// it returns NULL and leaves length unset. Binary mode matters: offsets into the buffer must be
// offsets into the file, with no line end translated.
static char* read_file(const char* path, size_t* length) {
  FILE* in = fopen(path, "rb");
  char* bytes = NULL;
  long size;
  if (in == NULL) return NULL;
  fseek(in, 0, SEEK_END);
  size = ftell(in);
  fseek(in, 0, SEEK_SET);
  bytes = malloc((size_t)size);
  *length = fread(bytes, 1, (size_t)size, in);
  fclose(in);
  return bytes;
}

// The caller frees the handle. A failed opening is counted, and whatever handle the library gave
// is still returned.
static kolt_help_file* open_showcase(void) {
  kolt_help_file* file = NULL;
  CHECK_STATUS(kolt_help_open(showcase_path, &file), KOLT_HELP_OK);
  return file;
}

static void test_index_and_topic(void) {
  kolt_help_file* file = open_showcase();
  const uint16_t* numbers = NULL;
  size_t count = 0;
  kolt_help_topic* topic = NULL;
  int32_t position = 0, end = 0;
  kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
  kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
  const char* text = NULL;
  size_t length = 0;
  // Rows are size, offset, length, target, resolved. The second and third stand for
  // cross-references to topics that do not exist: resolved is 0 and the target is 0xFFFF.
  static const kolt_help_cross_reference expected[] = {
      {sizeof(kolt_help_cross_reference), 14, 11, 21, 1},
      {sizeof(kolt_help_cross_reference), 27, 7, 0xFFFF, 0},
      {sizeof(kolt_help_cross_reference), 39, 9, 0xFFFF, 0},
      {sizeof(kolt_help_cross_reference), 160, 7, 65313, 1}};
  size_t i;

  CHECK_STATUS(kolt_help_file_context_numbers(file, &numbers, &count), KOLT_HELP_OK);
  // The count is tested first, so a shorter list is not indexed past its end. Numbers are not one
  // to a topic: 3 and 20 both lead to the topic found next.
  CHECK(count == 4 && numbers[0] == 3 && numbers[1] == 20 && numbers[2] == 21 &&
        numbers[3] == 65313);

  CHECK_STATUS(kolt_help_find_topic(file, 20, &topic), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_topic_position(topic, &position, &end), KOLT_HELP_OK);
  CHECK(position == 69 && end == 268);
  CHECK_STATUS(kolt_help_topic_context_numbers(topic, &numbers, &count), KOLT_HELP_OK);
  CHECK(count == 2 && numbers[0] == 3 && numbers[1] == 20);

  CHECK_STATUS(kolt_help_topic_paragraph_count(topic, &count), KOLT_HELP_OK);
  CHECK(count == 2);
  CHECK_STATUS(kolt_help_topic_paragraph(topic, 0, &paragraph), KOLT_HELP_OK);
  // Compares the first 24 bytes: 16 up to "the", the 0xFF byte and 7 for "details". The literal is
  // split after \xFF because the d and e that follow are hexadecimal digits and would be taken
  // into the escape.
  CHECK(paragraph.wrapped && paragraph.length == 103 &&
        memcmp(paragraph.text,
               "Welcome. See the\xFF"
               "details",
               24) == 0);
  CHECK_STATUS(kolt_help_topic_paragraph(topic, 1, &paragraph), KOLT_HELP_OK);
  CHECK(!paragraph.wrapped && paragraph.length == 64 && paragraph.text[0] == '\r');

  CHECK_STATUS(kolt_help_topic_cross_reference_count(topic, &count), KOLT_HELP_OK);
  CHECK(count == 4);
  CHECK_STATUS(kolt_help_topic_text(topic, &text, &length), KOLT_HELP_OK);
  // The text is the two paragraphs end to end: 103 + 64 = 167.
  CHECK(length == 167);
  for (i = 0; i < 4; ++i) {
    CHECK_STATUS(kolt_help_topic_cross_reference(topic, i, &reference), KOLT_HELP_OK);
    CHECK(reference.offset == expected[i].offset && reference.length == expected[i].length &&
          reference.target == expected[i].target && reference.resolved == expected[i].resolved);
  }
  // Read again because the loop left the last cross-reference in the struct.
  CHECK_STATUS(kolt_help_topic_cross_reference(topic, 0, &reference), KOLT_HELP_OK);
  // Offsets of cross-references count from 1, hence the - 1. "Welcome. See " is 13 bytes, so the
  // marked text starts at index 13 and its offset is 14; "the", 0xFF and "details" make the length
  // 11.
  CHECK(memcmp(text + reference.offset - 1,
               "the\xFF"
               "details",
               reference.length) == 0);

  /* A topic owns its data: it outlives the file. */
  kolt_help_file_free(file);
  CHECK_STATUS(kolt_help_topic_text(topic, &text, &length), KOLT_HELP_OK);
  CHECK(length == 167 && memcmp(text, "Welcome.", 8) == 0);
  kolt_help_topic_free(topic);
}

// Steps from topic to topic by taking the end of one as the position of the next: 12, 69, 268,
// 413, and then 462, which is the end of the range and stops the loop. The bound of 8 keeps a
// wrong end position from overrunning the array.
static void test_walk(void) {
  kolt_help_file* file = open_showcase();
  int32_t first = 0, end = 0, position, next = 0;
  int32_t positions[8];
  size_t walked = 0;
  CHECK_STATUS(kolt_help_file_topic_range(file, &first, &end), KOLT_HELP_OK);
  CHECK(first == 12 && end == 462);
  for (position = first; position < end && walked < 8; position = next) {
    kolt_help_topic* topic = NULL;
    CHECK_STATUS(kolt_help_topic_at(file, position, &topic), KOLT_HELP_OK);
    if (topic == NULL) break;
    // Either place may be NULL when the caller does not want that value; here only the end is
    // needed.
    CHECK_STATUS(kolt_help_topic_position(topic, NULL, &next), KOLT_HELP_OK);
    positions[walked++] = position;
    kolt_help_topic_free(topic);
  }
  // walked is compared first, so entries that the loop did not fill are not read.
  CHECK(walked == 4 && positions[0] == 12 && positions[1] == 69 && positions[2] == 268 &&
        positions[3] == 413);
  kolt_help_file_free(file);
}

/* A contents struct as a later header might declare it. */
typedef struct later_contents {
  // Has to be the first member: the library is given its address together with the size of the
  // whole struct, so Added lies within the bytes the caller claims.
  kolt_help_topic_contents Known;
  // Holds a fill pattern during the call, to show that the library writes nothing past the members
  // it knows.
  size_t Added;
} later_contents;

/* One call's contents hold what the calls per paragraph and per
 * cross-reference give, topic for topic, and tell the records' widths. */
static void test_topic_contents(void) {
  kolt_help_file* file = open_showcase();
  int32_t first = 0, end = 0, position, next = 0;
  size_t topics = 0, paragraphs = 0, references = 0, i;
  CHECK_STATUS(kolt_help_file_topic_range(file, &first, &end), KOLT_HELP_OK);
  for (position = first; position < end; position = next) {
    kolt_help_topic* topic = NULL;
    later_contents later;
    kolt_help_topic_contents contents;
    const uint16_t* numbers = NULL;
    size_t count = 0;
    const char* text = NULL;
    size_t text_length = 0;
    CHECK_STATUS(kolt_help_topic_at(file, position, &topic), KOLT_HELP_OK);
    // Without a topic next would not move on, and the loop would ask for the same position without
    // end.
    if (topic == NULL) break;
    // Fills all members with a value that no call would give, so that those the library sets can
    // be told from those it leaves.
    memset(&later, 0xAB, sizeof later);
    later.Known.size = sizeof later;
    CHECK_STATUS(kolt_help_topic_read_contents(topic, &later.Known), KOLT_HELP_OK);
    CHECK(later.Known.size == sizeof(kolt_help_topic_contents));
    // (size_t)-1 / 0xFF is a size_t whose bytes are all 01, and times 0xAB they are all AB,
    // whatever the width of size_t. That is the memset pattern, so Added was not touched.
    CHECK(later.Added == (size_t)-1 / 0xFF * 0xAB);
    contents = later.Known;
    CHECK(contents.position == position);
    CHECK_STATUS(kolt_help_topic_position(topic, NULL, &next), KOLT_HELP_OK);
    CHECK(contents.end == next);
    CHECK_STATUS(kolt_help_topic_context_numbers(topic, &numbers, &count), KOLT_HELP_OK);
    // Compares the pointers, not just the numbers: the contents refer to the same array that the
    // single call gives. The text is held to the same rule below.
    CHECK(contents.context_number_count == count && contents.context_numbers == numbers);
    CHECK_STATUS(kolt_help_topic_text(topic, &text, &text_length), KOLT_HELP_OK);
    CHECK(contents.text == text && contents.text_length == text_length);
    // The widths are counts of int32_t per record: offset, length and wrapped for a paragraph;
    // offset, length, target and resolved for a cross-reference.
    CHECK(contents.paragraph_fields == 3 && contents.cross_reference_fields == 4);

    CHECK_STATUS(kolt_help_topic_paragraph_count(topic, &count), KOLT_HELP_OK);
    CHECK(contents.paragraph_count == count);
    for (i = 0; i < count && i < contents.paragraph_count; ++i) {
      // Steps by the width the library reported instead of a fixed 3, so the walk stays right if
      // records grow at their end.
      const int32_t* record = contents.paragraphs + i * contents.paragraph_fields;
      kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
      CHECK_STATUS(kolt_help_topic_paragraph(topic, i, &paragraph), KOLT_HELP_OK);
      CHECK((size_t)record[0] + (size_t)record[1] <= contents.text_length);
      CHECK((size_t)record[1] == paragraph.length);
      // A paragraph's offset counts from 0 and is added to the text as it stands, unlike a
      // cross-reference's, which counts from 1.
      CHECK(memcmp(contents.text + record[0], paragraph.text, paragraph.length) == 0);
      CHECK(record[2] == (paragraph.wrapped ? 1 : 0));
      ++paragraphs;
    }
    CHECK_STATUS(kolt_help_topic_cross_reference_count(topic, &count), KOLT_HELP_OK);
    CHECK(contents.cross_reference_count == count);
    for (i = 0; i < count && i < contents.cross_reference_count; ++i) {
      const int32_t* record = contents.cross_references + i * contents.cross_reference_fields;
      kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
      CHECK_STATUS(kolt_help_topic_cross_reference(topic, i, &reference), KOLT_HELP_OK);
      CHECK(record[0] == reference.offset && (uint32_t)record[1] == reference.length);
      CHECK(record[2] == reference.target && record[3] == reference.resolved);
      ++references;
    }
    ++topics;
    // The pointers in contents are the topic's own, so they are used only before this free.
    kolt_help_topic_free(topic);
  }
  /* The showcase's four topics, with unwrapped and wrapped paragraphs and
   * resolved and unresolved cross-references. */
  CHECK(topics == 4 && paragraphs > 4 && references > 2);
  kolt_help_file_free(file);
}

/* Every span of a laid-out cross-reference shows, in the line's bytes, the
 * topic's bytes that the cross-reference marks (blanks and 0xFF alike). */
static void test_layout(void) {
  // Lays topic 20 out at 30 columns, checks chosen lines, then rebuilds the text of each
  // cross-reference from its spans and compares it with the topic's bytes.
  kolt_help_file* file = open_showcase();
  kolt_help_topic* topic = NULL;
  kolt_help_layout* layout = NULL;
  size_t count = 0, i, s;
  const char* line = NULL;
  size_t length = 0;
  const char* text = NULL;
  size_t text_length = 0;

  CHECK_STATUS(kolt_help_find_topic(file, 20, &topic), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_topic_text(topic, &text, &text_length), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_topic_layout(topic, 30, &layout), KOLT_HELP_OK);

  CHECK_STATUS(kolt_help_layout_line_count(layout, &count), KOLT_HELP_OK);
  CHECK(count == 9);
  CHECK_STATUS(kolt_help_layout_line(layout, 0, &line, &length), KOLT_HELP_OK);
  // "Missing" would bring the line to 33 columns, past the 30 allowed, so it starts the next one.
  CHECK_TEXT(line, "Welcome. See the details,");
  // The line ends in a NUL that its length does not count.
  CHECK(length == strlen(line));
  CHECK_STATUS(kolt_help_layout_line(layout, 1, &line, NULL), KOLT_HELP_OK);
  CHECK_TEXT(line, "Missing and the index.");
  /* The unwrapped paragraph starts with a line end; its TAB is blanks up to
   * column 24, and what passes the edge goes on to the next line. */
  CHECK_STATUS(kolt_help_layout_line(layout, 4, &line, NULL), KOLT_HELP_OK);
  CHECK_TEXT(line, "");
  CHECK_STATUS(kolt_help_layout_line(layout, 5, &line, NULL), KOLT_HELP_OK);
  // The text before the TAB takes 19 columns, so 5 blanks lead to column 24; "with a" then fills
  // the line to exactly 30, and " tab" is left for the next.
  CHECK_TEXT(line, "  An unwrapped line     with a");
  CHECK_STATUS(kolt_help_layout_line(layout, 6, &line, NULL), KOLT_HELP_OK);
  CHECK_TEXT(line, " tab");
  CHECK_STATUS(kolt_help_layout_line(layout, 8, &line, NULL), KOLT_HELP_OK);
  CHECK_TEXT(line, "e");

  CHECK_STATUS(kolt_help_layout_reference_count(layout, &count), KOLT_HELP_OK);
  CHECK(count == 4);
  for (i = 0; i < count; ++i) {
    kolt_help_laid_out_reference reference = KOLT_HELP_LAID_OUT_REFERENCE_INIT;
    kolt_help_cross_reference stored = KOLT_HELP_CROSS_REFERENCE_INIT;
    char shown[64];
    size_t shown_length = 0;
    CHECK_STATUS(kolt_help_layout_reference(layout, i, &reference), KOLT_HELP_OK);
    CHECK(reference.index == i);
    CHECK_STATUS(kolt_help_topic_cross_reference(topic, i, &stored), KOLT_HELP_OK);
    CHECK(reference.target == stored.target && reference.resolved == stored.resolved);
    // A cross-reference that goes over a line's edge has one span per piece. The pieces are joined
    // in span order in shown, without anything put between them.
    for (s = 0; s < reference.span_count; ++s) {
      kolt_help_span span = KOLT_HELP_SPAN_INIT;
      CHECK_STATUS(kolt_help_layout_span(layout, i, s, &span), KOLT_HELP_OK);
      CHECK_STATUS(kolt_help_layout_line(layout, span.line, &line, &length), KOLT_HELP_OK);
      // Checks that the span ends within its line and that it is as many columns wide as it has
      // bytes.
      CHECK(span.end_byte <= length &&
            span.end_column - span.first_column == span.end_byte - span.first_byte);
      // Keeps the copy within shown, since the failed checks above would not stop it.
      if (shown_length + span.end_byte - span.first_byte > sizeof shown) break;
      memcpy(shown + shown_length, line + span.first_byte, span.end_byte - span.first_byte);
      shown_length += span.end_byte - span.first_byte;
    }
    CHECK(shown_length == stored.length);
    // Bounded by both lengths, because a mismatch reported just above does not end the test.
    for (s = 0; s < shown_length && s < stored.length; ++s) {
      char stored_byte = text[stored.offset - 1 + (int32_t)s];
      // A 0xFF in the topic is shown as a blank. Comparing with the char '\xFF' instead of the
      // number 0xFF works whether char is signed or not.
      CHECK(shown[s] == (stored_byte == '\xFF' ? ' ' : stored_byte));
    }
  }
  {
    kolt_help_span span = KOLT_HELP_SPAN_INIT;
    kolt_help_laid_out_reference reference = KOLT_HELP_LAID_OUT_REFERENCE_INIT;
    CHECK_STATUS(kolt_help_layout_span(layout, 0, 0, &span), KOLT_HELP_OK);
    // The end column is exclusive: 13 + 11 = 24, from the offset 14 less 1 and the length 11 of
    // the stored cross-reference.
    CHECK(span.line == 0 && span.first_column == 13 && span.end_column == 24);
    /* "Cascade" passes the edge of its unwrapped line: its last letter is
     * carried over to the next. */
    CHECK_STATUS(kolt_help_layout_reference(layout, 3, &reference), KOLT_HELP_OK);
    CHECK(reference.span_count == 2);
    CHECK_STATUS(kolt_help_layout_span(layout, 3, 1, &span), KOLT_HELP_OK);
    CHECK(span.first_column == 0 && span.end_column == 1);
  }
  // The layout is freed after the topic it was made from, while test_bad_arguments frees it
  // before, so both orders are exercised.
  kolt_help_topic_free(topic);
  kolt_help_layout_free(layout);
  kolt_help_file_free(file);
}

static void test_files_that_do_not_open(void) {
  struct {
    const char* Path;
    kolt_help_status Status;
    const char* Message;
  } cases[] = {
      {"/nonexistent/missing.hlp", KOLT_HELP_CANNOT_OPEN, "Could not open the help file."},
      {NULL, KOLT_HELP_NOT_HELP_FILE, "Not a help file."}, /* the C source itself */
  };
  size_t i;
  cases[1].Path = KOLT_HELP_C_TEST_SOURCE;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    kolt_help_file* file = NULL;
    // Any address that is not NULL will do, as it is never followed: it lets the check below prove
    // that the failing call set the topic to NULL.
    kolt_help_topic* topic = (kolt_help_topic*)&file;
    CHECK_STATUS(kolt_help_open(cases[i].Path, &file), cases[i].Status);
    // A failed opening still gives a handle. It carries the message, answers later calls with
    // KOLT_HELP_FAILED_OPEN and has to be freed like any other.
    CHECK(file != NULL);
    CHECK_TEXT(kolt_help_file_error(file), cases[i].Message);
    CHECK_STATUS(kolt_help_find_topic(file, 1, &topic), KOLT_HELP_FAILED_OPEN);
    CHECK(topic == NULL);
    kolt_help_file_free(file);
  }
}

// Opens cut, empty and altered bytes in turn. Damage to the size as a whole is reported on
// opening, while damage inside one topic is reported only when that topic is read.
static void test_damaged_bytes(void) {
  size_t length = 0;
  char* good = read_file(good_path, &length);
  kolt_help_file* file = NULL;
  kolt_help_topic* topic = NULL;
  CHECK(good != NULL);
  if (good == NULL) return;

  CHECK_STATUS(kolt_help_open_bytes(good, length / 2, &file), KOLT_HELP_DAMAGED);
  CHECK_TEXT(kolt_help_file_error(file),
             "Damaged help file: the file is shorter than its header says.");
  kolt_help_file_free(file);

  // NULL with length 0 is taken as an empty file, not as a bad argument; test_bad_arguments shows
  // that NULL with length 5 is refused.
  CHECK_STATUS(kolt_help_open_bytes(NULL, 0, &file), KOLT_HELP_NOT_HELP_FILE);
  kolt_help_file_free(file);

  /* A huge paragraph count in the second record: that topic fails, the
   * others still read. */
  CHECK_STATUS(kolt_help_open_bytes(good, length, &file), KOLT_HELP_OK);
  {
    int32_t first = 0, end = 0, second = 0;
    kolt_help_file_topic_range(file, &first, &end);
    CHECK_STATUS(kolt_help_topic_at(file, first, &topic), KOLT_HELP_OK);
    // The first topic's end is where the second record starts, which gives the place to damage
    // without a fixed offset.
    kolt_help_topic_position(topic, NULL, &second);
    kolt_help_topic_free(topic);
    kolt_help_file_free(file);
    // Read low byte first, FF 7F is 32767, the largest signed 16-bit number, far more paragraphs
    // than the record can hold.
    good[second + 2] = (char)0xFF;
    good[second + 3] = 0x7F;
    CHECK_STATUS(kolt_help_open_bytes(good, length, &file), KOLT_HELP_OK);
    /* The caller's bytes were copied. */
    memset(good, 0, length);
    // topic still holds the pointer freed above, so the NULL found after this call was written by
    // the call itself.
    CHECK_STATUS(kolt_help_topic_at(file, second, &topic), KOLT_HELP_DAMAGED);
    CHECK(topic == NULL);
    CHECK(strncmp(kolt_help_file_error(file), "Damaged help file: ", 19) == 0);
    CHECK_STATUS(kolt_help_topic_at(file, first, &topic), KOLT_HELP_OK);
    kolt_help_topic_free(topic);
  }
  // Reading the first topic in between succeeded, and this failure replaces the earlier message
  // about damage.
  CHECK_STATUS(kolt_help_find_topic(file, 999, &topic), KOLT_HELP_NO_SUCH_TOPIC);
  CHECK_TEXT(kolt_help_file_error(file), "No topic has the context number 999.");
  kolt_help_file_free(file);
  free(good);
}

static void test_bad_arguments(void) {
  kolt_help_file* file = NULL;
  kolt_help_topic* topic = NULL;
  // Starts as an address that is not NULL and is never followed, so that the refused layout below
  // can be seen to clear it.
  kolt_help_layout* layout = (kolt_help_layout*)&file;
  kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
  size_t count = 0;

  // Unlike a path that does not open, a missing path gives no handle, so there is nothing to free
  // here.
  CHECK_STATUS(kolt_help_open(NULL, &file), KOLT_HELP_INVALID_ARGUMENT);
  CHECK(file == NULL);
  CHECK_STATUS(kolt_help_open(showcase_path, NULL), KOLT_HELP_INVALID_ARGUMENT);
  CHECK_STATUS(kolt_help_open_bytes(NULL, 5, &file), KOLT_HELP_INVALID_ARGUMENT);
  file = open_showcase();
  CHECK_STATUS(kolt_help_find_topic(NULL, 20, &topic), KOLT_HELP_INVALID_ARGUMENT);
  CHECK_STATUS(kolt_help_find_topic(file, 20, NULL), KOLT_HELP_INVALID_ARGUMENT);
  CHECK_TEXT(kolt_help_file_error(file), "No place for the topic was given.");
  // Neither place may be NULL-ed at will here: with count given but no place for the numbers, the
  // call is refused, while kolt_help_topic_position accepts a NULL.
  CHECK_STATUS(kolt_help_file_context_numbers(file, NULL, &count), KOLT_HELP_INVALID_ARGUMENT);
  // Asking for the error of a NULL handle is allowed and gives a fixed text.
  CHECK_TEXT(kolt_help_file_error(NULL), "No help file handle was given.");

  CHECK_STATUS(kolt_help_find_topic(file, 21, &topic), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_topic_layout(topic, 0, &layout), KOLT_HELP_INVALID_ARGUMENT);
  CHECK(layout == NULL);
  CHECK_TEXT(kolt_help_topic_error(topic), "The width must be from 1 to 32767 columns, not 0.");
  // Indexes count from 0, so in a topic with one paragraph 1 is already past the end.
  CHECK_STATUS(kolt_help_topic_paragraph(topic, 1, &paragraph), KOLT_HELP_INVALID_ARGUMENT);
  CHECK_TEXT(kolt_help_topic_error(topic), "There is no paragraph 1 of 1.");
  CHECK_STATUS(kolt_help_topic_paragraph(topic, 0, NULL), KOLT_HELP_INVALID_ARGUMENT);
  // 1 is the smallest width allowed, next to the 0 refused above.
  CHECK_STATUS(kolt_help_topic_layout(topic, 1, &layout), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_layout_line_count(layout, &count), KOLT_HELP_OK);
  CHECK(count > 10);
  CHECK_STATUS(kolt_help_layout_span(layout, 99, 0, NULL), KOLT_HELP_INVALID_ARGUMENT);
  kolt_help_layout_free(layout);
  kolt_help_topic_free(topic);
  kolt_help_file_free(file);
  // Freeing NULL does nothing for all three kinds of handle.
  kolt_help_file_free(NULL);
  kolt_help_topic_free(NULL);
  kolt_help_layout_free(NULL);
}

/* A span as a program built against a later header would declare it, with
 * a member this library does not know of. */
typedef struct later_span {
  // First for the same reason as in later_contents: its address is also the address of the larger
  // struct.
  kolt_help_span Known;
  size_t Added;
} later_span;

/* The caller's size member says how much the library may fill: a later
 * header's larger struct gets the members this library knows and its size
 * back, and a size below the first version's is refused untouched. */
static void test_struct_sizes(void) {
  // Tries a struct larger than the library's first, then ones that are too small, with values set
  // beforehand to show what a refused call leaves alone.
  kolt_help_file* file = open_showcase();
  kolt_help_topic* topic = NULL;
  kolt_help_layout* layout = NULL;
  later_span later;
  kolt_help_span small = KOLT_HELP_SPAN_INIT;
  kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
  kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
  kolt_help_laid_out_reference laid_out = KOLT_HELP_LAID_OUT_REFERENCE_INIT;
  kolt_help_topic_contents contents = KOLT_HELP_TOPIC_CONTENTS_INIT;
  char message[96];

  CHECK_STATUS(kolt_help_find_topic(file, 20, &topic), KOLT_HELP_OK);
  CHECK_STATUS(kolt_help_topic_layout(topic, 30, &layout), KOLT_HELP_OK);

  memset(&later, 0xAB, sizeof later);
  later.Known.size = sizeof later;
  CHECK_STATUS(kolt_help_layout_span(layout, 0, 0, &later.Known), KOLT_HELP_OK);
  // The size comes back as the library's own, which tells a newer caller that the members beyond
  // it were not filled.
  CHECK(later.Known.size == sizeof(kolt_help_span));
  CHECK(later.Known.line == 0 && later.Known.first_column == 13 && later.Known.end_column == 24);
  CHECK(later.Added == (size_t)-1 / 0xFF * 0xAB);

  // A size that ends just before end_byte, as if the struct lacked that member.
  small.size = offsetof(kolt_help_span, end_byte);
  small.line = 77;
  CHECK_STATUS(kolt_help_layout_span(layout, 0, 0, &small), KOLT_HELP_INVALID_ARGUMENT);
  CHECK(small.line == 77 && small.size == offsetof(kolt_help_span, end_byte));
  // The expected message is built with sizeof and offsetof because the sizes depend on the
  // platform's types.
  sprintf(message, "The size of the span is %zu bytes, less than its %zu.",
          offsetof(kolt_help_span, end_byte), sizeof(kolt_help_span));
  CHECK_TEXT(kolt_help_layout_error(layout), message);

  // A single byte short is enough to be refused.
  contents.size = sizeof contents - 1;
  contents.paragraph_count = 77;
  CHECK_STATUS(kolt_help_topic_read_contents(topic, &contents), KOLT_HELP_INVALID_ARGUMENT);
  CHECK(contents.paragraph_count == 77);
  sprintf(message, "The size of the topic contents is %zu bytes, less than its %zu.",
          sizeof contents - 1, sizeof contents);
  CHECK_TEXT(kolt_help_topic_error(topic), message);
  CHECK_STATUS(kolt_help_topic_read_contents(topic, NULL), KOLT_HELP_INVALID_ARGUMENT);
  CHECK_STATUS(kolt_help_topic_read_contents(NULL, &contents), KOLT_HELP_INVALID_ARGUMENT);

  // The size that a struct cleared with zeros, instead of set by its INIT macro, would have.
  paragraph.size = 0;
  CHECK_STATUS(kolt_help_topic_paragraph(topic, 0, &paragraph), KOLT_HELP_INVALID_ARGUMENT);
  sprintf(message, "The size of the paragraph is 0 bytes, less than its %zu.",
          sizeof(kolt_help_paragraph));
  CHECK_TEXT(kolt_help_topic_error(topic), message);
  reference.size = 1;
  CHECK_STATUS(kolt_help_topic_cross_reference(topic, 0, &reference), KOLT_HELP_INVALID_ARGUMENT);
  laid_out.size = sizeof laid_out - 1;
  // This cross-reference has at least one span, so a struct filled in spite of the refusal would
  // not show a span count of 0.
  CHECK_STATUS(kolt_help_layout_reference(layout, 0, &laid_out), KOLT_HELP_INVALID_ARGUMENT);
  CHECK(laid_out.span_count == 0);

  kolt_help_layout_free(layout);
  kolt_help_topic_free(topic);
  kolt_help_file_free(file);
}

/* The header's version for the preprocessor is the library's. */
static void test_version(void) {
  char expected[32];
#if KOLT_HELP_VERSION_NUMBER != \
    KOLT_HELP_VERSION_MAJOR * 10000 + KOLT_HELP_VERSION_MINOR * 100 + KOLT_HELP_VERSION_PATCH
#error "KOLT_HELP_VERSION_NUMBER is not made of its parts"
#endif
  // Compares the number compiled in from the header with the one the library returns. Two decimal
  // digits each go to minor and patch: 1.2.0 gives 10000 + 200 + 0 = 10200.
  CHECK(kolt_help_version_number() == KOLT_HELP_VERSION_NUMBER);
  sprintf(expected, "%d.%d.%d", KOLT_HELP_VERSION_MAJOR, KOLT_HELP_VERSION_MINOR,
          KOLT_HELP_VERSION_PATCH);
  CHECK_TEXT(kolt_help_version(), expected);
}

#ifdef KOLT_HELP_CHECKED_HANDLES
/* With handle checks, a freed handle, or one of another kind, is refused. */
static void test_freed_handles(void) {
  // Passes freed pointers on purpose, so it is built only where the library checks its handles;
  // without the checks these calls would have no defined result.
  kolt_help_file* file = open_showcase();
  kolt_help_topic* topic = NULL;
  kolt_help_topic* none = NULL;
  size_t count = 0;
  CHECK_STATUS(kolt_help_find_topic(file, 21, &topic), KOLT_HELP_OK);
  kolt_help_file_free(file);
  CHECK_STATUS(kolt_help_find_topic(file, 21, &none), KOLT_HELP_INVALID_HANDLE);
  CHECK(none == NULL);
  CHECK_TEXT(kolt_help_file_error(file), "Not a help file handle in use.");
  kolt_help_file_free(file); /* a second free does nothing */
  // The cast passes a file handle where a topic is wanted; the handle has also been freed by now.
  CHECK_STATUS(kolt_help_topic_paragraph_count((const kolt_help_topic*)file, &count),
               KOLT_HELP_INVALID_HANDLE);
  // The topic is freed after its file, which is allowed because it does not depend on the file.
  kolt_help_topic_free(topic);
  CHECK_STATUS(kolt_help_topic_paragraph_count(topic, &count), KOLT_HELP_INVALID_HANDLE);
}
#endif

// Exit code 2 stands for wrong usage, so that it is not mistaken for the 1 of failed checks.
int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_interface_test SHOWCASE.HLP GOOD.HLP\n");
    return 2;
  }
  showcase_path = argv[1];
  good_path = argv[2];
  // The version is written out here, while test_version compares the library with the header; a
  // new version needs this literal changed too.
  CHECK_TEXT(kolt_help_version(), "1.2.0");
  test_index_and_topic();
  test_walk();
  test_topic_contents();
  test_layout();
  test_files_that_do_not_open();
  test_damaged_bytes();
  test_bad_arguments();
  test_struct_sizes();
  test_version();
#ifdef KOLT_HELP_CHECKED_HANDLES
  test_freed_handles();
#endif
  if (failures != 0) {
    printf("%d checks failed\n", failures);
    return 1;
  }
  printf("all checks passed\n");
  return 0;
}
