/*
 * Reads RetroArch's cheat file in two stages. line() splits a line into key and value and stores
 * what it finds, by cheat number, in cheats_; no cheat is made yet, since "cheats = N" may come
 * last and keys may come in any order. finish() must therefore run after the last line: it walks
 * the stored keys in number order, makes the cheats below the count and numbers them.
 */
#include "export/retroarch_reader.h"

#include <vector>

namespace merivane {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number that |text| begins with, as RetroArch reads it loosely;
// false if it begins with no digit, or with more than any file needs.
bool leadingNumber(std::string_view text, std::uint64_t* number) {
  std::size_t digits = 0;
  std::uint64_t n = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // A tenth digit fails the read, so the largest number is 999999999 and the sum cannot
    // overflow.
    if (digits == 9) return false;
    n = n * 10 + static_cast<std::uint64_t>(text[digits] - '0');
    ++digits;
  }
  *number = n;
  return digits > 0;
}

}  // namespace

void RetroArchReader::line(std::uint64_t number, std::string_view text) {
  if (text.empty() || text[0] == '#') return;
  std::size_t at = 0;
  while (at < text.size() && !isBlank(text[at]) &&
         static_cast<unsigned char>(text[at]) > 0x20) {
    ++at;
  }
  const std::string_view key = text.substr(0, at);
  while (at < text.size() && isBlank(text[at])) ++at;
  // For "cheat0_desc="X"" the key loop runs to the end of the line, so no '=' is left to find and
  // the line is noted. A line of blanks is passed over without a note.
  if (key.empty() || at == text.size() || text[at] != '=') {
    if (!strippedLine(text).empty()) {
      note(number, ReadNote::NotOfTheFormat);
    }
    return;
  }
  ++at;
  while (at < text.size() && isBlank(text[at])) ++at;
  std::string_view value = text.substr(at);
  if (!value.empty() && value[0] == '"') {
    value.remove_prefix(1);
    // Without a closing quote, find gives npos and the value runs to the end of the line.
    value = value.substr(0, value.find('"'));
  } else {
    value = value.substr(0, value.find_first_of(" \t#\r"));
  }
  if (key == "cheats") {
    if (!hasCount_) {
      hasCount_ = true;
      // A count that does not read becomes 0 but still counts as given: no cheat is made, a later
      // "cheats" key is ignored, and finish() does not note a missing count.
      if (!leadingNumber(value, &count_)) count_ = 0;
    }
    return;
  }
  cheatKey(number, key, value);
}

void RetroArchReader::cheatKey(std::uint64_t number, std::string_view key,
                               std::string_view value) {
  constexpr std::string_view kCheat = "cheat";
  if (key.substr(0, kCheat.size()) != kCheat) return;
  std::uint64_t index = 0;
  if (!leadingNumber(key.substr(kCheat.size()), &index)) return;
  const std::size_t underscore = key.find('_', kCheat.size());
  if (underscore == std::string_view::npos) return;
  const std::string_view field = key.substr(underscore + 1);
  // The entry is made before the field is looked at, so a lone "cheat0_address" also makes a
  // cheat, one with no code.
  Keys& keys = cheats_[index];
  if (keys.line == 0) keys.line = number;
  if (field == "desc" && !keys.hasDesc) {
    keys.hasDesc = true;
    keys.desc = std::string(value.substr(0, kMaxTextBytes + 4));
  } else if (field == "code" && !keys.hasCode) {
    keys.hasCode = true;
    keys.code = std::string(value);
    keys.codeLine = number;
  } else if (field == "enable" && !keys.hasEnable) {
    keys.hasEnable = true;
    keys.enabled = value == "true" || value == "1";
  } else if (field == "handler" && !keys.hasHandler) {
    keys.hasHandler = true;
    keys.handledByRetroArch = value == "1";
  }
}

void RetroArchReader::addCheat(const Keys& keys) {
  Cheat& cheat = openCheat(keys.line, keys.desc);
  cheat.enabled = keys.enabled;
  // The words of the code string, parted by blanks and '+': an address
  // word and a value word for each code line.
  std::vector<std::string_view> words;
  const std::string_view code = keys.code;
  std::size_t start = 0;
  // The loop goes one past the end so that the last word is pushed too. Two separators in a row
  // give an empty word, which spoils its pair below.
  for (std::size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == '+' || code[i] == ' ') {
      words.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  if (strippedLine(code).empty()) return;
  // "80000000 0001+80000002" has three words; the empty fourth makes the last pair a bad code
  // instead of a read past the end.
  if (words.size() % 2 != 0) words.emplace_back();
  for (std::size_t i = 0; i < words.size(); i += 2) {
    if (words[i].empty() || words[i + 1].empty()) {
      badCode(&cheat, keys.codeLine);
      return;
    }
    const std::string line =
        std::string(words[i]) + " " + std::string(words[i + 1]);
    takeCode(&cheat, line, keys.codeLine, CodeSeparator::Blanks);
  }
}

void RetroArchReader::finish() {
  if (!hasCount_) note(0, ReadNote::NoCheatCount);
  for (const auto& [index, keys] : cheats_) {
    // The map is sorted by number, so the first one at or above the count ends the walk. A huge
    // count costs nothing, as only stored keys are visited.
    if (index >= count_) break;
    if (keys.handledByRetroArch && strippedLine(keys.code).empty()) {
      Cheat named;
      named.description = keys.desc;
      named.number = index + 1;
      note(keys.line, ReadNote::HandledByRetroArch, cheatName(named));
      continue;
    }
    addCheat(keys);
  }
  // Numbering comes last, so cheats left out above make no gaps.
  numberCheats();
}

}  // namespace merivane
