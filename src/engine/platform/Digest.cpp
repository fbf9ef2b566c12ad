#include "engine/platform/Digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "engine/core/Files.h"

namespace engine {

struct Digest::State {
  EVP_MD_CTX* ctx = nullptr;
};

Digest::Digest() : state(std::make_unique<State>()) {
  state->ctx = EVP_MD_CTX_new();
  if (!state->ctx || EVP_DigestInit_ex(state->ctx, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available from the crypto library");
  }
}

Digest::~Digest() {
  EVP_MD_CTX_free(state->ctx);
}

void Digest::update(std::string_view data) {
  if (!data.empty()) EVP_DigestUpdate(state->ctx, data.data(), data.size());
}

std::string Digest::finishHex() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(state->ctx, out, &len);
  EVP_DigestInit_ex(state->ctx, EVP_md5(), nullptr);
  return toHex(std::string_view(reinterpret_cast<const char*>(out), len));
}

std::string Digest::md5Hex(std::string_view data) {
  Digest d;
  d.update(data);
  return d.finishHex();
}

std::optional<std::string> Digest::md5FileHex(const std::string& path, FileForm form) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Digest d;
  bool ok = Files::readChunks(fd, [&](std::string_view chunk) {
    d.update(form == FileForm::Bytes ? chunk : std::string_view(toHex(chunk, true)));
    return true;
  });
  ::close(fd);
  if (!ok) return std::nullopt;
  return d.finishHex();
}

std::string Digest::toHex(std::string_view bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = digits[b >> 4];
    out[2 * i + 1] = digits[b & 15];
  }
  return out;
}

std::string Digest::base64Encode(std::string_view data) {
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::optional<std::string> Digest::base64Decode(std::string_view text) {
  // The block decoder is strict about shape, so the text is brought to it first: blanks dropped,
  // every other character checked, padding completed. It also fills padding with zero bytes, which
  // are cut off again below.
  std::string clean;
  clean.reserve(text.size() + 2);
  size_t padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    bool alphabet =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      ++padding;
    } else if (!alphabet || padding > 0) {
      return std::nullopt;  // a foreign character, or data after the padding
    }
    clean.push_back(c);
  }
  if (padding > 2) return std::nullopt;
  if (padding == 0) {
    if (clean.size() % 4 == 1) return std::nullopt;
    while (clean.size() % 4 != 0) {
      clean.push_back('=');
      ++padding;
    }
  } else if (clean.size() % 4 != 0) {
    return std::nullopt;
  }
  if (clean.empty()) return std::string();
  std::string out(clean.size() / 4 * 3, '\0');
  int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace engine
