// The text of titles and descriptions as today's emulators read it: UTF-8.
// Code lists come in UTF-8 or, most of those made on Windows, in its
// Western code page, Windows-1252; a list may even mix the two.

#ifndef MERIVANE_EXPORT_TEXT_ENCODING_H_
#define MERIVANE_EXPORT_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace merivane {

// Appends |bytes| to |out| as UTF-8: every well-formed UTF-8 sequence as it
// stands, and every other byte read as Windows-1252.  The five bytes that
// Windows-1252 leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become
// U+FFFD, the replacement character.  Well-formed means the shortest form,
// no surrogate and nothing above U+10FFFF.
void appendAsUtf8(std::string_view bytes, std::string* out);

// The longest start of |text|, UTF-8, that is at most |limit| bytes and
// ends on a character's boundary.
std::string_view cutUtf8(std::string_view text, std::size_t limit);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_TEXT_ENCODING_H_
