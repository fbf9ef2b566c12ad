// The one writer of message bodies. Every body the client sends is a record of named fields, built
// field by field so that nothing a player typed or the server sent can change the record's shape:
//
//   if (auto body = Body().field("AreaID", area["AreaID"]).str()) net.sendPacket(CMD_SELECT_AREA, *body);
//   Body().quoted("Passport", passport).quoted("pwd", digest).bare("ComeFrom", comeFrom).str();
//   Body().separator(", ").bare("RoleName", name).field("Gender", 2).str();   // "{RoleName=..., Gender=2}"
//   Body().equals(" = ").field("enable", 1).str();                            // "{enable = 1}"
//
// A field that cannot be written so that it reads back as the same value (a bare text with a blank
// or a comma in it, a number that is not finite, a key that is not a name) refuses the whole body:
// str() then gives nothing, a warning names the field, and the caller must not send anything.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/Value.h"

class Body {
 public:
  Body();

  // The text between fields (default ","; also ", " or ";") and between a key and its value
  // (default "="; also " = " or " ="). Only blanks may surround the separator and the equals sign.
  Body& separator(std::string_view text);
  Body& equals(std::string_view text);

  // A number, a boolean, or any Value: a received number exactly as it came, a text in single
  // quotes, a table as a nested record.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Body& field(std::string_view key, T n) {
    return field(key, Value(n));
  }
  Body& field(std::string_view key, double n) { return field(key, Value(n)); }
  // A template so that a string literal never turns into a boolean on the way.
  template <std::same_as<bool> B>
  Body& field(std::string_view key, B b) {
    return field(key, Value(b));
  }
  Body& field(std::string_view key, const Value& value);

  // A text in single quotes ("{msg='...'}") or double quotes, escaped so that it reads back the same.
  Body& quoted(std::string_view key, std::string_view text);
  Body& doubleQuoted(std::string_view key, std::string_view text);

  // A value written without quotes ("{RoleName=...}"): a text only when it reads back as itself
  // (isBareText); a number as received; true or false.
  Body& bare(std::string_view key, const Value& value);

  bool ok() const { return refusal.empty(); }
  // Why the body was refused ("" when it was not).
  const std::string& error() const { return refusal; }
  // The finished body, or nothing when a field was refused.
  std::optional<std::string> str() const;

 private:
  bool beginField(std::string_view key);
  Body& refuse(std::string_view key, std::string_view why);

  std::string text;
  std::string fieldSeparator = ",";
  std::string equalsSign = "=";
  bool empty = true;
  std::string refusal;
};

// Any value in the notation: records with their positional entries first, then their fields (name
// keys bare, other keys in brackets), texts in single quotes. Nothing when the value cannot be
// written to read back the same (a number that is not finite, records nested deeper than the parser
// reads).
std::optional<std::string> writePayload(const Value& value);

// A number by the one rule for numbers the client makes itself: at most 14 significant digits,
// whole numbers of up to 14 digits as plain digits, no trailing zeros, and the exponent form ("e",
// sign, two digits or more) below 1e-4 and from 1e14 up.
std::string formatPayloadNumber(double n);

// Appends a text between the given quotes, escaped: the backslash and both quotes, the control
// characters by their letters or as three decimal digits (so bytes 1 and 2 and a zero byte survive).
void appendQuotedText(std::string& out, std::string_view text, char quote);
