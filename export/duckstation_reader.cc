/*
 * Turns DuckStation cheat text into the cheats of *game_, one line at a time. line() sorts each
 * line into comment, name, metadata or code; a name line closes the cheat before it, and metadata
 * and code go to the last of game_->cheats while open_ is set. finish() has to follow the last
 * line: it closes the last cheat, drops those that a later one replaces and has the rest numbered.
 */
#include "export/duckstation_reader.h"

#include <algorithm>
#include <set>
#include <vector>

#include "export/code_types.h"

namespace merivane {

namespace {

// How a number may be written: in decimal alone, or also in "0x" hex or
// "0b" binary.
enum class NumberForms { Decimal, AnyBase };

// |text| read as a number no more than |largest|.
bool readNumber(std::string_view text, NumberForms forms, std::uint32_t largest,
                std::uint32_t* number) {
  unsigned base = 10;
  // A bare "0x" is too short to count as prefixed: it is read in decimal and refused at its 'x'.
  const bool prefixed =
      forms == NumberForms::AnyBase && text.size() > 2 && text[0] == '0';
  if (prefixed && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (prefixed && (text[1] == 'b' || text[1] == 'B')) {
    base = 2;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  std::uint64_t n = 0;
  for (char c : text) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    // Letters are decoded whatever the base, so this test is what refuses "1F" in decimal and "2"
    // in binary.
    if (digit >= base) return false;
    n = n * base + digit;
    // Tested after each digit, so n is at most |largest| before the next step and n * base + digit
    // cannot overflow 64 bits, however long the text.
    if (n > largest) return false;
  }
  *number = static_cast<std::uint32_t>(n);
  return true;
}

// |text| up to its last "(...)" group, and that group's inside; false if
// it does not end with one.
bool lastGroup(std::string_view text, std::string_view* before,
               std::string_view* inside) {
  if (text.empty() || text.back() != ')') return false;
  int depth = 0;
  // Goes backwards and counts depth, so that a nested group stays whole: in "A (Square (EA))"
  // depth runs 1, 2, 1, 0, which gives "A" and "Square (EA)".
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) {
      *before = strippedLine(text.substr(0, i));
      *inside = text.substr(i + 1, text.size() - i - 2);
      return true;
    }
  }
  // The parentheses do not balance; |*before| and |*inside| are left as they were.
  return false;
}

bool isYear(std::string_view text) {
  return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) {
           return c >= '0' && c <= '9';
         });
}

}  // namespace

bool readDatabaseHeader(std::string_view comment, std::string* title,
                        std::string* serial) {
  // Drops the comment's sign. |comment| must hold at least that one byte, or substr throws.
  std::string_view text = strippedLine(comment.substr(1));
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  text = strippedLine(text.substr(1, text.size() - 2));
  const std::size_t open = text.find('{');
  // Sought from the '{' on, so a '}' before it does not count.
  const std::size_t close = text.find('}', open);
  if (open == std::string_view::npos || close == std::string_view::npos) {
    return false;
  }
  *serial = std::string(strippedLine(text.substr(open + 1, close - open - 1)));
  // Name (Region) (Year) (Publisher): the groups after the year go.
  const std::string_view named = strippedLine(text.substr(0, open));
  std::string_view rest = named;
  std::string_view before, inside;
  std::string_view name = named;
  // Takes groups off the end until one is a year. "Name (USA) (1997) (Capcom)" loses "(Capcom)",
  // then "(1997)", and leaves "Name (USA)". With no year in it, the whole of |named| stays the
  // title.
  while (lastGroup(rest, &before, &inside)) {
    rest = before;
    if (isYear(inside)) {
      name = before;
      break;
    }
  }
  *title = std::string(name);
  return true;
}

void DuckStationReader::line(std::uint64_t number, std::string_view raw) {
  std::string_view text = strippedLine(raw);
  if (text.empty()) return;
  if (text[0] == '#' || text[0] == ';') {
    // Only comments ahead of the first other line can be the header, and once one has given a
    // serial, later ones are not looked at.
    if (!contentSeen_ && game_->serial.empty()) {
      (void)readDatabaseHeader(text, &game_->title, &game_->serial);
    }
    return;
  }
  contentSeen_ = true;
  // Comes before the cut at '#' or ';', so those characters may stand in a name. It also means
  // that a name line with a comment after its ']' is refused by nameLine.
  if (text[0] == '[') {
    nameLine(number, text);
    return;
  }
  const std::size_t cut = text.find_last_of("#;");
  if (cut != std::string_view::npos) text = strippedLine(text.substr(0, cut));
  if (text.empty()) return;
  if (!open_) {
    note(number, ReadNote::NoCheatOpen);
    return;
  }
  Cheat& cheat = game_->cheats.back();
  const std::size_t equals = text.find('=');
  // Metadata is taken only until the first code line, good or bad. After that a line with '=' goes
  // to takeCode like any other and makes the code bad.
  if (equals != std::string_view::npos && cheat.codes.empty() &&
      cheat.badCodeLine == 0) {
    metadata(number, strippedLine(text.substr(0, equals)),
             strippedLine(text.substr(equals + 1)));
    return;
  }
  takeCode(&cheat, text, number, CodeSeparator::AnyNonHex);
}

void DuckStationReader::nameLine(std::uint64_t number, std::string_view text) {
  // Done even if the name is then refused: the lines under a refused name must not be added to the
  // cheat before it.
  closeCheat();
  if (text.size() < 2 || text.back() != ']') {
    note(number, ReadNote::NotOfTheFormat);
    return;
  }
  std::string_view name = strippedLine(text.substr(1, text.size() - 2));
  std::string_view group;
  // The last backslash parts group from name: "A\B\C" is "C" in the group "A\B".
  const std::size_t slash = name.rfind('\\');
  if (slash != std::string_view::npos) {
    group = strippedLine(name.substr(0, slash));
    name = strippedLine(name.substr(slash + 1));
  }
  if (name.empty()) {
    note(number, ReadNote::EmptyName);
    return;
  }
  Cheat& cheat = openCheat(number, name);
  if (!group.empty()) {
    cheat.details.edit().group =
        std::string(group.substr(0, kMaxTextBytes + 4));
  }
  open_ = true;
}

void DuckStationReader::metadata(std::uint64_t number, std::string_view key,
                                 std::string_view value) {
  CheatDetails& details = game_->cheats.back().details.edit();
  if (key == "Type") {
    // Only remembered here; closeCheat removes the cheat, so its remaining lines still have a
    // cheat to go to. A later Type line overrides an earlier one.
    notGameshark_ = value != "Gameshark";
  } else if (key == "Activation") {
    if (value == "EndFrame") {
      details.activation = CheatDetails::Activation::EachFrame;
    } else if (value == "Manual") {
      details.activation = CheatDetails::Activation::Manual;
    } else {
      note(number, ReadNote::UnknownActivation);
    }
  } else if (key == "Description") {
    details.detail = std::string(value.substr(0, kMaxTextBytes + 4));
  } else if (key == "Author") {
    details.author = std::string(value.substr(0, kMaxTextBytes + 4));
  } else if (key == "Option") {
    // The last colon, so an option's name may hold colons itself.
    const std::size_t colon = value.rfind(':');
    CheatDetails::Option option;
    if (colon == std::string_view::npos ||
        !readNumber(strippedLine(value.substr(colon + 1)), NumberForms::AnyBase,
                    0xFFFFFFFFu, &option.value)) {
      note(number, ReadNote::BadOption);
      return;
    }
    option.name = std::string(strippedLine(value.substr(0, colon)));
    details.options.push_back(std::move(option));
  } else if (key == "OptionRange") {
    const std::size_t colon = value.find(':');
    std::uint32_t low = 0, high = 0;
    constexpr std::uint32_t kLargest = 65535;
    // Nothing is stored unless both ends read and low is below high: "5:5", "0:65536" and "0:0xFF"
    // are all refused.
    if (colon == std::string_view::npos ||
        !readNumber(strippedLine(value.substr(0, colon)), NumberForms::Decimal,
                    kLargest, &low) ||
        !readNumber(strippedLine(value.substr(colon + 1)), NumberForms::Decimal,
                    kLargest, &high) ||
        high <= low) {
      note(number, ReadNote::BadOption);
      return;
    }
    details.hasOptionRange = true;
    details.optionMin = low;
    details.optionMax = high;
  } else {
    note(number, ReadNote::UnknownKey);
  }
}

void DuckStationReader::closeCheat() {
  // Both flags are cleared below, so a second call, as after a refused name, removes nothing.
  if (open_ && notGameshark_) {
    note(game_->cheats.back().line, ReadNote::NotGameshark,
         cheatName(game_->cheats.back()));
    game_->cheats.pop_back();
  }
  open_ = false;
  notGameshark_ = false;
}

void DuckStationReader::finish() {
  closeCheat();
  // The later of two codes of one name replaces the earlier.
  std::set<std::pair<std::string, std::string>> later;
  std::vector<bool> replaced(game_->cheats.size());
  // From the last cheat to the first, so the first of a group and name to enter the set is the
  // latest in the file, and a failed emplace marks an earlier one. The group is part of the key:
  // "G\Same" does not replace "Same".
  for (std::size_t i = game_->cheats.size(); i-- > 0;) {
    const Cheat& cheat = game_->cheats[i];
    replaced[i] =
        !later.emplace(cheat.details.get().group, cheat.description).second;
  }
  std::vector<Cheat> kept;
  // Forwards this time, to keep the cheats and the notes in the order of the file.
  for (std::size_t i = 0; i < game_->cheats.size(); ++i) {
    if (replaced[i]) {
      note(game_->cheats[i].line, ReadNote::ReplacedByLater,
           cheatName(game_->cheats[i]));
    } else {
      kept.push_back(std::move(game_->cheats[i]));
    }
  }
  game_->cheats = std::move(kept);
  // Comes last, so that only the cheats kept are numbered.
  numberCheats();
}

}  // namespace merivane
