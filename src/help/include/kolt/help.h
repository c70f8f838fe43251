// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
/* The C interface of libkolt-help: reads help files that kolt compiled.
 *
 * Usable from C (C99 or later) and C++, and from any language that can call
 * C. Every function returns a kolt_help_status (or, for the few that cannot
 * fail, says so); none throws, aborts or writes to standard output or error.
 *
 * Handles. A kolt_help_file is an open help file; a kolt_help_topic is one
 * topic read from it; a kolt_help_layout is a topic's text laid out for a
 * width. Each kind has its own free function, which takes NULL. A topic and
 * a layout own all their data: they stay usable after the file (or topic)
 * they came from is freed. Pointers that a function hands out through an
 * output argument belong to the handle named in the function's comment and
 * stay valid until that handle is freed; nothing else needs freeing.
 *
 * Errors. A failed call leaves its output arguments as they were, except
 * that handle outputs are set to NULL, and records a message that
 * kolt_help_file_error (and the topic and layout counterparts) give back.
 * Each thread sees the message of its own last failed call on the handle.
 * A handle keeps messages only for threads that are running: when a thread
 * ends, its messages go, so a handle shared by a pool of short-lived
 * threads does not grow.
 * A NULL handle or output pointer, a width of 0 or an index out of range is
 * KOLT_HELP_INVALID_ARGUMENT. In a build with handle checks (debug builds),
 * a handle that was freed, or a handle of another kind, is
 * KOLT_HELP_INVALID_HANDLE rather than undefined behaviour, unless its
 * memory was already given to a new handle of the same kind.
 *
 * Threads. Every function may be called from several threads at once, on
 * one handle as on different ones: a file handle serialises the reads made
 * through it (each call waits for the one before), and topics and layouts
 * are never changed once made. A handle must not be freed while another
 * thread still uses it.
 *
 * Text. Paragraph and topic text is handed out as the help file stores it:
 * bytes, not terminated, in the encoding the help source was written in.
 * Layout lines are UTF-8 and terminated.
 *
 * Structs. A struct that the caller provides and a function fills begins
 * with a member size, which the caller sets to the size of the struct as
 * its header declares it (sizeof, or the struct's _INIT macro). A later
 * version of the library may add members at the end: it fills only the
 * members that fit in the caller's size, and sets size to the bytes it
 * filled, so that a program built against an older or a newer header works
 * with either library. A size smaller than the first version's struct is
 * KOLT_HELP_INVALID_ARGUMENT.
 *
 * Versions. KOLT_HELP_VERSION_* are the version of this header;
 * kolt_help_version_number gives the library's, which may be newer. */
#ifndef KOLT_HELP_H_
#define KOLT_HELP_H_

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum kolt_help_status {
  KOLT_HELP_OK = 0,
  KOLT_HELP_CANNOT_OPEN = 1,      /* the file could not be opened */
  KOLT_HELP_CANNOT_READ = 2,      /* the system refused a read */
  KOLT_HELP_NOT_HELP_FILE = 3,    /* not a help file at all */
  KOLT_HELP_DAMAGED = 4,          /* a help file whose bytes no writer produces */
  KOLT_HELP_NO_SUCH_TOPIC = 5,    /* the index has no topic for the context number */
  KOLT_HELP_INVALID_ARGUMENT = 6, /* a NULL pointer, a width of 0, an index out of range */
  KOLT_HELP_INVALID_HANDLE = 7,   /* a freed handle or one of another kind (checked builds) */
  KOLT_HELP_OUT_OF_MEMORY = 8,
  KOLT_HELP_FAILED_OPEN = 9 /* a file handle whose open failed: only its error is left */
} kolt_help_status;

/* The target of a cross-reference to a name that the source never defined. */
#define KOLT_HELP_UNRESOLVED_TARGET 0xFFFFu

typedef struct kolt_help_file kolt_help_file;
typedef struct kolt_help_topic kolt_help_topic;
typedef struct kolt_help_layout kolt_help_layout;

/* The version of this header: major, minor and patch, and the three as one
 * number, major * 10000 + minor * 100 + patch, for comparisons in the
 * preprocessor. */
#define KOLT_HELP_VERSION_MAJOR 1
#define KOLT_HELP_VERSION_MINOR 2
#define KOLT_HELP_VERSION_PATCH 0
#define KOLT_HELP_VERSION_NUMBER \
  (KOLT_HELP_VERSION_MAJOR * 10000 + KOLT_HELP_VERSION_MINOR * 100 + KOLT_HELP_VERSION_PATCH)

typedef struct kolt_help_paragraph {
  size_t size;      /* set by the caller: sizeof(kolt_help_paragraph) */
  int wrapped;      /* nonzero: joined lines to re-flow; zero: keep the lines */
  const char* text; /* each line ends in a blank (wrapped) or a CR, 13 (not) */
  size_t length;    /* bytes of text */
} kolt_help_paragraph;
#define KOLT_HELP_PARAGRAPH_INIT \
  { sizeof(kolt_help_paragraph), 0, NULL, 0 }

typedef struct kolt_help_cross_reference {
  size_t size;     /* set by the caller: sizeof(kolt_help_cross_reference) */
  int32_t offset;  /* 1-based position of the first shown byte in the topic's text */
  uint32_t length; /* shown bytes; check offset and length against the text */
  uint16_t target; /* context number, or KOLT_HELP_UNRESOLVED_TARGET */
  int resolved;    /* nonzero when target names a topic */
} kolt_help_cross_reference;
#define KOLT_HELP_CROSS_REFERENCE_INIT \
  { sizeof(kolt_help_cross_reference), 0, 0, 0, 0 }

/* A cross-reference in a layout: which one it is and where it shows. */
typedef struct kolt_help_laid_out_reference {
  size_t size;     /* set by the caller: sizeof(kolt_help_laid_out_reference) */
  size_t index;    /* in the topic's table, from 0 */
  uint16_t target; /* as in kolt_help_cross_reference */
  int resolved;
  size_t span_count; /* lines it shows on, at least 1 */
} kolt_help_laid_out_reference;
#define KOLT_HELP_LAID_OUT_REFERENCE_INIT \
  { sizeof(kolt_help_laid_out_reference), 0, 0, 0, 0 }

/* Where (part of) a cross-reference shows on one line of a layout. */
typedef struct kolt_help_span {
  size_t size;         /* set by the caller: sizeof(kolt_help_span) */
  size_t line;         /* from 0 */
  size_t first_column; /* screen columns, from 0; end is one past the last */
  size_t end_column;
  size_t first_byte; /* bytes of the line's UTF-8 text */
  size_t end_byte;
} kolt_help_span;
#define KOLT_HELP_SPAN_INIT \
  { sizeof(kolt_help_span), 0, 0, 0, 0, 0 }

/* All of a topic at once, for a caller that reads every topic and would
 * otherwise make a call for each paragraph and cross-reference: its place,
 * its context numbers, its text, and two arrays of int32_t records, one a
 * paragraph and one a cross-reference, in native byte order. All of it is
 * owned by the topic. A paragraph's record holds paragraph_fields values,
 * of which this version fills 3: where its text begins in text (from 0),
 * its length in bytes, and 1 when it is wrapped, else 0. A cross-reference's
 * record holds cross_reference_fields values, of which this version fills
 * 4: offset, length and target as in kolt_help_cross_reference, and 1 when
 * it is resolved, else 0. A later library may add values at the end of a
 * record (and says so in the fields counts), so a reader steps from record
 * to record by the fields count, not by the values it knows. Since 1.1. */
typedef struct kolt_help_topic_contents {
  size_t size;      /* set by the caller: sizeof(kolt_help_topic_contents) */
  int32_t position; /* as kolt_help_topic_position */
  int32_t end;
  const uint16_t* context_numbers; /* ascending, as kolt_help_topic_context_numbers */
  size_t context_number_count;
  const char* text; /* every paragraph's text, as kolt_help_topic_text */
  size_t text_length;
  const int32_t* paragraphs; /* paragraph_count records */
  size_t paragraph_count;
  size_t paragraph_fields;
  const int32_t* cross_references; /* cross_reference_count records, in table order */
  size_t cross_reference_count;
  size_t cross_reference_fields;
} kolt_help_topic_contents;
#define KOLT_HELP_TOPIC_CONTENTS_INIT \
  { sizeof(kolt_help_topic_contents), 0, 0, NULL, 0, NULL, 0, NULL, 0, 0, NULL, 0, 0 }

/* A topic as one block of bytes (kolt_help_topic_block_at), for a caller
 * that reads every topic and would rather unpack one buffer than make a
 * call for each part. The block begins with this header; every other
 * member of the header says where a part begins, in bytes from the start of
 * the block, and all values are in native byte order. The context numbers
 * are uint16_t, at an even place; the paragraph bounds are uint32_t and the
 * cross-reference records begin with int32_t, at places that are multiples
 * of 4 (a block copied to an address that is a multiple of 4 keeps every
 * value aligned). A later library may add members at the end of the header
 * (header_size says how far it reaches), parts after those that are here,
 * and members at the end of a record (cross_reference_size says how long
 * one is): read each part from where the header says, and step from record
 * to record by cross_reference_size. Since 1.2. */
typedef struct kolt_help_topic_block_header {
  uint32_t header_size; /* bytes of this header in the block */
  int32_t position;     /* as kolt_help_topic_position */
  int32_t end;
  uint32_t context_number_count;
  uint32_t context_numbers; /* where the numbers begin: ascending uint16_t */
  uint32_t text_length;
  uint32_t text; /* where every paragraph's text begins, as kolt_help_topic_text */
  uint32_t paragraph_count;
  /* where paragraph_count + 1 uint32_t bounds begin: paragraph i's text is
   * the bytes of the text from bounds[i] up to bounds[i + 1] */
  uint32_t paragraph_bounds;
  uint32_t paragraph_flags; /* where paragraph_count bytes begin: 1 wrapped, 0 not */
  uint32_t cross_reference_count;
  uint32_t cross_references; /* where the records begin, in table order */
  /* bytes of a record, at least sizeof(kolt_help_block_cross_reference) */
  uint32_t cross_reference_size;
} kolt_help_topic_block_header;

/* A cross-reference's record in a topic block: the values of
 * kolt_help_cross_reference, resolved 1 or 0. Since 1.2. */
typedef struct kolt_help_block_cross_reference {
  int32_t offset;
  uint32_t length;
  uint16_t target;
  uint8_t resolved;
  uint8_t reserved; /* 0 */
} kolt_help_block_cross_reference;

/* The library's version as a static string, "1.2.0". Cannot fail. */
const char* kolt_help_version(void);

/* The library's version as KOLT_HELP_VERSION_NUMBER gives the header's:
 * major * 10000 + minor * 100 + patch. Cannot fail. */
uint32_t kolt_help_version_number(void);

/* A short English name of a status, such as "damaged help file"; a static
 * string, also for a value that is no status. Cannot fail. */
const char* kolt_help_status_text(kolt_help_status status);

/* ---- Help files ------------------------------------------------------- */

/* Opens the help file at path and reads its header and index. On success
 * *file is a new handle. On a failure other than KOLT_HELP_INVALID_ARGUMENT
 * and KOLT_HELP_OUT_OF_MEMORY, *file is still a new handle that holds only
 * the message (kolt_help_file_error); any other call on it gives
 * KOLT_HELP_FAILED_OPEN. Either way the caller frees *file with
 * kolt_help_file_free. */
kolt_help_status kolt_help_open(const char* path, kolt_help_file** file);

/* The same for a help file held in memory: the length bytes at bytes are
 * copied, so the caller may free them at once. bytes may be NULL only when
 * length is 0. */
kolt_help_status kolt_help_open_bytes(const void* bytes, size_t length, kolt_help_file** file);

/* Frees the handle; NULL is ignored. Topics read from it stay valid. */
void kolt_help_file_free(kolt_help_file* file);

/* The message of the calling thread's last failed call on the file, or ""
 * if it has none; owned by the file, valid until the thread's next failed
 * call on it or its free. For NULL or an invalid handle, a static message saying
 * so. Cannot fail. */
const char* kolt_help_file_error(const kolt_help_file* file);

/* Every context number of the index, ascending: *count numbers at *numbers,
 * owned by the file (*numbers may be NULL when *count is 0). */
kolt_help_status kolt_help_file_context_numbers(kolt_help_file* file, const uint16_t** numbers,
                                                size_t* count);

/* The topic that the context number leads to, as a new handle in *topic
 * that the caller frees with kolt_help_topic_free. */
kolt_help_status kolt_help_find_topic(kolt_help_file* file, uint16_t context_number,
                                      kolt_help_topic** topic);

/* Walking the topics in file order: the first record begins at *first, the
 * records end at *end. */
kolt_help_status kolt_help_file_topic_range(kolt_help_file* file, int32_t* first, int32_t* end);

/* The topic whose record begins at position, as a new handle in *topic that
 * the caller frees with kolt_help_topic_free; kolt_help_topic_position
 * gives where the next one begins. A position where no record begins is
 * KOLT_HELP_DAMAGED. */
kolt_help_status kolt_help_topic_at(kolt_help_file* file, int32_t position,
                                    kolt_help_topic** topic);

/* The topic whose record begins at position, as kolt_help_topic_at reads it
 * (with the same statuses and messages), as one block of bytes laid out as
 * kolt_help_topic_block_header says. *size is set to the block's size; the
 * block is copied to buffer only when it fits in capacity bytes, so a
 * caller whose buffer was too small calls again with a larger one (buffer
 * may be NULL when capacity is 0). When topic is not NULL, *topic is also a
 * new handle for the topic, which the caller frees with
 * kolt_help_topic_free. Since 1.2. */
kolt_help_status kolt_help_topic_block_at(kolt_help_file* file, int32_t position, void* buffer,
                                          size_t capacity, size_t* size, kolt_help_topic** topic);

/* ---- Topics ----------------------------------------------------------- */

/* Frees the handle; NULL is ignored. Layouts made from it stay valid. */
void kolt_help_topic_free(kolt_help_topic* topic);

/* As kolt_help_file_error, for a topic. Cannot fail. */
const char* kolt_help_topic_error(const kolt_help_topic* topic);

/* Where the topic's record begins (*position) and where the next begins
 * (*end). Either pointer may be NULL. */
kolt_help_status kolt_help_topic_position(const kolt_help_topic* topic, int32_t* position,
                                          int32_t* end);

/* The context numbers that lead to the topic, ascending (none for a topic
 * that only the walk reaches): *count numbers at *numbers, owned by the
 * topic. */
kolt_help_status kolt_help_topic_context_numbers(const kolt_help_topic* topic,
                                                 const uint16_t** numbers, size_t* count);

/* All paragraphs' text, one after another, as *length bytes at *text, owned
 * by the topic: what cross-reference offsets count in. */
kolt_help_status kolt_help_topic_text(const kolt_help_topic* topic, const char** text,
                                      size_t* length);

kolt_help_status kolt_help_topic_paragraph_count(const kolt_help_topic* topic, size_t* count);

/* Paragraph index (from 0) into *paragraph; its text is owned by the topic. */
kolt_help_status kolt_help_topic_paragraph(const kolt_help_topic* topic, size_t index,
                                           kolt_help_paragraph* paragraph);

kolt_help_status kolt_help_topic_cross_reference_count(const kolt_help_topic* topic, size_t* count);

/* Cross-reference index (from 0, in the topic's table) into *reference. */
kolt_help_status kolt_help_topic_cross_reference(const kolt_help_topic* topic, size_t index,
                                                 kolt_help_cross_reference* reference);

/* The whole topic into *contents: one call instead of one a paragraph and
 * one a cross-reference. Since 1.1. */
kolt_help_status kolt_help_topic_read_contents(const kolt_help_topic* topic,
                                               kolt_help_topic_contents* contents);

/* The topic's text laid out as kolt's viewer lays it out in a window of
 * width columns (1 to 32767), as a new handle in *layout that the caller
 * frees with kolt_help_layout_free. */
kolt_help_status kolt_help_topic_layout(const kolt_help_topic* topic, size_t width,
                                        kolt_help_layout** layout);

/* ---- Layouts ---------------------------------------------------------- */

/* Frees the handle; NULL is ignored. */
void kolt_help_layout_free(kolt_help_layout* layout);

/* As kolt_help_file_error, for a layout. Cannot fail. */
const char* kolt_help_layout_error(const kolt_help_layout* layout);

kolt_help_status kolt_help_layout_line_count(const kolt_help_layout* layout, size_t* count);

/* Line index (from 0): *length bytes of UTF-8 at *text, followed by a 0
 * byte, owned by the layout. length may be NULL. */
kolt_help_status kolt_help_layout_line(const kolt_help_layout* layout, size_t index,
                                       const char** text, size_t* length);

/* The cross-references that show, in text order. */
kolt_help_status kolt_help_layout_reference_count(const kolt_help_layout* layout, size_t* count);

kolt_help_status kolt_help_layout_reference(const kolt_help_layout* layout, size_t index,
                                            kolt_help_laid_out_reference* reference);

/* Span span_index (from 0) of laid-out reference reference_index. */
kolt_help_status kolt_help_layout_span(const kolt_help_layout* layout, size_t reference_index,
                                       size_t span_index, kolt_help_span* span);

#ifdef __cplusplus
}
#endif

#endif /* KOLT_HELP_H_ */
