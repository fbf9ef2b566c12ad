// The Value API driven by the input: every three bytes are one operation (set, setKey, push, erase, a
// write through find, copies and moves) on a record that starts either empty or as a parsed reply.
// Whatever the record holds at the end must write, read back and write again as the same text; memory
// is checked by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"

namespace {

const char* const kNames[] = {"a", "b", "SessionID", "item", "x y", "", "1", "nil"};
const char* const kSeeds[] = {
    "{a=1,b='a text long enough to live on the heap',item={1,2,{c=3}},[3]=4}",
    "{1,2,3,a=5}",
    "{}",
};

Value scalar(uint8_t code, uint8_t arg) {
  switch (code % 9) {
    case 0: return Value();
    case 1: return Value(arg % 2 == 0);
    case 2: return Value(static_cast<int>(arg) - 100);
    case 3: return Value(static_cast<double>(arg) / 7.0);
    case 4: return Value(std::string(arg % 5, 'q'));
    case 5: return Value(std::string(24 + arg % 40, 'L'));  // on the heap
    case 6: return Value::numberWithText(123456789012345678.0, "123456789012345678");
    case 7: return Value(std::numeric_limits<double>::quiet_NaN());
    default: {
      Value t = Value::table();
      t.push(Value(static_cast<int>(arg))).set("k", Value(std::string(30, 'T')));
      return t;
    }
  }
}

Value key(uint8_t code, uint8_t arg) {
  switch (code % 6) {
    case 0: return Value(static_cast<int>(arg % 8));  // 0 to 7: around the positional entries
    case 1: return Value(kNames[arg % 8]);
    case 2: return Value(arg % 2 == 1);
    case 3: return Value(1.5);
    case 4: return Value::table();
    default: return scalar(arg, arg);
  }
}

// Values in the tree, counting every key and value.
size_t nodes(const Value& v) {
  size_t n = 1;
  for (const Value& e : v.entries()) n += nodes(e);
  for (const Value::Field& f : v.fields()) n += nodes(f.key) + nodes(f.value);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 512) return 0;
  Value root = data[0] % 4 < 3 ? *parsePayload(kSeeds[data[0] % 4]) : Value::table();
  Value held;
  for (size_t i = 1; i + 2 < size; i += 3) {
    const uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
    const char* name = kNames[a % 8];
    switch (op % 10) {
      case 0: root.set(name, scalar(b, a)); break;
      case 1: root.setKey(key(a, b), scalar(b, a)); break;
      case 2: root.push(scalar(b, a)); break;
      case 3: root.erase(name); break;
      case 4:
        if (Value* v = root.find(name)) *v = scalar(b, a);
        break;
      case 5:
        if (Value* v = root.find(name)) v->set(kNames[b % 8], scalar(b, a));
        break;
      case 6:
        if (Value* v = root.find(name)) held = std::move(*v);
        break;
      case 7:
        if (nodes(root) < 512) root.set(name, root);  // doubles the record: kept small
        break;
      case 8: {
        Value copy = root;
        if (writePayload(copy) != writePayload(root)) std::abort();
        root = std::move(copy);
        break;
      }
      default: root.setKey(key(a, b), held); break;
    }
  }
  std::optional<std::string> written = writePayload(root);
  if (!written) return 0;  // a NaN somewhere: refused, nothing to check
  std::optional<Value> back = parsePayload(*written);
  if (!back) std::abort();
  if (writePayload(*back) != written) std::abort();
  return 0;
}
