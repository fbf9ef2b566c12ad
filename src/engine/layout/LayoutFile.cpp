/*
 * Converts between a JSON document and its framed CBOR bytes, and reads plain JSON text under the
 * same bounds. Both readers end in parseBounded(), which lets the library's event parser drive a
 * BoundedBuilder; a callback that returns false stops the parse, and the builder keeps the first
 * reason. decode() checks the frame before any payload byte is parsed, in an order where each
 * check makes the next one valid. Refusals go through refuse(), which accepts a null error
 * pointer.
 */
#include "engine/layout/LayoutFile.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

void putLittle(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller must have checked that at + bytes lies within the input. The step through unsigned
// char matters where char is signed: byte 0x80 would otherwise widen to a negative number and set
// all the higher bits of the result.
std::uint64_t getLittle(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

// Builds the document from the CBOR reader's events and stops the reader as soon as a limit is
// passed. Stopping at the opening of a container is what keeps a deeply nested file from exhausting
// the stack: the reader descends only when this says yes.
class BoundedBuilder {
 public:
  json root;
  std::string error;

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  // CBOR can encode NaN and infinity, which JSON text cannot, so they are stopped before they
  // enter the document.
  bool number_float(json::number_float_t v, const json::string_t&) {
    if (!std::isfinite(v)) return fail("a number is not finite");
    return put(json(v));
  }
  bool string(json::string_t& s) {
    if (s.size() > LayoutFile::kMaxStringBytes) return fail("a text is too long");
    return put(json(std::move(s)));
  }
  bool binary(json::binary_t&) { return fail("binary values are not allowed"); }
  // The announced element count is ignored: nothing is reserved from it, and only elements that
  // really arrive count towards the limit.
  bool start_object(std::size_t) { return open(json::object()); }
  bool key(json::string_t& k) {
    if (k.size() > LayoutFile::kMaxStringBytes) return fail("a key is too long");
    pendingKey = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    return fail("unreadable at byte " + std::to_string(position) + ": " + ex.what());
  }

 private:
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  // Places a value as the root, at the end of the open array, or under pendingKey in the open
  // object, and returns its address there. Containers count as values but keys do not, so [1, 2]
  // counts as three.
  json* insert(json&& value) {
    if (++values > LayoutFile::kMaxValues) {
      fail("too many values");
      return nullptr;
    }
    if (stack.empty()) {
      if (hasRoot) {
        fail("more than one document");
        return nullptr;
      }
      hasRoot = true;
      root = std::move(value);
      return &root;
    }
    json* top = stack.back();
    if (top->is_array()) {
      top->push_back(std::move(value));
      return &top->back();
    }
    // A repeated key overwrites the earlier value, yet both have been counted. The earlier one was
    // closed before this key arrived, so no pointer on the stack refers to it.
    json& slot = (*top)[pendingKey];
    slot = std::move(value);
    return &slot;
  }
  bool put(json&& value) { return insert(std::move(value)) != nullptr; }
  bool open(json&& container) {
    // Tested before the insert, so 192 open containers are accepted and the opening of a 193rd is
    // refused.
    if (stack.size() >= LayoutFile::kMaxNesting) return fail("nested too deeply");
    json* slot = insert(std::move(container));
    if (!slot) return false;
    // Only the innermost open container changes while it is open, so this pointer stays valid.
    stack.push_back(slot);
    return true;
  }
  bool close() {
    if (stack.empty()) return fail("unbalanced container");
    stack.pop_back();
    return true;
  }

  std::vector<json*> stack;
  std::string pendingKey;
  std::size_t values = 0;
  bool hasRoot = false;
};

std::optional<json> refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

std::optional<json> parseBounded(std::string_view data, json::input_format_t format, std::string* error) {
  BoundedBuilder builder;
  bool ok = false;
  try {
    // The last argument makes the parser strict: bytes left over after the first complete document
    // are an error.
    ok = json::sax_parse(data.begin(), data.end(), &builder, format, true);
  } catch (const std::exception& ex) {
    // The reader reports through the builder; this only guards against a surprise inside it.
    builder.error = std::string("unreadable: ") + ex.what();
  }
  if (!ok) return refuse(error, builder.error.empty() ? "unreadable" : builder.error);
  return std::move(builder.root);
}

}  // namespace

std::string LayoutFile::encode(const json& document) {
  std::vector<std::uint8_t> payload = json::to_cbor(document);
  std::string out;
  out.reserve(kHeaderSize + payload.size());
  out.append(kMagic, sizeof kMagic);
  putLittle(out, kVersion, 2);
  putLittle(out, 0, 2);
  putLittle(out, payload.size(), 4);
  out.append(reinterpret_cast<const char*>(payload.data()), payload.size());
  return out;
}

std::optional<json> LayoutFile::decode(std::string_view bytes, std::string* error) {
  if (bytes.size() > kMaxFileBytes) return refuse(error, "file too large");
  // Must come before the fixed-offset reads below and before the size subtraction, which would
  // wrap around for a shorter file.
  if (bytes.size() < kHeaderSize) return refuse(error, "file too short for a layout header");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return refuse(error, "not a layout file");
  std::uint64_t version = getLittle(bytes, 4, 2);
  if (version != kVersion) {
    return refuse(error, "layout format version " + std::to_string(version) + " is not supported");
  }
  if (getLittle(bytes, 6, 2) != 0) return refuse(error, "reserved header bytes are set");
  std::uint64_t length = getLittle(bytes, 8, 4);
  // The length must match exactly in both directions: a file of 112 bytes has to announce 100, so
  // cut-off files and appended bytes are both refused.
  if (length != bytes.size() - kHeaderSize) {
    return refuse(error, "payload length " + std::to_string(length) + " does not match the file (" +
                             std::to_string(bytes.size() - kHeaderSize) + " bytes)");
  }
  // The parser sees only the payload, so byte positions in its messages count within the payload,
  // not within the file.
  return parseBounded(bytes.substr(kHeaderSize), json::input_format_t::cbor, error);
}

std::optional<json> LayoutFile::parseText(std::string_view text, std::string* error) {
  if (text.size() > kMaxFileBytes) return refuse(error, "file too large");
  return parseBounded(text, json::input_format_t::json, error);
}

}  // namespace engine
