/*
 * Implements a value that is nil, a boolean, a number, a text or a table, with its conversions,
 * lookups and edits. A table is one memory block holding positional entries, whose keys 1, 2, 3
 * and so on are implied, and fields that store their keys. The setters lead to setField, which
 * picks the part and moves fields over once they continue the entries. Tables and texts can also
 * lie in an Arena, whose chunks are freed together; adopt lets a value outlive its source there.
 */
#include "app/common/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"

namespace {

// One shared nil lets lookups return a reference on a miss, so a chain such as get("a").get("b")
// ends in nil without checks.
const Value& nilValue() {
  static const Value nil;
  return nil;
}

std::string_view trimmed(std::string_view s) {
  const char* spaces = " \t\n\r\f\v";
  size_t first = s.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(spaces);
  return s.substr(first, last - first + 1);
}

// A plain decimal integer ("-12", "123456789012345678") read exactly; false for anything else,
// including one that does not fit.
bool exactInteger(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  size_t digitsAt = s[0] == '-' ? 1 : 0;
  if (digitsAt == s.size()) return false;
  for (size_t i = digitsAt; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Whole-number conversion of a double: toward zero, and only inside the target's range.
template <class Int>
bool wholeNumber(double d, Int& out) {
  if (!std::isfinite(d)) return false;
  double t = std::trunc(d);
  // The upper limit of a 64-bit type is not a double, so compare against 2^63 exclusively.
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  // The lower limit is a negative power of two and exact as a double, so its negation is the
  // exclusive upper limit: for int, 2147483647.9 truncates to 2147483647 and passes, 2147483648
  // fails. This holds for signed types only.
  constexpr double hi = -lo;
  if (t < lo || t >= hi) return false;
  out = static_cast<Int>(t);
  return true;
}

}  // namespace

static_assert(sizeof(Value) == 32 || sizeof(void*) != 8, "a value should stay four words");

// Allocates the header and room for both arrays as one block, leaving the arrays raw. Elements are
// built in place later, and the counts must cover exactly those already built, since destroy and
// withRoom go by them.
Value::Table* Value::Table::make(uint32_t entryCapacity, uint32_t fieldCapacity) {
  void* block = ::operator new(sizeof(Table) + size_t{entryCapacity} * sizeof(Value) +
                               size_t{fieldCapacity} * sizeof(Field));
  Table* t = new (block) Table;
  t->entryCapacity = entryCapacity;
  t->fieldCapacity = fieldCapacity;
  return t;
}

// Without holdsMemory the elements are dropped without running destructors, so the flag must be
// true whenever one may own a heap text or a table. A block in an arena is not freed by itself;
// the table only gives up its reference, if it holds one, and does so last because t lies in the
// arena's memory.
void Value::Table::destroy(Table* t) noexcept {
  if (t->holdsMemory) {
    std::destroy_n(t->entries(), t->entryCount);
    std::destroy_n(t->fields(), t->fieldCount);
  }
  if (Arena* a = t->arena) {
    // The block's memory goes with the arena.
    if (t->holdsRef) Arena::unref(a);
    return;
  }
  t->~Table();
  ::operator delete(t);
}

// Places the Arena header inside its own first chunk, so one allocation serves both. free and
// limit bound the unused rest of the current chunk.
Value::Arena* Value::Arena::make(size_t bytes) {
  bytes = std::max<size_t>(bytes, 1024);
  void* block = ::operator new(sizeof(Chunk) + sizeof(Arena) + bytes);
  Chunk* c = static_cast<Chunk*>(block);
  c->next = nullptr;
  Arena* a = new (c + 1) Arena;
  a->chunks = c;
  a->free = reinterpret_cast<char*>(a + 1);
  a->limit = a->free + bytes;
  a->chunkSize = bytes;
  return a;
}

// Starts a chunk of at least n bytes and at least twice the last size: after 1024, a request for
// 5000 gets 5000 and one for 100 gets 2048. The rest of the previous chunk stays unused, and
// pointers into it stay valid.
void Value::Arena::grow(size_t n) {
  chunkSize = std::max(2 * chunkSize, n);
  Chunk* c = static_cast<Chunk*>(::operator new(sizeof(Chunk) + chunkSize));
  c->next = chunks;
  chunks = c;
  free = reinterpret_cast<char*>(c + 1);
  limit = free + chunkSize;
}

void Value::Arena::destroy(Arena* a) noexcept {
  Chunk* c = a->chunks;
  while (c) {
    Chunk* next = c->next;  // the last chunk holds the header itself
    ::operator delete(c);
    c = next;
  }
}

// Text is copied out of the arena into the value's own storage, while a table stays there and
// takes one reference on the arena. holdsRef records this, so a second call adds none and destroy
// gives back just one.
void Value::adopt() noexcept {
  if (textLength == kArenaText) {
    std::string_view t = text();
    textLength = 0;
    assignText(t.data(), t.size());
  }
  if (kind == Type::Table && slot.table && slot.table->arena && !slot.table->holdsRef) {
    slot.table->holdsRef = true;
    ++slot.table->arena->refs;
  }
}

Value::Table* Value::Table::copy(const Table& from) {
  Table* t = make(from.entryCount, from.fieldCount);
  // The counts rise with each element built, so when a copy throws, destroy ends just those and
  // frees the block.
  try {
    for (; t->entryCount < from.entryCount; ++t->entryCount)
      new (t->entries() + t->entryCount) Value(from.entries()[t->entryCount]);
    for (; t->fieldCount < from.fieldCount; ++t->fieldCount)
      new (t->fields() + t->fieldCount) Value::Field(from.fields()[t->fieldCount]);
  } catch (...) {
    destroy(t);
    throw;
  }
  return t;
}

void Value::release() noexcept {
  if (textLength == kHeapText) {
    char* data;
    std::memcpy(&data, bytes, sizeof data);
    delete[] data;
  }
  textLength = 0;
  if (kind == Type::Table && slot.table) {
    Table* t = slot.table;
    slot.table = nullptr;
    Table::destroy(t);
  }
}

// Short texts sit in bytes itself; longer ones go to the heap, with the pointer and then the
// length stored in bytes. Both end in a zero byte. An old heap text is freed first, so s must not
// point into this value's own text.
void Value::assignText(const char* s, size_t n) {
  if (textLength == kHeapText) {
    char* old;
    std::memcpy(&old, bytes, sizeof old);
    delete[] old;
    textLength = 0;
  }
  if (n <= kInlineText) {
    if (n) std::memcpy(bytes, s, n);
    bytes[n] = 0;
    textLength = static_cast<uint8_t>(n);
    return;
  }
  char* data = new char[n + 1];
  std::memcpy(data, s, n);
  data[n] = 0;
  std::memcpy(bytes, &data, sizeof data);
  std::memcpy(bytes + sizeof data, &n, sizeof n);
  textLength = kHeapText;
}

// Keeps the spelling beside the number, so 1.5 read from "1.50" is given back by asString as
// "1.50". A text that does not qualify is dropped and the number stands alone.
Value Value::numberWithText(double n, std::string_view sourceText) {
  Value v(n);
  double check;
  const unsigned char first = sourceText.empty() ? 0 : static_cast<unsigned char>(sourceText[0]);
  const bool name = std::isalpha(first) || first == '_' || first >= 0x80;
  // The writer uses the text as it stands, so only a text that reads back as this number is kept.
  if (!name && isBareText(sourceText) && readPayloadNumber(sourceText, check) && check == n)
    v.assignText(sourceText.data(), sourceText.size());
  return v;
}

// A double holds integers of up to 14 digits exactly, so for these a flag, kept in boolean,
// replaces the text and formatPayloadNumber writes the digits anew. Longer ones keep their text,
// since 9007199254740993 would become 9007199254740992 as a double. digits must not be empty, as
// its first character is read.
Value Value::makeInteger(double n, std::string_view digits) {
  Value v(n);
  if (digits.size() - (digits[0] == '-') <= 14)
    v.boolean = true;
  else
    v.assignText(digits.data(), digits.size());
  return v;
}

std::string Value::numberText() const {
  if (kind != Type::Number) return {};
  return boolean ? formatPayloadNumber(slot.number) : std::string(text());
}

Value Value::table() {
  Value v;
  v.kind = Type::Table;
  v.slot.table = nullptr;
  return v;
}

// Copies deeply: text goes into the new value's own storage and a table into a block of its own,
// so nothing is shared with the source.
Value::Value(const Value& other) : kind(other.kind), boolean(other.boolean) {
  if (other.hasText()) assignText(other.text().data(), other.text().size());
  if (kind == Type::Table) {
    const Table* t = other.slot.table;
    slot.table = t ? Table::copy(*t) : nullptr;
  } else {
    slot.number = other.slot.number;
  }
}

Value& Value::operator=(const Value& other) {
  // The copy is complete before the old content goes, so a value from inside this one's own table
  // can be assigned, and a failed copy leaves this one unchanged.
  if (this != &other) *this = Value(other);
  return *this;
}

bool Value::asBool(bool fallback) const { return kind == Type::Boolean ? boolean : fallback; }

double Value::asNumber(double fallback) const {
  if (kind == Type::Number) return slot.number;
  double d;
  if (kind == Type::String && readPayloadNumber(text(), d)) return d;
  return fallback;
}

int Value::asInt(int fallback) const {
  int64_t n;
  if (kind != Type::Number && kind != Type::String) return fallback;
  // The text is tried first so that integers are read exactly. Everything else goes through the
  // double, with NaN standing for failure because wholeNumber refuses it: "12.9" gives 12, a text
  // that is no number gives the fallback.
  if (exactInteger(trimmed(text()), n))
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? static_cast<int>(n)
                                                                                         : fallback;
  int out;
  return wholeNumber(asNumber(std::nan("")), out) ? out : fallback;
}

int64_t Value::asInt64(int64_t fallback) const {
  if (kind != Type::Number && kind != Type::String) return fallback;
  int64_t n;
  std::string_view t = trimmed(text());
  if (exactInteger(t, n)) return n;
  // A plain integer that does not fit is out of range, not something to round.
  if (!t.empty() && t.find_first_not_of("-0123456789") == std::string_view::npos) return fallback;
  return wholeNumber(asNumber(std::nan("")), n) ? n : fallback;
}

std::string Value::asString(std::string_view fallback) const {
  if (kind == Type::String) return std::string(text());
  if (kind == Type::Number) return boolean || !hasText() ? formatPayloadNumber(slot.number) : std::string(text());
  return std::string(fallback);
}

std::span<const Value> Value::entries() const {
  if (kind != Type::Table || !slot.table) return {};
  return {slot.table->entries(), slot.table->entryCount};
}

std::span<const Value::Field> Value::fields() const {
  if (kind != Type::Table || !slot.table) return {};
  return {slot.table->fields(), slot.table->fieldCount};
}

size_t Value::size() const { return entries().size(); }

size_t Value::fieldCount() const { return fields().size(); }

const Value* Value::find(std::string_view name) const {
  for (const Field& f : fields())
    if (f.key.kind == Type::String && f.key.text() == name) return &f.value;
  return nullptr;
}

Value* Value::find(std::string_view name) {
  Value* found = const_cast<Value*>(std::as_const(*this).find(name));
  // The caller may write through the pointer.
  if (found) slot.table->holdsMemory = true;
  return found;
}

const Value& Value::get(std::string_view name) const {
  const Value* v = find(name);
  return v ? *v : nilValue();
}

// Keys 1 to size() are the entries, so key 1 is array[0]. Others, such as 0, 2.5 or a number
// beyond the entries, are looked up among the fields; NaN matches nothing and gives nil.
const Value& Value::get(double key) const {
  std::span<const Value> array = entries();
  if (key >= 1 && key <= static_cast<double>(array.size()) && key == std::floor(key))
    return array[static_cast<size_t>(key) - 1];
  for (const Field& f : fields())
    if (f.key.kind == Type::Number && f.key.slot.number == key) return f.value;
  return nilValue();
}

const Value& Value::getKey(const Value& key) const {
  if (key.kind == Type::Number) return get(key.slot.number);
  for (const Field& f : fields())
    if (sameKey(f.key, key)) return f.value;
  return nilValue();
}

// Counts from 0, unlike get: at(0) is get(1).
const Value& Value::at(size_t index) const {
  std::span<const Value> array = entries();
  return index < array.size() ? array[index] : nilValue();
}

// Anything that is not a table is replaced by an empty one, so an edit discards its former
// content. A table without a block gets one with room for four entries and four fields.
Value::Table& Value::mutableTable() {
  if (kind != Type::Table) *this = table();
  if (!slot.table) slot.table = Table::make(4, 4);
  // Whatever is put in may own memory, so the table can no longer be freed as a plain block.
  slot.table->holdsMemory = true;
  return *slot.table;
}

// Returns t itself while there is room, otherwise a new block with the full part doubled, from 4
// to 8 for example. The old block is gone then, so callers must store the result and drop pointers
// into the table.
Value::Table* Value::Table::withRoom(Table* t, bool entry) {
  uint32_t entries = t->entryCapacity, fields = t->fieldCapacity;
  if (entry ? t->entryCount < entries : t->fieldCount < fields) return t;
  (entry ? entries : fields) = std::max<uint32_t>(4, 2 * (entry ? entries : fields));
  Value::Table* grown = Value::Table::make(entries, fields);
  // Moving cannot fail, so the old block is emptied and freed at once.
  for (; grown->entryCount < t->entryCount; ++grown->entryCount)
    new (grown->entries() + grown->entryCount) Value(std::move(t->entries()[grown->entryCount]));
  for (; grown->fieldCount < t->fieldCount; ++grown->fieldCount)
    new (grown->fields() + grown->fieldCount) Value::Field(std::move(t->fields()[grown->fieldCount]));
  Value::Table::destroy(t);
  return grown;
}

void Value::Table::eraseField(size_t index) {
  Field* f = fields();
  std::move(f + index + 1, f + fieldCount, f + index);
  std::destroy_at(f + --fieldCount);
}

// A nil between entries stays to hold its place, but none may end them: with 1, 2, 3, setting key
// 2 to nil keeps three entries, and setting key 3 to nil after that leaves one.
void Value::Table::dropTrailingNils() {
  while (entryCount && entries()[entryCount - 1].isNil()) std::destroy_at(entries() + --entryCount);
}

void Value::appendEntry(Value value) {
  mutableTable();
  slot.table = Table::withRoom(slot.table, true);
  new (slot.table->entries() + slot.table->entryCount) Value(std::move(value));
  ++slot.table->entryCount;
}

Value& Value::set(std::string_view name, Value value) {
  setField(Value(name), std::move(value));
  return *this;
}

Value& Value::setKey(const Value& key, Value value) {
  // The notation has no nil, NaN or record keys, so such a key could not be written and read back.
  if (key.kind == Type::Nil || key.kind == Type::Table || (key.kind == Type::Number && std::isnan(key.slot.number)))
    return *this;
  setField(key, std::move(value));
  return *this;
}

Value& Value::push(Value value) {
  // The next positional key: a field already set under a later number joins the entries after it.
  setField(Value(static_cast<double>(size()) + 1), std::move(value));
  return *this;
}

// Whole keys from 1 to one past the last entry go to the entries, the rest to the fields, and nil
// removes. With entries 1 and 2 and a field 4, setting 3 makes it an entry and then pulls 4 over,
// so no field is left under the next positional number.
void Value::setField(Value key, Value value) {
  Table* t = &mutableTable();
  if (key.kind == Type::Number && key.slot.number >= 1 && key.slot.number == std::floor(key.slot.number) &&
      key.slot.number <= static_cast<double>(t->entryCount) + 1) {
    size_t index = static_cast<size_t>(key.slot.number) - 1;
    if (index == t->entryCount) {
      if (value.isNil()) return;
      appendEntry(std::move(value));
      // Fields that now follow the positional entries move into them.
      for (;;) {
        // appendEntry may have replaced the block, so t and f are read again each round.
        t = slot.table;
        double next = static_cast<double>(t->entryCount) + 1;
        Field* f = t->fields();
        Field* found = std::find_if(f, f + t->fieldCount, [&](const Field& field) {
          return field.key.kind == Type::Number && field.key.slot.number == next;
        });
        if (found == f + t->fieldCount) break;
        Value moved = std::move(found->value);
        t->eraseField(static_cast<size_t>(found - f));
        appendEntry(std::move(moved));
      }
    } else {
      t->entries()[index] = std::move(value);
      t->dropTrailingNils();
    }
    return;
  }
  Field* f = t->fields();
  Field* found = std::find_if(f, f + t->fieldCount, [&](const Field& field) { return sameKey(field.key, key); });
  if (found != f + t->fieldCount) {
    if (value.isNil())
      t->eraseField(static_cast<size_t>(found - f));
    else
      found->value = std::move(value);
  } else if (!value.isNil()) {
    t = slot.table = Table::withRoom(t, false);
    new (t->fields() + t->fieldCount) Field(std::move(key), std::move(value));
    ++t->fieldCount;
  }
}

// Entries and fields are compared pairwise in stored order. A number counts by its value alone, so
// 1.5 equals a 1.5 spelled "1.50".
bool Value::operator==(const Value& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Type::Nil:
      return true;
    case Type::Boolean:
      return boolean == other.boolean;
    case Type::Number:
      return slot.number == other.slot.number;
    case Type::String:
      return text() == other.text();
    case Type::Table: {
      auto a = entries(), b = other.entries();
      auto fa = fields(), fb = other.fields();
      return std::equal(a.begin(), a.end(), b.begin(), b.end()) && std::equal(fa.begin(), fa.end(), fb.begin(), fb.end());
    }
  }
  return false;
}

// Nil and tables match nothing, not even themselves, so a lookup by such a key finds no field.
bool sameKey(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Boolean:
      return a.asBool() == b.asBool();
    case Value::Type::Number:
      return a.asNumber() == b.asNumber();
    case Value::Type::String:
      return a.textView() == b.textView();
    default:
      return false;
  }
}
