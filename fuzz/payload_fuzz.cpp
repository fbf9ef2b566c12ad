// Payload text from the network: whatever reads must write back and read again as the same value,
// and whatever the bare-text check lets through must read back as one value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::optional<Value> v = parsePayload(text)) {
    std::optional<std::string> written = writePayload(*v);
    if (!written) std::abort();
    std::optional<Value> again = parsePayload(*written);
    if (!again || !(*again == *v)) std::abort();
    // Written once more, the text must not change: the writer has one form for each value.
    if (writePayload(*again) != written) std::abort();
    if (v->isTable() != ParseScriptData(text).has_value()) std::abort();
  }
  if (isBareText(text)) {
    std::optional<std::string> body = Body().bare("k", Value(text)).str();
    if (!body) std::abort();
    std::optional<Value> back = parsePayloadRecord(*body);
    if (!back) std::abort();
  }
  // Every input as a quoted text must read back as itself.
  std::optional<std::string> quoted = Body().quoted("k", text).str();
  std::optional<Value> back = quoted ? parsePayloadRecord(*quoted) : std::nullopt;
  if (!back || (*back)["k"].textView() != text) std::abort();
  return 0;
}
