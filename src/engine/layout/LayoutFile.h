// The binary layout file: what the build's exporter writes from a readable JSON source and what the
// loader reads at run time. It is a 12-byte header followed by the document in CBOR:
//
//   bytes 0-3   magic "LYOT"
//   bytes 4-5   format version, little endian (kVersion)
//   bytes 6-7   reserved, zero
//   bytes 8-11  length of the CBOR payload in bytes, little endian; the file ends right after it
//
// Layout files are replaced by the updater, so they are outside input: decode() refuses anything that
// is not exactly this form, and it never builds more than the limits below allow, however the bytes
// were made. docs/layout-format.md describes the document inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class LayoutFile {
 public:
  static constexpr char kMagic[4] = {'L', 'Y', 'O', 'T'};
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 12;

  // Bounds on what one file may hold. A screen's layout has a few hundred values; these are far
  // above anything real and far below what could hurt.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
  static constexpr std::size_t kMaxNesting = 192;      // arrays and objects inside each other
  static constexpr std::size_t kMaxValues = 1u << 19;  // every value of the document
  static constexpr std::size_t kMaxStringBytes = 64u << 10;

  // Header and CBOR of the document.
  static std::string encode(const nlohmann::json& document);
  // The document, or nothing with the reason in `error`.
  static std::optional<nlohmann::json> decode(std::string_view bytes, std::string* error = nullptr);
  // A JSON text read under the same bounds (layout sources, particle files).
  static std::optional<nlohmann::json> parseText(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
