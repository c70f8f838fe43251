// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_JSON_WRITER_H_
#define KOLT_COMMON_JSON_WRITER_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolt {

// A member's name, which is always one the program spells: a string literal
// whose bytes a JSON string carries as they are, checked when the program is
// compiled, so that writing it needs no escaping.
class JsonKey {
 public:
  consteval JsonKey(const char* name)  // NOLINT: implicit on purpose, from a literal
      : name_(name) {
    for (char c : name_) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') throw "a key that needs escaping";
    }
  }
  std::string_view Name() const { return name_; }

 private:
  std::string_view name_;
};

// Writes one JSON document (RFC 8259), two blanks of indentation a level and
// one member or element a line, or all on one line for an object or array
// begun inline, so that the same values always give the same bytes. The
// calls must nest properly: Key before each member's value.
class JsonWriter {
 public:
  enum Shape { kOneALine, kInline };

  void BeginObject(Shape shape = kOneALine) { Open('{', shape); }
  void EndObject() { Close('}'); }
  void BeginArray(Shape shape = kOneALine) { Open('[', shape); }
  void EndArray() { Close(']'); }
  void Key(JsonKey key) {
    BeforeValue();
    std::string_view name = key.Name();
    char* to = out_.Reserve(name.size() + 4);
    *to++ = '"';
    std::memcpy(to, name.data(), name.size());
    to += name.size();
    std::memcpy(to, "\": ", 3);
    out_.Commit(to + 3);
    afterKey_ = true;
  }

  // Bytes as a JSON string: UTF-8 characters as they are; quotation mark,
  // reverse solidus and control characters escaped (\b \t \n \f \r, else
  // \u00XX, DEL included); every byte that is not part of a UTF-8 character
  // as the \uXXXX escape of its code page 437 character (0xFF: U+00A0).
  // Returns whether every byte was part of a UTF-8 character (IsUtf8).
  bool String(std::string_view bytes);
  // The JSON string of HexBytes(bytes).
  void HexString(std::string_view bytes);
  void Number(std::int64_t value);
  void Bool(bool value);
  void Null();

  // The document, with a final line end.
  std::string Take();
  // What is written so far, taken out so that a long document can go out
  // in pieces; the calls go on where they were.
  std::string TakeWritten();
  // What is written so far, to be handed on before ClearWritten, which
  // keeps the room for what follows (no allocation from piece to piece).
  std::string_view Written() const { return {out_.Data(), out_.Size()}; }
  void ClearWritten() { out_.Clear(); }
  // How many bytes are written and not taken yet.
  std::size_t WrittenSize() const { return out_.Size(); }

 private:
  struct OpenLevel {
    bool Inline = false;
    bool NonEmpty = false;  // holds a member or element yet
  };

  // The document's bytes: room is made for the most a value can take and
  // written through a pointer, so that a value costs one check of the room.
  class Buffer {
   public:
    // Room for `count` more bytes at End(); Commit says how many were used.
    char* Reserve(std::size_t count) {
      if (capacity_ - size_ < count) Grow(count);
      return data_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void Append(std::string_view bytes) {
      char* to = Reserve(bytes.size());
      if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
      size_ += bytes.size();
    }
    void Push(char byte) {
      *Reserve(1) = byte;
      ++size_;
    }
    const char* Data() const { return data_.get(); }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

   private:
    void Grow(std::size_t count);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };

  void Open(char bracket, Shape shape);
  void Close(char bracket);
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!levels_.empty()) Separate();
  }
  // The comma and line end before an element or member.
  void Separate();
  void NewLine();

  Buffer out_;
  std::vector<OpenLevel> levels_;
  bool afterKey_ = false;
};

// The JSON string literal of the bytes, quotation marks included.
std::string JsonString(std::string_view bytes);
// The same, appended to `out`; returns IsUtf8(bytes).
bool AppendJsonString(std::string& out, std::string_view bytes);
// The JSON string of HexBytes(bytes), appended to `out`.
void AppendHexString(std::string& out, std::string_view bytes);

// Whether the bytes are UTF-8 throughout, and so come back from their JSON
// string unchanged.
bool IsUtf8(std::string_view bytes);

// The bytes as lower-case hexadecimal pairs: "43 61 66 e9" without blanks.
std::string HexBytes(std::string_view bytes);

}  // namespace kolt

#endif  // KOLT_COMMON_JSON_WRITER_H_
