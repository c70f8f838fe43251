// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The C interface from many threads at once, as its header promises: one
// file handle, one topic handle and one layout shared by all threads, and a
// file handle of each thread's own. Each thread checks what it reads and that the
// message of its own failed calls is its own. Run under ThreadSanitizer by
// the tsan preset, where a data race fails the run.
//
// Usage: kolt_help_thread_test SHOWCASE.HLP

#include <kolt/help.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 60;

std::atomic<int> failures{0};

void Check(bool condition, const char* what, int thread) {
  if (!condition) {
    std::printf("thread %d: %s\n", thread, what);
    ++failures;
  }
}

// Reads what the C interface test reads of topic 20 and lays it out.
void ReadTopic(kolt_help_topic* topic, int width, int thread) {
  const char* text = nullptr;
  size_t length = 0;
  Check(kolt_help_topic_text(topic, &text, &length) == KOLT_HELP_OK && length == 167,
        "the text of topic 20", thread);
  kolt_help_layout* layout = nullptr;
  Check(kolt_help_topic_layout(topic, static_cast<size_t>(width), &layout) == KOLT_HELP_OK,
        "a layout", thread);
  size_t references = 0;
  Check(kolt_help_layout_reference_count(layout, &references) == KOLT_HELP_OK && references == 4,
        "the cross-references of the layout", thread);
  kolt_help_layout_free(layout);
}

// Reads every line and span of the shared layout, and fails a call on it.
void ReadSharedLayout(const kolt_help_layout* layout, int thread) {
  size_t lines = 0, references = 0;
  Check(kolt_help_layout_line_count(layout, &lines) == KOLT_HELP_OK && lines == 9,
        "the shared layout's lines", thread);
  for (size_t i = 0; i < lines; ++i) {
    const char* text = nullptr;
    Check(kolt_help_layout_line(layout, i, &text, nullptr) == KOLT_HELP_OK, "a line", thread);
  }
  kolt_help_layout_reference_count(layout, &references);
  for (size_t r = 0; r < references; ++r) {
    kolt_help_span span = KOLT_HELP_SPAN_INIT;
    Check(kolt_help_layout_span(layout, r, 0, &span) == KOLT_HELP_OK, "a span", thread);
  }
  auto index = static_cast<size_t>(100 + thread);
  Check(kolt_help_layout_line(layout, index, nullptr, nullptr) == KOLT_HELP_INVALID_ARGUMENT,
        "no place for the text", thread);
  Check(std::string(kolt_help_layout_error(layout)) == "No place for the text was given.",
        "its own message on the layout", thread);
  const char* text = nullptr;
  kolt_help_layout_line(layout, index, &text, nullptr);
  std::string expected = "There is no line " + std::to_string(index) + " of 9.";
  Check(kolt_help_layout_error(layout) == expected, "its own message on the layout", thread);
}

void Work(kolt_help_file* shared, kolt_help_topic* sharedTopic,
          const kolt_help_layout* sharedLayout, const std::string& bytes, int thread) {
  kolt_help_file* own = nullptr;
  Check(kolt_help_open_bytes(bytes.data(), bytes.size(), &own) == KOLT_HELP_OK, "an own file",
        thread);
  for (int round = 0; round < kRounds; ++round) {
    for (kolt_help_file* file : {shared, own}) {
      kolt_help_topic* topic = nullptr;
      Check(kolt_help_find_topic(file, 20, &topic) == KOLT_HELP_OK, "topic 20", thread);
      ReadTopic(topic, 10 + thread + round % 30, thread);
      kolt_help_topic_free(topic);

      auto missing = static_cast<uint16_t>(1000 + thread);
      Check(kolt_help_find_topic(file, missing, &topic) == KOLT_HELP_NO_SUCH_TOPIC, "no topic 100x",
            thread);
      std::string expected = "No topic has the context number " + std::to_string(missing) + ".";
      Check(kolt_help_file_error(file) == expected, "its own message on the file", thread);
    }
    ReadTopic(sharedTopic, 20 + thread, thread);
    kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
    auto index = static_cast<size_t>(10 + thread);
    Check(kolt_help_topic_paragraph(sharedTopic, index, &paragraph) == KOLT_HELP_INVALID_ARGUMENT,
          "no paragraph 1x", thread);
    std::string expected = "There is no paragraph " + std::to_string(index) + " of 2.";
    Check(kolt_help_topic_error(sharedTopic) == expected, "its own message on the topic", thread);
    ReadSharedLayout(sharedLayout, thread);
  }
  kolt_help_file_free(own);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolt_help_thread_test SHOWCASE.HLP\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kolt_help_file* shared = nullptr;
  kolt_help_topic* sharedTopic = nullptr;
  kolt_help_layout* sharedLayout = nullptr;
  if (kolt_help_open(argv[1], &shared) != KOLT_HELP_OK ||
      kolt_help_find_topic(shared, 20, &sharedTopic) != KOLT_HELP_OK ||
      kolt_help_topic_layout(sharedTopic, 30, &sharedLayout) != KOLT_HELP_OK) {
    std::printf("cannot read %s: %s\n", argv[1], kolt_help_file_error(shared));
    return 1;
  }
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back(Work, shared, sharedTopic, sharedLayout, std::cref(bytes), thread);
  }
  for (std::thread& thread : threads) thread.join();
  kolt_help_layout_free(sharedLayout);
  kolt_help_topic_free(sharedTopic);
  kolt_help_file_free(shared);
  if (failures != 0) {
    std::printf("%d checks failed\n", failures.load());
    return 1;
  }
  std::printf("all checks passed in %d threads\n", kThreads);
  return 0;
}
