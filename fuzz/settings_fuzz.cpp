// The settings files come from the user's folder: an old plain settings file, or the protected record
// after someone edited it. Both are read as data only. The input goes through the brace scanner and
// the record reader as loadConfig uses them, and the word list reader takes it as a list file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/data/filterWord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto braces = oldSettingsRecord(text)) {
    // The record is a part of the input, starting at its first "{" and ending with a "}".
    if (braces->empty() || braces->front() != '{' || braces->back() != '}') std::abort();
    if (braces->data() < text.data() || braces->data() + braces->size() > text.data() + text.size()) std::abort();
    (void)parsePayloadRecord(*braces);
  }
  for (const auto& entry : filterWord::parseList(text)) {
    if (entry.empty() || entry.front() == '#' || entry.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
