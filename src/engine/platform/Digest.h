// MD5 digests and Base64, through the system's crypto library. Digests are written as 32 lower-case
// hexadecimal characters everywhere in the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Digest {
 public:
  // How a file is fed to the digest: its bytes as they are, or the text that writes each byte as two
  // upper-case hexadecimal digits (the form the update server's file list is made from).
  enum class FileForm { Bytes, UpperHexText };

  // An incremental MD5: feed data in any number of pieces, then take the digest once.
  Digest();
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void update(std::string_view data);
  // The digest of everything fed so far; the object starts over afterwards.
  std::string finishHex();

  static std::string md5Hex(std::string_view data);
  // Streams the file in chunks, so large files need no memory of their size. Nothing when unreadable.
  static std::optional<std::string> md5FileHex(const std::string& path, FileForm form = FileForm::Bytes);

  static std::string toHex(std::string_view bytes, bool upperCase = false);
  static std::string base64Encode(std::string_view data);
  // Accepts the standard alphabet with or without '=' padding; line breaks and blanks are skipped.
  // Nothing when the text is not Base64.
  static std::optional<std::string> base64Decode(std::string_view text);

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace engine
