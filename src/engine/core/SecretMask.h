// Masking of secret values in a line of text, by the key written in front of them. A key counts in
// every form the payload notation accepts for it: bare (`pwd=...`), or as a bracketed text
// (`['pwd']=...`, `["pwd"] = ...`, `[ [[pwd]] ]=...`), with blanks or comments around the brackets and the
// equals sign and with escapes inside the quotes (`['\112wd']` is `pwd`). Keys compare without regard
// to case; a bare key may also be followed by ":" (as in "pwd: ..."). The value that follows (a quoted
// or long-bracket text, a record in braces, or a bare word) is replaced by the mask.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `lowerKeys` are the secret keys in lower case.
std::string maskSecretKeys(std::string_view line, const std::vector<std::string>& lowerKeys, std::string_view mask);

}  // namespace engine
