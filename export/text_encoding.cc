#include "export/text_encoding.h"

#include <cstdint>

namespace merivane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; from 0xA0 on it is Latin-1, the code
// point of the byte's own value.
constexpr char32_t kWindows1252[32] = {
    0x20AC, kReplacement, 0x201A,       0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement,
    0x017D, kReplacement, kReplacement, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013,       0x2014,       0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, kReplacement, 0x017E,       0x0178,
};

void appendCodePoint(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool continues(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of |bytes|
// that begins with a byte of 0x80 or above, or 0 if there is none.
std::size_t sequenceLength(std::string_view bytes) {
  const auto at = [&](std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
  };
  const unsigned char lead = at(0);
  std::size_t length;
  // The second byte's range, narrower after some leads: no overlong form,
  // no surrogate, nothing beyond U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!continues(at(i))) return 0;
  }
  return length;
}

}  // namespace

void appendAsUtf8(std::string_view bytes, std::string* out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      *out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t length = sequenceLength(bytes.substr(i));
    if (length > 0) {
      out->append(bytes.data() + i, length);
      i += length;
      continue;
    }
    appendCodePoint(c < 0xA0 ? kWindows1252[c - 0x80] : c, out);
    ++i;
  }
}

std::string_view cutUtf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && continues(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

}  // namespace merivane
