// One value of payload text: nil, a boolean, a number, a byte string or a table.
//
// Reading never throws and never fails: a field that is missing, or that holds something of another
// kind, reads as nil, and every accessor takes the value to give in that case. Screens can therefore
// read a reply in one line per field, as in `msg["Result"].asInt(0)` or `msg["item"]["Count"].asInt()`.
//
// A table keeps its positional entries (keys 1, 2, 3, ...) apart from its other fields, and keeps
// the fields in the order in which they arrived. A number remembers the text it was read from, so an
// id that came from the server (an 18-digit session id, say, which a double cannot hold exactly) is
// written back exactly as it was received. Copying a Value copies the whole value.
#pragma once

#include <concepts>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace payload_detail {
class Reader;
}

class Value {
 public:
  enum class Type : uint8_t { Nil, Boolean, Number, String, Table };
  struct Field;

  Value() noexcept {}
  // A template so that a pointer never turns into a boolean on the way.
  template <std::same_as<bool> B>
  Value(B b) noexcept : kind(Type::Boolean), boolean(b) {}
  // A number made from an integer keeps its exact decimal text, so it is written without rounding.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T n) : Value(makeInteger(static_cast<double>(n), std::to_string(n))) {}
  Value(double n) noexcept : kind(Type::Number) { slot.number = n; }
  Value(const char* s) : kind(Type::String) {
    if (s) assignText(s, std::strlen(s));
  }
  Value(std::string_view s) : kind(Type::String) { assignText(s.data(), s.size()); }
  Value(std::string s) : kind(Type::String) { assignText(s.data(), s.size()); }

  // A number with the text it was written as (for example "0x1F" or "123456789012345678"). A text
  // that is no number of the notation with this very value is not kept.
  static Value numberWithText(double n, std::string_view sourceText);
  // An empty table.
  static Value table();

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept {
    // The other value may live inside this one's table (v = std::move(*v.find("child"))): take all of
    // it first, since releasing the table destroys it.
    Value taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~Value() {
    if (holdsMemory()) release();
  }

  Type type() const { return kind; }
  bool isNil() const { return kind == Type::Nil; }
  bool isBool() const { return kind == Type::Boolean; }
  bool isNumber() const { return kind == Type::Number; }
  bool isString() const { return kind == Type::String; }
  bool isTable() const { return kind == Type::Table; }

  // Scalars. A number and a text that holds exactly one number (as "12" or " 0x1F ") stand for each
  // other, as they did for the screens' original code: asInt of the text "5" is 5 and asString of the
  // number read from 1043 is "1043".
  bool asBool(bool fallback = false) const;
  double asNumber(double fallback = 0) const;
  // Whole numbers: a fraction is cut off toward zero; a number outside the type's range gives the
  // fallback. asInt64 reads a received integer from its text, so it is exact beyond 2^53.
  int asInt(int fallback = 0) const;
  int64_t asInt64(int64_t fallback = 0) const;
  std::string asString(std::string_view fallback = {}) const;
  // The bytes of a text, or "" for anything else; no copy.
  std::string_view textView() const { return kind == Type::String ? text() : std::string_view(); }
  // The text a number was read from (or made from an integer); "" when it has none.
  std::string numberText() const;
  // The same without a copy, and "" also when the number's text is just what the rule for numbers
  // writes (see formatPayloadNumber), as for nearly every integer read.
  std::string_view ownNumberText() const { return kind == Type::Number && !boolean ? text() : std::string_view(); }
  // Server flags are numbers and only 1 means on.
  bool flag() const { return asNumber(0) == 1; }

  // Tables. On anything but a table these read as an empty table.
  const Value& get(std::string_view name) const;
  const Value& operator[](std::string_view name) const { return get(name); }
  // A numeric key: 1 is the first positional entry.
  const Value& get(double key) const;
  const Value& getKey(const Value& key) const;
  const Value* find(std::string_view name) const;
  Value* find(std::string_view name);
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // Positional entries, counted from 0 here; a missing entry inside the list reads as nil.
  const Value& at(size_t index) const;
  size_t size() const;
  std::span<const Value> entries() const;
  // Every other field, in arrival order.
  size_t fieldCount() const;
  std::span<const Field> fields() const;

  // Building. Setting a field turns a non-table into an empty table first. A nil value removes the
  // key, as it does in the notation; a nil key is ignored. A repeated key keeps its place and takes
  // the new value. A numeric key next to the end of the positional entries extends them.
  Value& set(std::string_view name, Value value);
  Value& setKey(const Value& key, Value value);
  Value& push(Value value);
  void erase(std::string_view name) { set(name, Value()); }

  // Deep equality; fields compare in order, numbers by value.
  bool operator==(const Value& other) const;

 private:
  struct Table;
  struct Arena;
  friend class payload_detail::Reader;
  static Value makeInteger(double n, std::string_view digits);
  Table& mutableTable();
  void setField(Value key, Value value);
  void appendEntry(Value value);

  // Texts of up to kInlineText bytes live in the value itself, so that nearly every key, short text
  // and long id costs no allocation; longer ones live on the heap. Either way a zero byte follows.
  static constexpr size_t kInlineText = sizeof(void*) * 2 + 4;
  static constexpr uint8_t kHeapText = 0xFF;
  // A text in the block of the message it was read from (see Arena); freed with that block.
  static constexpr uint8_t kArenaText = 0xFE;
  std::string_view text() const {
    if (textLength < kArenaText) return {bytes, textLength};
    const char* data;
    size_t size;
    std::memcpy(&data, bytes, sizeof data);
    std::memcpy(&size, bytes + sizeof data, sizeof size);
    return {data, size};
  }
  bool hasText() const { return textLength != 0; }
  // Replaces the text (a value without one has none).
  void assignText(const char* s, size_t n);
  // The same for a value with no heap text and a text of at most kInlineText bytes, where
  // kInlineText + 1 bytes can be read at s (one fixed-size copy instead of a call).
  void assignShortText(const char* s, size_t n) {
    std::memcpy(bytes, s, kInlineText + 1);
    bytes[n] = 0;
    textLength = static_cast<uint8_t>(n);
  }
  // Every member is a plain pattern of bytes, so a value moves as one block.
  void take(Value& other) noexcept {
    std::memcpy(static_cast<void*>(this), &other, sizeof(Value));
    other.kind = Type::Nil;
    other.textLength = 0;
  }
  bool holdsMemory() const { return textLength == kHeapText || (kind == Type::Table && slot.table); }
  // After a move: what this value took from a message's block must not be lost when that block goes.
  // A text of the block is copied; a table of the block keeps the whole block alive.
  void adopt() noexcept;
  void swap(Value& other) noexcept {
    Value held;
    held.take(*this);
    take(other);
    other.take(held);
  }
  // Frees the text and the table.
  void release() noexcept;

  // The text's bytes, or the heap text's address and size.
  char bytes[kInlineText + 1] = {};
  Type kind = Type::Nil;
  // For a number: its text is exactly what the one rule for numbers writes (a plain integer of up
  // to 14 digits, the usual case), so it keeps none, which saves a copy for nearly every number read.
  bool boolean = false;
  uint8_t textLength = 0;
  // A number's value, or a table's fields and entries (null for an empty table, so that empty
  // records cost no allocation).
  union Slot {
    double number;
    Table* table;
  } slot{0};
};

struct Value::Field {
  Field() = default;
  Field(Value&& k, Value&& v) noexcept : key(std::move(k)), value(std::move(v)) {}
  Value key;
  Value value;
  bool operator==(const Field& other) const = default;
};

// One block holds the header, then the positional entries, then the fields, so a record read costs
// one allocation however many fields it has.
struct alignas(Value) Value::Table {
  uint32_t entryCount = 0;
  uint32_t entryCapacity = 0;
  uint32_t fieldCount = 0;
  uint32_t fieldCapacity = 0;
  // False when no entry or field holds a heap text or a table of its own, so that freeing the block
  // is all there is to do.
  bool holdsMemory = true;
  // A table read from a message lives in the message's block; it then frees nothing itself. The
  // record read and every table moved out of it hold the block, which goes with the last of them.
  bool holdsRef = false;
  Arena* arena = nullptr;

  Value* entries() { return reinterpret_cast<Value*>(reinterpret_cast<char*>(this) + sizeof(Table)); }
  const Value* entries() const { return const_cast<Table*>(this)->entries(); }
  Field* fields() { return reinterpret_cast<Field*>(entries() + entryCapacity); }
  const Field* fields() const { return const_cast<Table*>(this)->fields(); }

  // A block with room for the given counts and no entries or fields yet.
  static Table* make(uint32_t entryCapacity, uint32_t fieldCapacity);
  static void destroy(Table* t) noexcept;
  // A block with the same entries and fields.
  static Table* copy(const Table& from);
  // This block, or a larger one in its place when it has no room for one more entry or field.
  static Table* withRoom(Table* t, bool entry);
  void eraseField(size_t index);
  void dropTrailingNils();
};

// The memory of one message read: the tables and long texts of the whole record come from it, one
// block after another, and all of it is freed in one step when the last holder goes.
struct Value::Arena {
  struct Chunk {
    Chunk* next;
  };
  uint32_t refs = 1;
  char* free = nullptr;
  char* limit = nullptr;
  Chunk* chunks = nullptr;  // the newest first; the last one holds this header
  size_t chunkSize = 0;

  // An arena whose first block has room for about `bytes`.
  static Arena* make(size_t bytes);
  static void unref(Arena* a) noexcept {
    if (--a->refs == 0) destroy(a);
  }
  static void destroy(Arena* a) noexcept;
  void* allocate(size_t n) {
    n = (n + 7) & ~size_t{7};
    if (static_cast<size_t>(limit - free) < n) grow(n);
    void* at = free;
    free += n;
    return at;
  }
  void grow(size_t n);
};

inline Value::Value(Value&& other) noexcept {
  take(other);
  if (textLength == kArenaText || (kind == Type::Table && slot.table && slot.table->arena && !slot.table->holdsRef))
    adopt();
}

static_assert(std::is_standard_layout_v<Value>);
static_assert(sizeof(Value::Field) % alignof(Value) == 0);

// Keys compare as the notation compares them: kind and value (1 and 1.0 are one key).
bool sameKey(const Value& a, const Value& b);
