#include "app/common/ParseScriptData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Logger.h"

namespace payload_detail {

namespace {

enum : uint8_t {
  kSpace = 1,
  kNameStart = 2,
  kNameChar = 4,
  kDigit = 8,
  kHex = 16,
  kSingleQuotedStop = 32,
  kDoubleQuotedStop = 64,
  // Whitespace, or a minus that may open a comment.
  kMaySkip = 128
};

constexpr std::array<uint8_t, 256> makeClasses() {
  std::array<uint8_t, 256> c{};
  for (int i = 0; i < 256; ++i) {
    bool letter = (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z');
    bool digit = i >= '0' && i <= '9';
    // Bytes from 0x80 up belong to names, so UTF-8 words read as names.
    if (letter || i == '_' || i >= 0x80) c[i] |= kNameStart | kNameChar;
    if (digit) c[i] |= kNameChar | kDigit | kHex;
    if ((i >= 'a' && i <= 'f') || (i >= 'A' && i <= 'F')) c[i] |= kHex;
    if (i == ' ' || i == '\t' || i == '\n' || i == '\r' || i == '\f' || i == '\v') c[i] |= kSpace | kMaySkip;
    if (i == '-') c[i] |= kMaySkip;
    // Bytes that end a plain run inside a quoted text, one set for each quote.
    if (i == '\\' || i == '\n' || i == '\r') c[i] |= kSingleQuotedStop | kDoubleQuotedStop;
    if (i == '\'') c[i] |= kSingleQuotedStop;
    if (i == '"') c[i] |= kDoubleQuotedStop;
  }
  return c;
}
constexpr std::array<uint8_t, 256> kClass = makeClasses();

inline bool is(char c, uint8_t what) { return kClass[static_cast<unsigned char>(c)] & what; }
inline int hexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool reservedWord(std::string_view w) { return w == "true" || w == "false" || w == "nil"; }

// Differs from run to run, so that no body can be made whose keys all land on one slot of the
// repeated-key table.
uint64_t hashSeed() {
  static const uint64_t seed = [] {
    static const int here = 0;
    uint64_t s = reinterpret_cast<uintptr_t>(&here) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (s ^ (s >> 31)) * 0x9e3779b97f4a7c15ULL | 1;
  }();
  return seed;
}

inline uint64_t mix(uint64_t h) {
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ULL;
  return h ^ (h >> 32);
}

uint64_t textHash(std::string_view t, uint64_t seed) {
  uint64_t h = seed ^ t.size();
  const char* s = t.data();
  size_t n = t.size();
  for (; n >= 8; s += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, s, 8);
    h = mix(h ^ w) + 0x9e3779b97f4a7c15ULL;
  }
  uint64_t w = 0;
  std::memcpy(&w, s, n);
  return mix(h ^ w ^ (uint64_t{n} << 56));
}

uint64_t keyHash(const Value& key) {
  switch (key.type()) {
    case Value::Type::String:
      return textHash(key.textView(), hashSeed());
    case Value::Type::Number: {
      double d = key.asNumber();
      if (d == 0) d = 0;  // -0 and 0 are one key
      return mix(std::bit_cast<uint64_t>(d) ^ hashSeed());
    }
    case Value::Type::Boolean:
      return key.asBool() ? 0x9e3779b97f4a7c15ULL : 0x7f4a7c159e3779b9ULL;
    default:
      return 0;
  }
}

// A cheap hash for the small-record sketch: length and the first and last bytes of a name.
inline unsigned nameSketch(std::string_view t) {
  uint64_t h = (uint64_t{t.size()} << 16) | (uint64_t{static_cast<unsigned char>(t[0])} << 8) |
               static_cast<unsigned char>(t.back());
  return static_cast<unsigned>((h * 0x9e3779b97f4a7c15ULL) >> 58);
}

inline unsigned sketch(const Value& key) {
  std::string_view t = key.textView();
  if (!key.isString() || t.empty()) return static_cast<unsigned>(keyHash(key));
  return nameSketch(t);
}

constexpr uint32_t kNoField = 0xFFFFFFFF;

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace

// A stack whose top items can be handed over: once they have been moved elsewhere they are dropped
// without running their destructors, which have nothing left to do.
template <class T>
class Stack {
 public:
  Stack() = default;
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;
  ~Stack() { release(); }

  T* data() { return items; }
  size_t size() const { return count; }
  size_t capacity() const { return room; }
  T& operator[](size_t i) { return items[i]; }
  T& back() { return items[count - 1]; }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (count == room) grow();
    T* item = new (items + count) T(std::forward<Args>(args)...);
    ++count;
    return *item;
  }
  void pop_back() { std::destroy_at(items + --count); }
  // The items from `base` on were moved out.
  void forget(size_t base) { count = base; }
  void clear() {
    std::destroy_n(items, count);
    count = 0;
  }
  void release() {
    clear();
    ::operator delete(items);
    items = nullptr;
    room = 0;
  }

 private:
  [[gnu::noinline]] void grow() {
    size_t bigger = room ? 2 * room : 64;
    T* moved = static_cast<T*>(::operator new(bigger * sizeof(T)));
    // Values are plain patterns of bytes (see Value::take), and a move here must not take them out
    // of the message's block, so they are relocated as bytes.
    if (count) std::memcpy(static_cast<void*>(moved), items, count * sizeof(T));
    ::operator delete(items);
    items = moved;
    room = bigger;
  }

  T* items = nullptr;
  size_t count = 0;
  size_t room = 0;
};

// The parser's working memory, kept between calls so that reading a body allocates only what the
// result itself holds.
struct Scratch {
  // The entries and fields of the records being read, the innermost last. A record is moved into a
  // table of its exact size once it is complete, so no table grows field by field.
  Stack<Value> entries;
  Stack<Value::Field> fields;
  // The open-addressed slots that find repeated keys in large records.
  std::vector<uint32_t> slots;
  // Numeric keys that may continue the positional entries.
  std::vector<std::pair<uint64_t, uint32_t>> order;
  // A text with escapes, as decoded.
  std::string text;

  void reset() {
    entries.clear();
    fields.clear();
    order.clear();
    // A huge body should not leave much working memory behind for the rest of the run.
    if (entries.capacity() > 16384) entries.release();
    if (fields.capacity() > 16384) fields.release();
    if (slots.capacity() > 32768) std::vector<uint32_t>().swap(slots);
    if (order.capacity() > 16384) std::vector<std::pair<uint64_t, uint32_t>>().swap(order);
    if (text.capacity() > 65536) std::string().swap(text);
  }
};

class Reader {
 public:
  // With `inBlock`, the tables and long texts read come from one arena for the whole text (see
  // Value::Arena); finish() then hands it to the record read.
  Reader(std::string_view text, Scratch& scratch, bool inBlock = false)
      : begin(text.data()), p(text.data()), end(text.data() + text.size()), scratch(scratch), inBlock(inBlock) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { dropArena(); }

  // After a successful read: the record holds the arena from now on. Anything else owns nothing of it.
  void finish(Value& v) {
    if (!arena) return;
    if (v.kind == Value::Type::Table && v.slot.table) {
      v.slot.table->holdsRef = true;
      arena = nullptr;
      return;
    }
    if (v.textLength == Value::kArenaText) v.adopt();
    dropArena();
  }
  // Every value that points into the arena must be gone first.
  void dropArena() {
    if (arena) Value::Arena::unref(arena);
    arena = nullptr;
  }

  bool document(Value& out) {
    if (!skipSpace()) return false;
    if (p == end) return fail("empty text");
    if (!value(out, 0)) return false;
    if (!skipSpace()) return false;
    if (p != end) return fail("text after the value");
    return true;
  }

  // Exactly one number, an optional minus directly in front, and nothing else.
  bool soleNumber(double& out) {
    const char* sign = nullptr;
    if (p < end && *p == '-') sign = p++;
    if (p == end || !(is(*p, kDigit) || (*p == '.' && p + 1 < end && is(p[1], kDigit)))) return false;
    Value v;
    if (!number(v, sign) || p != end) return false;
    out = v.slot.number;
    return true;
  }

  PayloadError error;

 private:
  bool fail(const char* reason) {
    error.offset = static_cast<size_t>(p - begin);
    error.reason = reason;
    return false;
  }

  // A text taken from the body: short ones are copied in one fixed-size move where the body has
  // the bytes to read.
  void setText(Value& v, const char* s, size_t n) {
    if (n <= Value::kInlineText && end - s > static_cast<ptrdiff_t>(Value::kInlineText))
      v.assignShortText(s, n);
    else
      assignText(v, s, n);
  }

  // A text of any length: a long one goes into the message's block.
  void assignText(Value& v, const char* s, size_t n) {
    if (n <= Value::kInlineText || !inBlock) {
      v.assignText(s, n);
      return;
    }
    char* data = static_cast<char*>(block().allocate(n + 1));
    std::memcpy(data, s, n);
    data[n] = 0;
    std::memcpy(v.bytes, &data, sizeof data);
    std::memcpy(v.bytes + sizeof data, &n, sizeof n);
    v.textLength = Value::kArenaText;
  }

  // Whitespace and comments. False only for a long comment that never closes.
  [[gnu::always_inline]] bool skipSpace() {
    if (p < end && !is(*p, kMaySkip)) return true;
    return skipSpaceAndComments();
  }

  [[gnu::noinline]] bool skipSpaceAndComments() {
    for (;;) {
      while (p < end && is(*p, kSpace)) ++p;
      if (end - p >= 2 && p[0] == '-' && p[1] == '-') {
        p += 2;
        int level = p < end && *p == '[' ? longBracketLevel() : -1;
        if (level >= 0) {
          if (!closeLong(level, nullptr)) return false;
          continue;
        }
        while (p < end && *p != '\n' && *p != '\r') ++p;
        continue;
      }
      return true;
    }
  }

  // At "[": the number of "=" of a long bracket "[==[", or -1 when this is no long bracket.
  int longBracketLevel() const {
    const char* q = p + 1;
    while (q < end && *q == '=') ++q;
    return q < end && *q == '[' ? static_cast<int>(q - p - 1) : -1;
  }

  // At the opening long bracket of the given level: moves past its closing bracket, giving the bytes
  // between them. In a long text a line break directly after the opening bracket is not part of it.
  bool closeLong(int level, std::string_view* content, bool dropFirstBreak = false) {
    const char* start = p + level + 2;
    if (dropFirstBreak && start < end && (*start == '\n' || *start == '\r')) {
      // A CR LF or LF CR pair counts as one line break.
      bool pair = start + 1 < end && (start[1] == '\n' || start[1] == '\r') && start[1] != start[0];
      start += pair ? 2 : 1;
    }
    const char* from = start;
    for (;;) {
      const void* found = from < end ? std::memchr(from, ']', static_cast<size_t>(end - from)) : nullptr;
      if (!found) {
        p = end;
        return fail("unterminated long bracket");
      }
      const char* q = static_cast<const char*>(found);
      const char* r = q + 1;
      while (r < end && *r == '=' && r - q - 1 < level) ++r;
      if (r - q - 1 == level && r < end && *r == ']') {
        if (content) *content = std::string_view(start, static_cast<size_t>(q - start));
        p = r + 1;
        return true;
      }
      from = q + 1;
    }
  }

  bool value(Value& out, int depth) {
    if (p == end) return fail("value expected");
    char c = *p;
    if (c == '{') {
      Value::Table* t;
      if (!record(t, depth + 1)) return false;
      out.kind = Value::Type::Table;
      out.slot.table = t;
      return true;
    }
    if (c == '"' || c == '\'') return quoted(out);
    if (c == '[') {
      int level = longBracketLevel();
      if (level < 0) return fail("value expected");
      return longText(out, level);
    }
    if (c == '-') {
      const char* sign = p++;
      if (!skipSpace()) return false;
      if (p < end && (is(*p, kDigit) || (*p == '.' && p + 1 < end && is(p[1], kDigit)))) return number(out, sign);
      return fail("only a number may follow a minus");
    }
    if (is(c, kDigit) || (c == '.' && p + 1 < end && is(p[1], kDigit))) return number(out, nullptr);
    if (is(c, kNameStart)) {
      word(out, name());
      return true;
    }
    return fail("value expected");
  }

  std::string_view name() {
    const char* start = p;
    // Four bytes a step while the body has them, so most names need no bound check per byte.
    while (end - p >= 4 && is(p[0], kNameChar) && is(p[1], kNameChar) && is(p[2], kNameChar) && is(p[3], kNameChar))
      p += 4;
    while (p < end && is(*p, kNameChar)) ++p;
    return {start, static_cast<size_t>(p - start)};
  }

  // A name in value position: true, false, or no value at all (nil and every bare word).
  static void word(Value& out, std::string_view w) {
    if (w == "true" || w == "false") {
      out.kind = Value::Type::Boolean;
      out.boolean = w == "true";
    }
  }

  // A value read straight into a slot of a scratch stack. A nested record puts its own entries
  // and fields on the stacks, which may move them, so the slot is found again afterwards.
  template <class Slot>
  bool valueInto(Slot slot, int depth) {
    if (p < end && *p == '{') {
      Value::Table* t;
      if (!record(t, depth + 1)) return false;
      Value& v = slot();
      v.kind = Value::Type::Table;
      v.slot.table = t;
      return true;
    }
    return value(slot(), depth);
  }

  // At "{": reads the record and gives its table (null when it is empty).
  bool record(Value::Table*& out, int depth) {
    if (depth > kMaxPayloadDepth) return fail("records nested too deep");
    ++p;
    // This record's entries and fields go on top of the scratch stacks; nested records put theirs
    // above and take them off again before this record goes on.
    Stack<Value>& entries = scratch.entries;
    Stack<Value::Field>& fields = scratch.fields;
    const size_t entryBase = entries.size();
    const size_t fieldBase = fields.size();
    // Nil values and numeric keys need the slower rules of finishRecord, and so do keys that may
    // stand twice: a 64-bit sketch of the keys seen tells most records that none does.
    bool special = false;
    bool maybeRepeated = false;
    uint64_t seen = 0;
    // Only a key whose sketch was seen before is compared, against the fields before it. In a large
    // record the sketch is full; finishRecord looks such records up by hash instead.
    auto sketchSeen = [&](unsigned s) {
      uint64_t bit = uint64_t{1} << (s & 63);
      bool hit = seen & bit;
      seen |= bit;
      if (hit && fields.size() - fieldBase > 16) maybeRepeated = true;
      return hit && !maybeRepeated;
    };
    for (;;) {
      if (!skipSpace()) return false;
      if (p == end) return fail("missing }");
      if (*p == '}') {
        ++p;
        break;
      }
      if (*p == '[' && longBracketLevel() < 0) {
        ++p;
        Value key;
        if (!skipSpace() || !value(key, depth) || !skipSpace()) return false;
        if (p == end || *p != ']') return fail("] expected");
        ++p;
        if (!skipSpace()) return false;
        if (p == end || *p != '=') return fail("= expected");
        ++p;
        if (!skipSpace()) return false;
        if (!maybeRepeated && sketchSeen(sketch(key))) {
          for (size_t i = fieldBase; i < fields.size(); ++i)
            if (keysEqual(fields[i].key, key)) {
              maybeRepeated = true;
              break;
            }
        }
        const size_t at = fields.size();
        relocate(fields.emplace_back().key, key);
        if (!valueInto([&]() -> Value& { return fields[at].value; }, depth)) return false;
        const Value::Field& f = fields[at];
        if (f.key.isNil()) return fail("key has no value");
        if (f.key.isTable()) return fail("a record as key");
        special |= f.key.isNumber() || f.value.isNil();
      } else if (is(*p, kNameStart)) {
        std::string_view n = name();
        if (!skipSpace()) return false;
        if (p < end && *p == '=') {
          if (n.size() <= 5 && reservedWord(n)) return fail("true, false or nil as a name");
          ++p;
          if (!skipSpace()) return false;
          if (!maybeRepeated && sketchSeen(nameSketch(n))) {
            for (size_t i = fieldBase; i < fields.size(); ++i)
              if (fields[i].key.kind == Value::Type::String && fields[i].key.text() == n) {
                maybeRepeated = true;
                break;
              }
          }
          const size_t at = fields.size();
          Value& key = fields.emplace_back().key;
          key.kind = Value::Type::String;
          setText(key, n.data(), n.size());
          if (!valueInto([&]() -> Value& { return fields[at].value; }, depth)) return false;
          special |= fields[at].value.isNil();
        } else {
          word(entries.emplace_back(), n);
        }
      } else {
        const size_t at = entries.size();
        entries.emplace_back();
        if (!valueInto([&]() -> Value& { return entries[at]; }, depth)) return false;
      }
      if (!skipSpace()) return false;
      if (p < end && (*p == ',' || *p == ';')) {
        ++p;
        continue;
      }
      if (p < end && *p == '}') {
        ++p;
        break;
      }
      return fail(p == end ? "missing }" : "separator or } expected");
    }
    finishRecord(entryBase, fieldBase, special, maybeRepeated);
    out = takeRecord(entryBase, fieldBase);
    return true;
  }

  // Memory of its own, beyond the message's block: a heap text or a table not in a block.
  static bool ownsMemory(const Value& v) {
    return (v.textLength == Value::kHeapText) | (v.kind == Value::Type::Table && v.slot.table && !v.slot.table->arena);
  }
  static bool dead(const Value::Field& f) { return f.key.kind == Value::Type::Nil; }
  static void kill(Value::Field& f) { f.key.kind = Value::Type::Nil; }
  static bool wholeKey(const Value& key, double& k) {
    if (key.kind != Value::Type::Number || key.slot.number < 1 || key.slot.number != std::floor(key.slot.number))
      return false;
    k = key.slot.number;
    return true;
  }
  static bool keysEqual(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Value::Type::String) return a.text() == b.text();
    return sameKey(a, b);
  }

  // Applies the record's rules to the fields read: a repeated key keeps its first place and takes its
  // last value; nil values leave their key out; a positional entry wins over a bracketed key with its
  // number; bracketed keys that continue the positional entries join them, so {[1]=a,[2]=b} and {a,b}
  // are the same record. Fields left out are marked dead and skipped by takeRecord.
  void finishRecord(size_t entryBase, size_t fieldBase, bool special, bool maybeRepeated) {
    Stack<Value>& entries = scratch.entries;
    Value::Field* fields = scratch.fields.data() + fieldBase;
    const size_t count = scratch.fields.size() - fieldBase;
    if (maybeRepeated) removeRepeatedKeys(fields, count);

    const size_t positional = entries.size() - entryBase;
    if (special) {
      for (size_t i = 0; i < count; ++i) {
        double k;
        Value::Field& f = fields[i];
        if (!dead(f) && (f.value.isNil() || (wholeKey(f.key, k) && k <= static_cast<double>(positional)))) kill(f);
      }
    }
    while (entries.size() > entryBase && entries.back().isNil()) entries.pop_back();
    if (special) joinPositional(entryBase, fields, count);
  }

  // Moves the record on top of the stacks into a table of its exact size (none when it is empty).
  Value::Table* takeRecord(size_t entryBase, size_t fieldBase) {
    Stack<Value>& entries = scratch.entries;
    Stack<Value::Field>& fields = scratch.fields;
    const size_t entryCount = entries.size() - entryBase;
    const size_t read = fields.size() - fieldBase;
    size_t fieldCount = 0;
    for (size_t i = fieldBase; i < fields.size(); ++i) fieldCount += !dead(fields[i]);
    Value::Table* t = nullptr;
    if (entryCount || fieldCount) {
      const size_t bytes = sizeof(Value::Table) + entryCount * sizeof(Value) + fieldCount * sizeof(Value::Field);
      if (inBlock) {
        t = new (block().allocate(bytes)) Value::Table;
        t->entryCapacity = static_cast<uint32_t>(entryCount);
        t->fieldCapacity = static_cast<uint32_t>(fieldCount);
        t->arena = arena;
      } else {
        t = Value::Table::make(static_cast<uint32_t>(entryCount), static_cast<uint32_t>(fieldCount));
      }
      // A value is a plain pattern of bytes (see Value::take), so the record moves over in one copy;
      // the slots it leaves are then reused without being destroyed, as they own nothing any more.
      bool holdsMemory = false;
      const Value* e = entries.data() + entryBase;
      for (size_t i = 0; i < entryCount; ++i) holdsMemory |= ownsMemory(e[i]);
      if (entryCount) std::memcpy(static_cast<void*>(t->entries()), e, entryCount * sizeof(Value));
      t->entryCount = static_cast<uint32_t>(entryCount);
      const Value::Field* f = fields.data() + fieldBase;
      for (size_t i = 0; i < read; ++i) {
        holdsMemory |= ownsMemory(f[i].key);
        holdsMemory |= ownsMemory(f[i].value);
      }
      if (fieldCount == read && read) {
        std::memcpy(static_cast<void*>(t->fields()), f, read * sizeof(Value::Field));
      } else if (fieldCount) {
        Value::Field* to = t->fields();
        for (size_t i = fieldBase; i < fields.size(); ++i)
          if (!dead(fields[i])) {
            std::memcpy(static_cast<void*>(to++), &fields[i], sizeof(Value::Field));
            kill(fields[i]);
            fields[i].value.kind = Value::Type::Nil;
            fields[i].key.textLength = fields[i].value.textLength = 0;
          }
      }
      t->fieldCount = static_cast<uint32_t>(fieldCount);
      t->holdsMemory = holdsMemory;
    }
    entries.forget(entryBase);
    // Fields left out still own their key (and perhaps a value); the others were moved.
    if (fieldCount != read || !t)
      for (size_t i = fieldBase; i < fields.size(); ++i) std::destroy_at(&fields[i]);
    fields.forget(fieldBase);
    return t;
  }

  // Bracketed keys 1 past the positional entries, 2 past them and so on join the entries.
  void joinPositional(size_t entryBase, Value::Field* fields, size_t count) {
    auto& order = scratch.order;
    order.clear();
    for (size_t i = 0; i < count; ++i) {
      double k;
      if (!dead(fields[i]) && wholeKey(fields[i].key, k) && k < 4294967296.0)
        order.emplace_back(static_cast<uint64_t>(k), static_cast<uint32_t>(i));
    }
    std::sort(order.begin(), order.end());
    Stack<Value>& entries = scratch.entries;
    for (const auto& [k, i] : order) {
      if (k != entries.size() - entryBase + 1) break;
      relocate(entries.emplace_back(), fields[i].value);
      kill(fields[i]);
    }
  }

  // The later of two fields with one key wins; it takes the earlier one's place.
  void removeRepeatedKeys(Value::Field* fields, size_t count) {
    auto merge = [&](size_t into, size_t from) {
      std::destroy_at(&fields[into].value);
      new (&fields[into].value) Value;
      relocate(fields[into].value, fields[from].value);
      kill(fields[from]);
    };
    if (count <= 16) {
      for (size_t i = 1; i < count; ++i)
        for (size_t j = 0; j < i; ++j)
          if (!dead(fields[j]) && keysEqual(fields[j].key, fields[i].key)) {
            merge(j, i);
            break;
          }
      return;
    }
    // Large records: an open-addressed table of the first field of each key, at most half full.
    auto& slots = scratch.slots;
    const size_t mask = std::bit_ceil(2 * count) - 1;
    slots.assign(mask + 1, kNoField);
    for (size_t i = 0; i < count; ++i) {
      for (size_t s = keyHash(fields[i].key) & mask;; s = (s + 1) & mask) {
        uint32_t j = slots[s];
        if (j == kNoField) {
          slots[s] = static_cast<uint32_t>(i);
          break;
        }
        if (keysEqual(fields[j].key, fields[i].key)) {
          merge(j, i);
          break;
        }
      }
    }
  }

  // Moves to the next byte that ends a plain run of a quoted text: the quote, a backslash or a line
  // break; eight bytes at a time where the body has them.
  void skipPlainText(char quote) {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t kOnes = 0x0101010101010101ULL;
      constexpr uint64_t kTops = 0x8080808080808080ULL;
      // The top bit of each byte that is zero; exact up to the first zero byte, which is all that
      // is used.
      auto zeros = [](uint64_t v) { return (v - kOnes) & ~v & kTops; };
      const uint64_t q = kOnes * static_cast<unsigned char>(quote);
      while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        uint64_t stops = zeros(w ^ q) | zeros(w ^ (kOnes * '\\')) | zeros(w ^ (kOnes * '\n')) | zeros(w ^ (kOnes * '\r'));
        if (stops) {
          p += std::countr_zero(stops) / 8;
          return;
        }
        p += 8;
      }
    }
    const uint8_t stop = quote == '\'' ? kSingleQuotedStop : kDoubleQuotedStop;
    while (p < end && !is(*p, stop)) ++p;
  }

  bool quoted(Value& out) {
    const char quote = *p++;
    const char* run = p;
    skipPlainText(quote);
    if (p < end && *p == quote) {
      // No escape in the whole text, the usual case: one copy.
      out.kind = Value::Type::String;
      setText(out, run, static_cast<size_t>(p - run));
      ++p;
      return true;
    }
    std::string& s = scratch.text;
    s.clear();
    for (;;) {
      s.append(run, static_cast<size_t>(p - run));
      if (p == end) return fail("unterminated text");
      if (*p == quote) {
        ++p;
        out.kind = Value::Type::String;
        assignText(out, s.data(), s.size());
        return true;
      }
      if (*p != '\\') return fail("line break in a text");
      if (++p == end) return fail("unterminated text");
      char e = *p++;
      switch (e) {
        case 'a': s += '\a'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'v': s += '\v'; break;
        case '\\':
        case '"':
        case '\'':
          s += e;
          break;
        case '\n':
        case '\r':
          // An escaped line break is a line break; a CR LF or LF CR pair counts as one.
          if (p < end && (*p == '\n' || *p == '\r') && *p != e) ++p;
          s += '\n';
          break;
        case 'x':
          if (end - p < 2 || !is(p[0], kHex) || !is(p[1], kHex)) return fail("\\x needs two hexadecimal digits");
          s += static_cast<char>(hexDigit(p[0]) * 16 + hexDigit(p[1]));
          p += 2;
          break;
        default: {
          if (!is(e, kDigit)) return fail("unknown escape");
          int byte = e - '0';
          for (int i = 0; i < 2 && p < end && is(*p, kDigit); ++i) byte = byte * 10 + (*p++ - '0');
          if (byte > 255) return fail("escaped byte above 255");
          s += static_cast<char>(byte);
        }
      }
      run = p;
      skipPlainText(quote);
    }
  }

  bool longText(Value& out, int level) {
    std::string_view content;
    if (!closeLong(level, &content, true)) return false;
    out.kind = Value::Type::String;
    assignText(out, content.data(), content.size());
    return true;
  }

  // The power of ten of a numeral's first significant digit, roughly; only its sign is used.
  static long decimalMagnitude(const char* s, const char* stop, size_t intDigits, long exponent) {
    size_t zeros = 0;
    while (zeros < intDigits && s[zeros] == '0') ++zeros;
    if (zeros < intDigits) return static_cast<long>(intDigits - zeros) - 1 + exponent;
    const char* f = s + intDigits + 1;  // past the point
    long fracZeros = 0;
    while (f < stop && *f == '0') ++f, ++fracZeros;
    return -fracZeros - 1 + exponent;
  }

  // Decimals of at most 15 digits with a small exponent are exact in one multiplication or division
  // of two exactly represented doubles, so they need no general conversion.
  static bool fastDecimal(const char* s, size_t intDigits, size_t fracDigits, long exponent, double& v) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (intDigits + fracDigits > 15) return false;
    uint64_t digits = 0;
    for (size_t i = 0; i < intDigits; ++i) digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
    const char* f = s + intDigits + (fracDigits ? 1 : 0);
    for (size_t i = 0; i < fracDigits; ++i) digits = digits * 10 + static_cast<uint64_t>(f[i] - '0');
    long scale = exponent - static_cast<long>(fracDigits);
    if (scale < -22 || scale > 22) return false;
    v = static_cast<double>(static_cast<int64_t>(digits));
    v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
    return true;
  }

  // Reads the decimal digits at p, eight at a time where the body has them, and gives their value
  // (modulo 2^64: only runs of up to 19 digits are used as they are).
  uint64_t digitRun() {
    uint64_t whole = 0;
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t kZeros = 0x3030303030303030ULL;
      while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        // The top bit of each byte that is no digit. A borrow or carry only runs toward later bytes,
        // so every byte up to the first one that is no digit is told right.
        uint64_t other = ((w + 0x4646464646464646ULL) | (w - kZeros)) & 0x8080808080808080ULL;
        unsigned n = other ? static_cast<unsigned>(std::countr_zero(other)) / 8 : 8;
        if (n == 0) return whole;
        // The digits to the top bytes, zeros (leading digits of value 0) below them.
        uint64_t d = (w - kZeros) << (64 - 8 * n);
        d = d * 10 + (d >> 8);
        d = (((d & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
             (((d >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
            32;
        whole = whole * kPowersOfTen[n] + d;
        p += n;
        if (n < 8) return whole;
      }
    }
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') < 10; ++p) whole = whole * 10 + d;
    return whole;
  }

  bool number(Value& out, const char* sign) {
    const char* s = p;
    double v;
    bool implicitText = false;
    if (*p == '0' && end - p >= 2 && (p[1] | 0x20) == 'x') {
      p += 2;
      const char* digits = p;
      uint64_t u = 0;
      bool over = false;
      for (; p < end && is(*p, kHex); ++p) {
        over |= (u >> 60) != 0;
        u = u * 16 + static_cast<uint64_t>(hexDigit(*p));
      }
      if (p == digits) return fail("malformed number");
      if (over) return fail("number out of range");
      v = static_cast<double>(u);
    } else {
      const char* intStart = p;
      uint64_t whole = digitRun();
      const size_t intDigits = static_cast<size_t>(p - intStart);
      // The usual case, a plain integer followed by a separator, a brace or a blank, is done here.
      if (intDigits && intDigits <= 14 && (p == end || (!is(*p, kNameChar) && *p != '.'))) {
        out.kind = Value::Type::Number;
        // Below 2^63, so the signed conversion (one instruction) is exact.
        const double d = static_cast<double>(static_cast<int64_t>(whole));
        out.slot.number = sign ? -d : d;
        if (intDigits == 1 || *s != '0') {
          out.boolean = true;
          return true;
        }
        setNumberText(out, sign, s);
        return true;
      }
      size_t fracDigits = 0;
      bool plain = true;
      if (p < end && *p == '.') {
        plain = false;
        const char* fracStart = ++p;
        while (p < end && is(*p, kDigit)) ++p;
        fracDigits = static_cast<size_t>(p - fracStart);
      }
      if (intDigits == 0 && fracDigits == 0) return fail("malformed number");
      long exponent = 0;
      if (p < end && (*p | 0x20) == 'e') {
        plain = false;
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        if (p == end || !is(*p, kDigit)) return fail("malformed number");
        for (; p < end && is(*p, kDigit); ++p)
          if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
      }
      if (plain && intDigits <= 19) {
        // Up to 19 digits the integer is exact in 64 bits, and its conversion to a double rounds
        // to nearest just as the general routine does.
        v = static_cast<double>(whole);
        implicitText = intDigits <= 14 && (intDigits == 1 || *s != '0');
      } else if (!fastDecimal(s, intDigits, fracDigits, exponent, v)) {
        auto [used, ec] = std::from_chars(s, p, v, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
          // Too large or too small for a double. Tell the two apart by the decimal magnitude: a
          // tiny number reads as zero, a huge one makes the text unreadable.
          if (decimalMagnitude(s, p, intDigits, exponent) > 0) return fail("number out of range");
          v = 0;
        } else if (ec != std::errc() || used != p) {
          return fail("malformed number");
        }
      }
    }
    if (p < end && (is(*p, kNameChar) || *p == '.')) return fail("malformed number");
    out.kind = Value::Type::Number;
    out.slot.number = sign ? -v : v;
    // A plain integer that the writer's rule spells the same way needs no copy of its text.
    if (implicitText) {
      out.boolean = true;
      return true;
    }
    setNumberText(out, sign, s);
    return true;
  }

  // A number keeps the text it was written as, from its minus (if any) to p.
  void setNumberText(Value& out, const char* sign, const char* digits) {
    if (!sign || sign + 1 == digits) {
      const char* from = sign ? sign : digits;
      setText(out, from, static_cast<size_t>(p - from));
    } else {
      // Blanks or comments stood between the minus and the digits.
      std::string& t = scratch.text;
      t.assign("-").append(digits, static_cast<size_t>(p - digits));
      assignText(out, t.data(), t.size());
    }
  }

  // Moves a value as bytes, leaving nil behind; `to` must own nothing.
  static void relocate(Value& to, Value& from) {
    std::memcpy(static_cast<void*>(&to), &from, sizeof(Value));
    from.kind = Value::Type::Nil;
    from.textLength = 0;
  }

  Value::Arena& block() {
    // Room for what a record of this size usually needs (its tables take about five times the
    // text), so that most messages take one block.
    const size_t size = static_cast<size_t>(end - begin);
    if (!arena) arena = Value::Arena::make(size * 5 + size / 2 + 1024);
    return *arena;
  }

  const char* begin;
  const char* p;
  const char* end;
  Scratch& scratch;
  const bool inBlock;
  Value::Arena* arena = nullptr;
};

}  // namespace payload_detail

namespace {

payload_detail::Scratch& scratch() {
  thread_local payload_detail::Scratch s;
  return s;
}

ParseFailureHandler& failureHandler() {
  static ParseFailureHandler handler;
  return handler;
}

}  // namespace

std::optional<Value> parsePayload(std::string_view text, PayloadError* error) {
  auto& s = scratch();
  payload_detail::Reader reader(text, s, true);
  std::optional<Value> result;
  Value v;
  bool ok;
  try {
    ok = reader.document(v);
  } catch (...) {
    // What was read points into the reader's block, which goes last.
    s.reset();
    v = Value();
    throw;
  }
  s.reset();
  if (ok) {
    reader.finish(v);
    result.emplace(std::move(v));
  } else {
    v = Value();
    if (error) *error = reader.error;
  }
  return result;
}

std::optional<Value> parsePayloadRecord(std::string_view text, PayloadError* error) {
  PayloadError e;
  std::optional<Value> v = parsePayload(text, &e);
  if (v && !v->isTable()) {
    v.reset();
    e = PayloadError{0, "the value is not a record"};
  }
  if (!v && error) *error = e;
  return v;
}

std::optional<Value> ParseScriptData(std::string_view text) {
  PayloadError e;
  std::optional<Value> v = parsePayloadRecord(text, &e);
  if (!v) {
    ENGINE_LOG_DEBUG("payload unreadable at byte %zu of %zu: %s", e.offset, text.size(), e.reason);
    // Copy the handler: it may replace itself while it runs.
    if (ParseFailureHandler handler = failureHandler()) handler(text);
  }
  return v;
}

void setParseFailureHandler(ParseFailureHandler handler) { failureHandler() = std::move(handler); }

std::string parseFailureReport(std::string_view versionText, std::string_view body) {
  std::string report = "{version=";
  report.append(versionText);
  report.append(",errorStack = cannot analysis pakage data.\n");
  report.append(engine::Logger::redact(body));
  report.append("}");
  return report;
}

bool readPayloadNumber(std::string_view text, double& out) {
  size_t first = 0, last = text.size();
  while (first < last && payload_detail::is(text[first], payload_detail::kSpace)) ++first;
  while (last > first && payload_detail::is(text[last - 1], payload_detail::kSpace)) --last;
  payload_detail::Scratch unused;
  payload_detail::Reader reader(text.substr(first, last - first), unused);
  return reader.soleNumber(out);
}

bool isBareText(std::string_view text) {
  if (text.empty()) return false;
  if (payload_detail::is(text[0], payload_detail::kNameStart)) {
    for (char c : text)
      if (!payload_detail::is(c, payload_detail::kNameChar)) return false;
    return !payload_detail::reservedWord(text);
  }
  double unused;
  payload_detail::Scratch none;
  payload_detail::Reader reader(text, none);
  return reader.soleNumber(unused);
}
