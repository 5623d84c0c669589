/*
 * Finds which engines run a code line, and reads such a line from text. A type's row in kCodeTypes
 * is reached through a 256-entry index built at compile time, and runnersOf turns a line into a
 * set of engine bits, on which firstUnrunCode and unrunTypeNote both work. The separator line is
 * matched against upper-case constants, so these functions count on words in the form that
 * readCodeWords stores.
 */
#include "export/code_types.h"

namespace merivane {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char upperHex(char c) {
  return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isSeparator(char c, CodeSeparator separator) {
  if (separator == CodeSeparator::Blanks) return isBlank(c);
  return hexValue(c) < 0 && c != '?';
}

bool isSeparatorLine(const CodeWords& code) {
  return std::string_view(code.address, sizeof code.address) ==
             kSeparatorAddress &&
         code.valueDigits == 4 &&
         std::string_view(code.value, sizeof code.value) == kSeparatorValue;
}

std::string_view shownName(Engine engine) {
  for (const EngineName& entry : kEngineNames) {
    if (entry.engine == engine) return entry.shown;
  }
  return "";
}

// "A", "A or B", "A, B or C": the engines of |engines|, the last joined
// by |last| (" or ", " and ").
std::string enginesInWords(Engines engines, std::string_view last) {
  std::string words;
  Engines left = engines;
  for (const EngineName& entry : kEngineNames) {
    const Engines bit = engineBit(entry.engine);
    if ((left & bit) == 0) continue;
    left &= ~bit;
    // This engine's bit is already cleared, so |left| is 0 at the last name: the set 1 | 2 | 8
    // leaves 10, 8 and 0, and only the third name is joined by |last|.
    if (!words.empty()) words += left == 0 ? last : ", ";
    words += shownName(entry.engine);
  }
  return words;
}

// Which engines run |code|: none for a type of no row.
Engines runnersOf(const CodeWords& code) {
  // Tested before the type, since 00 has no row and would give the empty set.
  if (isSeparatorLine(code)) return kAllEngines;
  const CodeType* type = codeTypeOf(code.address[0], code.address[1]);
  return type == nullptr ? 0 : type->runs;
}

}  // namespace

// The match is exact, case included; |*engine| is not touched when the result is false.
bool engineNamed(std::string_view name, Engine* engine) {
  for (const EngineName& entry : kEngineNames) {
    if (entry.name == name) {
      *engine = entry.engine;
      return true;
    }
  }
  return false;
}

namespace {

constexpr unsigned char kNoRow = 0xFF;
static_assert(sizeof kCodeTypes / sizeof kCodeTypes[0] < kNoRow,
              "a row's index fits in a byte, below kNoRow");

// For each type, the index of its row in kCodeTypes, or kNoRow: made when
// the program is compiled, so that each code line of a list costs a look
// at one byte.
struct RowOfType {
  unsigned char row[256];
  constexpr RowOfType() : row() {
    for (unsigned char& r : row) r = kNoRow;
    for (std::size_t i = 0; i < sizeof kCodeTypes / sizeof kCodeTypes[0]; ++i) {
      // The counter is wider than a byte, so a row that ended at 0xFF would still end the loop.
      for (unsigned type = kCodeTypes[i].first; type <= kCodeTypes[i].last;
           ++type) {
        // Where ranges overlap, the earlier row keeps the type.
        if (row[type] == kNoRow) row[type] = static_cast<unsigned char>(i);
      }
    }
  }
};
constexpr RowOfType kRowOfType;

}  // namespace

const CodeType* codeTypeOf(char high, char low) {
  const int h = hexValue(high);
  const int l = hexValue(low);
  if (h < 0 || l < 0) return nullptr;
  // Both digits are 0 to 15 here, so the index stays within the table: D4 gives 13 * 16 + 4 = 212.
  const unsigned char row = kRowOfType.row[h * 16 + l];
  return row == kNoRow ? nullptr : &kCodeTypes[row];
}

// The result points into |cheat.codes|, so it must not outlive that vector's elements.
const CodeWords* firstUnrunCode(const Cheat& cheat, Engine engine) {
  for (const CodeWords& code : cheat.codes) {
    if ((runnersOf(code) & engineBit(engine)) == 0) return &code;
  }
  return nullptr;
}

std::string unrunTypeNote(const Cheat& cheat, Engines targets,
                          UnrunCheat becomes) {
  for (const CodeWords& code : cheat.codes) {
    const Engines runners = runnersOf(code);
    const Engines notRun = targets & ~runners;
    if (notRun == 0) continue;
    const CodeType* type = codeTypeOf(code.address[0], code.address[1]);
    std::string note =
        "cheat \"" + cheatName(cheat) +
        (becomes == UnrunCheat::LeftOut ? "\" left out" : "\"") +
        ": code type " + std::string(code.address, 2) + " (" +
        std::string(type != nullptr ? type->does : "a type no engine runs") +
        ") is not run by " + enginesInWords(notRun, " or ");
    // For type A7 the runners are 4 | 8. Targets 1 | 2 | 8 leave 8, so SwanStation alone is named;
    // target 1 leaves 0, so both runners are.
    Engines others = targets & runners;
    if (others == 0) others = runners;
    if (others != 0) {
      note += "; " + enginesInWords(others, " and ") + " run";
      // One engine runs it; several run it.
      if ((others & (others - 1)) == 0) note += 's';
      note += " it";
    }
    return note;
  }
  return "";
}

// Fills a local copy first, so |*words| is unchanged on failure.
bool readCodeWords(std::string_view text, CodeSeparator separator,
                   std::uint64_t line, CodeWords* words) {
  CodeWords read;
  read.line = line;
  std::size_t at = 0;
  for (; at < sizeof read.address; ++at) {
    if (at == text.size() || hexValue(text[at]) < 0) return false;
    read.address[at] = upperHex(text[at]);
  }
  const std::size_t gap = at;
  while (at < text.size() && isSeparator(text[at], separator)) ++at;
  if (at == gap) return false;
  const CodeType* type = codeTypeOf(read.address[0], read.address[1]);
  const std::size_t longest = type != nullptr ? type->valueDigits : 4;
  std::size_t digits = 0;
  char value[8];
  while (at < text.size() && (hexValue(text[at]) >= 0 || text[at] == '?')) {
    // The type's limit, 4 or 8, also keeps |digits| within |value|.
    if (digits == longest) return false;
    value[digits++] = upperHex(text[at++]);
  }
  if (digits != 4 && digits != 8) return false;
  while (at < text.size() && isBlank(text[at])) ++at;
  if (at != text.size()) return false;
  for (std::size_t i = 0; i < 4; ++i) read.value[i] = value[i];
  // The value 12345678 is stored as 1234 in |value| and 5678 in |valueRest|.
  if (digits == 8) {
    for (std::size_t i = 0; i < 4; ++i) read.valueRest[i] = value[4 + i];
  }
  read.valueDigits = static_cast<std::uint8_t>(digits);
  *words = read;
  return true;
}

}  // namespace merivane
