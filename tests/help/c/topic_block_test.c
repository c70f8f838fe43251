// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
/* kolt_help_topic_block_at against the calls per part, on every help file
 * named on the command line: the block holds what kolt_help_topic_position,
 * _context_numbers, _text, _paragraph and _cross_reference give, topic for
 * topic; it is copied only into a buffer large enough; and on damaged bytes
 * (every byte of each file made 0x00 and 0xFF, every truncation) it fails
 * where kolt_help_topic_at fails, with the same status and message. */
#include <kolt/help.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;
static const char* current = "";

#define CHECK(condition)                                                                   \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      ++failures;                                                                          \
      fprintf(stderr, "%s:%d: %s: failed: %s\n", __FILE__, __LINE__, current, #condition); \
    }                                                                                      \
  } while (0)

static unsigned char* read_file(const char* path, size_t* length) {
  FILE* in = fopen(path, "rb");
  unsigned char* bytes;
  long size;
  if (in == NULL) return NULL;
  fseek(in, 0, SEEK_END);
  size = ftell(in);
  fseek(in, 0, SEEK_SET);
  bytes = malloc(size > 0 ? (size_t)size : 1);
  *length = fread(bytes, 1, (size_t)size, in);
  fclose(in);
  return bytes;
}

static uint32_t u32(const unsigned char* block, size_t at) {
  uint32_t value;
  memcpy(&value, block + at, sizeof value);
  return value;
}

/* The block of the topic at position, in a buffer of its own (NULL on a
 * failure), with and without a handle, each time the same bytes. */
static unsigned char* block_of(kolt_help_file* file, int32_t position, size_t* size) {
  unsigned char* block;
  unsigned char* again;
  size_t again_size = 0;
  kolt_help_topic* topic = NULL;
  if (kolt_help_topic_block_at(file, position, NULL, 0, size, NULL) != KOLT_HELP_OK) return NULL;
  block = malloc(*size + 1);
  again = malloc(*size + 1);
  /* One byte short: nothing is written, the size is told again. */
  memset(block, 0xAB, *size + 1);
  CHECK(kolt_help_topic_block_at(file, position, block, *size - 1, &again_size, &topic) ==
        KOLT_HELP_OK);
  CHECK(again_size == *size && block[0] == 0xAB && topic != NULL);
  kolt_help_topic_free(topic);
  CHECK(kolt_help_topic_block_at(file, position, block, *size + 1, &again_size, NULL) ==
        KOLT_HELP_OK);
  CHECK(again_size == *size && block[*size] == 0xAB);
  CHECK(kolt_help_topic_block_at(file, position, again, *size, &again_size, &topic) ==
        KOLT_HELP_OK);
  CHECK(topic != NULL && memcmp(block, again, *size) == 0);
  kolt_help_topic_free(topic);
  free(again);
  return block;
}

static void compare_topic(const unsigned char* block, size_t size, kolt_help_topic* topic) {
  kolt_help_topic_block_header header;
  const uint16_t* numbers = NULL;
  const char* text = NULL;
  size_t count = 0, length = 0, i;
  int32_t position = 0, end = 0;
  CHECK(size >= sizeof header);
  if (size < sizeof header) return;
  memcpy(&header, block, sizeof header);
  CHECK(header.header_size == sizeof header);
  CHECK(header.cross_reference_size == sizeof(kolt_help_block_cross_reference));
  CHECK(header.context_numbers % 2 == 0 && header.paragraph_bounds % 4 == 0 &&
        header.cross_references % 4 == 0);
  /* Every part lies inside the block, the text last. */
  CHECK(header.context_numbers + 2 * (size_t)header.context_number_count <= size);
  CHECK(header.paragraph_bounds + 4 * ((size_t)header.paragraph_count + 1) <= size);
  CHECK(header.paragraph_flags + (size_t)header.paragraph_count <= size);
  CHECK(header.cross_references +
            (size_t)header.cross_reference_size * header.cross_reference_count <=
        size);
  CHECK(header.text + (size_t)header.text_length == size);

  kolt_help_topic_position(topic, &position, &end);
  CHECK(header.position == position && header.end == end);
  kolt_help_topic_context_numbers(topic, &numbers, &count);
  CHECK(header.context_number_count == count);
  for (i = 0; i < count && i < header.context_number_count; ++i) {
    uint16_t number;
    memcpy(&number, block + header.context_numbers + 2 * i, sizeof number);
    CHECK(number == numbers[i]);
  }
  kolt_help_topic_text(topic, &text, &length);
  CHECK(header.text_length == length && memcmp(block + header.text, text, length) == 0);

  kolt_help_topic_paragraph_count(topic, &count);
  CHECK(header.paragraph_count == count);
  CHECK(u32(block, header.paragraph_bounds) == 0);
  CHECK(u32(block, header.paragraph_bounds + 4 * (size_t)header.paragraph_count) ==
        header.text_length);
  for (i = 0; i < count && i < header.paragraph_count; ++i) {
    kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
    uint32_t from = u32(block, header.paragraph_bounds + 4 * i);
    uint32_t to = u32(block, header.paragraph_bounds + 4 * (i + 1));
    kolt_help_topic_paragraph(topic, i, &paragraph);
    CHECK(from <= to && to <= header.text_length && to - from == paragraph.length);
    CHECK(from <= to && memcmp(block + header.text + from, paragraph.text, paragraph.length) == 0);
    CHECK(block[header.paragraph_flags + i] == (paragraph.wrapped ? 1 : 0));
  }

  kolt_help_topic_cross_reference_count(topic, &count);
  CHECK(header.cross_reference_count == count);
  for (i = 0; i < count && i < header.cross_reference_count; ++i) {
    kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
    kolt_help_block_cross_reference record;
    memcpy(&record, block + header.cross_references + header.cross_reference_size * i,
           sizeof record);
    kolt_help_topic_cross_reference(topic, i, &reference);
    CHECK(record.offset == reference.offset && record.length == reference.length);
    CHECK(record.target == reference.target && record.resolved == (reference.resolved ? 1 : 0));
    CHECK(record.reserved == 0);
  }
}

/* Walks the file with kolt_help_topic_at; at each position, and one past
 * it, the block call succeeds or fails as that does. Gives the topics
 * read. */
static size_t walk(kolt_help_file* file, int compare) {
  int32_t first = 0, end = 0, position;
  size_t topics = 0;
  if (kolt_help_file_topic_range(file, &first, &end) != KOLT_HELP_OK) return 0;
  for (position = first; position < end;) {
    int32_t at[2];
    int k;
    int32_t next = end;
    at[0] = position;
    at[1] = position + 1;
    for (k = 0; k < 2; ++k) {
      kolt_help_topic* topic = NULL;
      kolt_help_topic* from_block = (kolt_help_topic*)&topic; /* not NULL: must be reset */
      size_t size = 0;
      char message[512];
      kolt_help_status status = kolt_help_topic_at(file, at[k], &topic);
      kolt_help_status block_status =
          kolt_help_topic_block_at(file, at[k], NULL, 0, &size, &from_block);
      CHECK(block_status == status);
      if (status != KOLT_HELP_OK) {
        snprintf(message, sizeof message, "%s", kolt_help_file_error(file));
        kolt_help_topic_at(file, at[k], &topic);
        CHECK(strcmp(message, kolt_help_file_error(file)) == 0);
        CHECK(from_block == NULL && topic == NULL);
        if (k == 0) return topics;
        continue;
      }
      kolt_help_topic_free(from_block);
      if (k == 0) {
        unsigned char* block = block_of(file, position, &size);
        if (compare && block != NULL) compare_topic(block, size, topic);
        free(block);
        kolt_help_topic_position(topic, NULL, &next);
        ++topics;
      }
      kolt_help_topic_free(topic);
    }
    position = next;
  }
  return topics;
}

static void test_file(const char* path) {
  size_t length = 0, i;
  unsigned char* bytes = read_file(path, &length);
  kolt_help_file* file = NULL;
  current = path;
  CHECK(bytes != NULL);
  if (bytes == NULL) return;
  if (kolt_help_open(path, &file) == KOLT_HELP_OK) walk(file, 1);
  kolt_help_file_free(file);
  for (i = 0; i < length; ++i) {
    const unsigned char kept = bytes[i];
    int value;
    for (value = 0; value < 2; ++value) {
      bytes[i] = value ? 0xFF : 0x00;
      if (kolt_help_open_bytes(bytes, length, &file) == KOLT_HELP_OK) walk(file, 0);
      kolt_help_file_free(file);
    }
    bytes[i] = kept;
    if (kolt_help_open_bytes(bytes, i, &file) == KOLT_HELP_OK) walk(file, 0);
    kolt_help_file_free(file);
  }
  free(bytes);
}

static void test_arguments(const char* path) {
  kolt_help_file* file = NULL;
  kolt_help_topic* topic = (kolt_help_topic*)&file;
  size_t size = 7;
  unsigned char byte = 0;
  int32_t first = 0, end = 0;
  current = "arguments";
  CHECK(kolt_help_open(path, &file) == KOLT_HELP_OK);
  kolt_help_file_topic_range(file, &first, &end);
  CHECK(kolt_help_topic_block_at(file, first, NULL, 0, NULL, &topic) == KOLT_HELP_INVALID_ARGUMENT);
  CHECK(topic == NULL &&
        strcmp(kolt_help_file_error(file), "No place for the size was given.") == 0);
  CHECK(kolt_help_topic_block_at(file, first, NULL, 1, &size, NULL) == KOLT_HELP_INVALID_ARGUMENT);
  CHECK(size == 7 && strcmp(kolt_help_file_error(file), "No buffer was given.") == 0);
  CHECK(kolt_help_topic_block_at(NULL, first, &byte, 1, &size, NULL) == KOLT_HELP_INVALID_ARGUMENT);
  CHECK(size == 7);
  kolt_help_file_free(file);
  /* A file whose open failed. */
  CHECK(kolt_help_open_bytes("", 0, &file) == KOLT_HELP_NOT_HELP_FILE);
  CHECK(kolt_help_topic_block_at(file, first, NULL, 0, &size, NULL) == KOLT_HELP_FAILED_OPEN);
  kolt_help_file_free(file);
}

int main(int argc, char** argv) {
  int i;
  size_t topics = 0;
  if (argc < 2) {
    fprintf(stderr, "usage: topic_block_test HELP_FILE...\n");
    return 2;
  }
  for (i = 1; i < argc; ++i) {
    kolt_help_file* file = NULL;
    if (kolt_help_open(argv[i], &file) == KOLT_HELP_OK) topics += walk(file, 1);
    kolt_help_file_free(file);
    test_file(argv[i]);
  }
  /* The last file holds topics (some of the others are empty: a compile
   * that failed leaves no help file). */
  test_arguments(argv[argc - 1]);
  current = "all";
  /* The files hold topics to compare: a test that read none would prove nothing. */
  CHECK(topics >= 20);
  if (failures != 0) {
    printf("%d checks failed\n", failures);
    return 1;
  }
  printf("all checks passed: %zu topics\n", topics);
  return 0;
}
