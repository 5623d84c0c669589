// For tests: readers of the emulators' cheat files, written from the rules
// their parsers follow, not from our writers, so that every file we write
// can be read back as the emulator would read it; a row for each format of
// export_formats.h, with its reader and what its emulator holds; and an
// export run in memory.

#ifndef MERIVANE_EXPORT_TEST_CHEAT_FILE_READERS_H_
#define MERIVANE_EXPORT_TEST_CHEAT_FILE_READERS_H_

#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/cheat_export.h"
#include "export/export_formats.h"
#include "textfile/memory_stream.h"

namespace merivane {
namespace testing_support {

// A cheat as an emulator reads it: its name and its code lines, each as
// "AAAAAAAA VVVV" in upper case.
struct ReadCheat {
  std::string name;  // DuckStation's "Group\Name" as it stands
  std::vector<std::string> codes;
  std::string optionRange;  // DuckStation's "min:max", if any
  bool enabled = false;     // on at the start
  // DuckStation's "Option = Name:Value" lines, as "Name:Value", and its
  // other metadata as "Key = value".
  std::vector<std::string> options = {};
  std::vector<std::string> metadata = {};
  bool operator==(const ReadCheat& other) const {
    return name == other.name && codes == other.codes &&
           optionRange == other.optionRange && enabled == other.enabled &&
           options == other.options && metadata == other.metadata;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ReadCheat& cheat) {
  out << (cheat.enabled ? "[on] " : "") << cheat.name << " =";
  for (const std::string& code : cheat.codes) out << " " << code;
  if (!cheat.optionRange.empty()) out << " range " << cheat.optionRange;
  for (const std::string& option : cheat.options) out << " option " << option;
  for (const std::string& line : cheat.metadata) out << " {" << line << "}";
  return out;
}

// What a reader made of a file: the cheats, and each rule the file breaks.
struct ReadFile {
  std::vector<ReadCheat> cheats;
  std::vector<std::string> problems;
};

inline bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
         (c >= 'a' && c <= 'f');
}

inline std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

inline std::vector<std::string> splitLines(std::string_view file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t lf = file.find('\n', start);
    if (lf == std::string_view::npos) lf = file.size();
    lines.emplace_back(file.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// RetroArch's code string as each core reads it; each appends the code
// lines it reads to |codes|, or says what it cannot read.
//
// Beetle PSX: any run of non-hex bytes separates words, an 8-digit word is
// joined to the next, only 12 digits joined count, at most 64 words.
inline bool readBeetle(std::string_view code, std::vector<std::string>* codes,
                       std::string* problem) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i <= code.size(); ++i) {
    if (i < code.size() && isHex(code[i])) {
      word += code[i];
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (words.size() > 64) {
    *problem = "Beetle PSX: more than 64 words";
    return false;
  }
  for (std::size_t i = 0; i < words.size(); i += 2) {
    if (words[i].size() != 8 || i + 1 == words.size() ||
        words[i + 1].size() != 4) {
      *problem = "Beetle PSX: a word that makes no 12 digits: " + words[i];
      return false;
    }
    codes->push_back(upper(words[i] + " " + words[i + 1]));
  }
  return true;
}

// The codes of |words| taken two at a time, an address of 8 hex digits and
// a value of 4, as PCSX-ReARMed and SwanStation both read them; or false,
// with |problem| naming |emulator|.
inline bool pairsOfWords(const std::vector<std::string>& words,
                         const char* emulator, std::vector<std::string>* codes,
                         std::string* problem) {
  if (words.size() % 2 != 0) {
    *problem = std::string(emulator) + ": an odd number of words";
    return false;
  }
  for (std::size_t i = 0; i < words.size(); i += 2) {
    if (words[i].size() != 8 || words[i + 1].size() != 4) {
      *problem = std::string(emulator) + ": words not of 8 and 4 digits";
      return false;
    }
    codes->push_back(upper(words[i] + " " + words[i + 1]));
  }
  return true;
}

// PCSX-ReARMed: exactly one separator byte between words.
inline bool readRearmed(std::string_view code, std::vector<std::string>* codes,
                        std::string* problem) {
  std::vector<std::string> words(1);
  for (char c : code) {
    if (isHex(c)) {
      words.back() += c;
    } else if (words.back().empty()) {
      *problem = "PCSX-ReARMed: not one separator between words";
      return false;
    } else {
      words.emplace_back();
    }
  }
  return pairsOfWords(words, "PCSX-ReARMed", codes, problem);
}

// SwanStation: "+" or a blank between words, nothing else.
inline bool readSwanStation(std::string_view code,
                            std::vector<std::string>* codes,
                            std::string* problem) {
  std::vector<std::string> words(1);
  for (char c : code) {
    if (c == '+' || c == ' ') {
      words.emplace_back();
    } else if (isHex(c)) {
      words.back() += c;
    } else {
      *problem = "SwanStation: a byte that is no hex digit, + or blank";
      return false;
    }
  }
  return pairsOfWords(words, "SwanStation", codes, problem);
}

// RetroArch's config-file parser and cheat manager: "key = value" lines,
// the key up to the first blank, a quoted value to the next quote, an
// unquoted one to the first blank, "#" comments, the first of two keys
// wins, "cheats = N" anywhere; then every core's reading of the codes,
// which must agree.
inline ReadFile readRetroArch(std::string_view file) {
  ReadFile read;
  std::map<std::string, std::string> values;
  for (const std::string& line : splitLines(file)) {
    if (line.empty()) continue;
    if (line[0] == '#') continue;
    std::size_t at = 0;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' &&
           static_cast<unsigned char>(line[at]) > 0x20) {
      ++at;
    }
    const std::string key = line.substr(0, at);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (key.empty() || at >= line.size() || line[at] != '=') {
      read.problems.push_back("not key = value: " + line);
      continue;
    }
    ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string value;
    std::size_t rest;
    if (at < line.size() && line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string::npos) {
        read.problems.push_back("a quoted value that does not end: " + line);
        continue;
      }
      value = line.substr(at + 1, close - at - 1);
      rest = close + 1;
    } else {
      rest = line.find_first_of(" \t#", at);
      if (rest == std::string::npos) rest = line.size();
      value = line.substr(at, rest - at);
    }
    // After the value: a CR, blanks, or a comment.
    const std::size_t more = line.find_first_not_of(" \t\r", rest);
    if (more != std::string::npos && line[more] != '#') {
      read.problems.push_back("bytes after the value: " + line);
    }
    if (!values.emplace(key, value).second) {
      read.problems.push_back("a key twice, the second unread: " + key);
    }
  }
  const auto count = values.find("cheats");
  if (count == values.end()) {
    read.problems.push_back("no cheats = N");
    return read;
  }
  const std::size_t n = std::stoul(count->second);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string key = "cheat" + std::to_string(k);
    const auto desc = values.find(key + "_desc");
    const auto code = values.find(key + "_code");
    const auto enable = values.find(key + "_enable");
    if (desc == values.end() || code == values.end() ||
        enable == values.end()) {
      read.problems.push_back(key + ": a key missing");
      continue;
    }
    if (enable->second != "false" && enable->second != "true") {
      read.problems.push_back(key + ": neither on nor off");
    }
    ReadCheat cheat;
    cheat.name = desc->second;
    cheat.enabled = enable->second == "true";
    std::vector<std::string> rearmed, swan;
    std::string problem;
    if (!readBeetle(code->second, &cheat.codes, &problem) ||
        !readRearmed(code->second, &rearmed, &problem) ||
        !readSwanStation(code->second, &swan, &problem)) {
      read.problems.push_back(key + ": " + problem);
      continue;
    }
    if (rearmed != cheat.codes || swan != cheat.codes) {
      read.problems.push_back(key + ": the cores read the codes differently");
    }
    read.cheats.push_back(cheat);
  }
  for (const auto& [key, value] : values) {
    if (key == "cheats") continue;
    // Keys of indexes N and above are ignored: none should be there.
    const std::size_t digits = key.find_first_not_of("0123456789", 5);
    if (key.compare(0, 5, "cheat") != 0 || digits == 5 ||
        std::stoul(key.substr(5, digits - 5)) >= n) {
      read.problems.push_back("a key that is not read: " + key);
    }
  }
  return read;
}

inline std::string stripped(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
  return std::string(text.substr(start, end - start));
}

// DuckStation's parser: stripped lines, "#" and ";" comment lines, "[Name]"
// opening a code, "\" in a name filing it under a group (neither may be
// empty), the later of two codes of one name replacing the earlier; on
// other lines the text from the last "#" or ";" cut off, "=" making
// metadata, which must come before the body lines, body lines a hex
// address, non-hex bytes, a value of 4 or 8 digits with at most one run of
// "?", which needs options or a range no wider than its digits; a code
// with no body line rejected.  The first line that is neither blank nor a
// comment must be a "[" for the importer to take the file for one of this
// format.
inline ReadFile readDuckStation(std::string_view file) {
  ReadFile read;
  std::set<std::string> names;
  bool first = true;
  bool open = false;
  std::size_t chosenLines = 0;
  const auto close = [&] {
    if (!open) return;
    if (read.cheats.back().codes.empty()) {
      read.problems.push_back("a code with no body line: " +
                              read.cheats.back().name);
    }
    if (chosenLines > 0 && read.cheats.back().optionRange.empty() &&
        read.cheats.back().options.empty()) {
      read.problems.push_back("a value to choose with no range or options");
    }
    open = false;
  };
  for (const std::string& raw : splitLines(file)) {
    std::string line = stripped(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (first && line[0] != '[') {
      read.problems.push_back("the importer does not see this format");
    }
    first = false;
    if (line[0] == '[') {
      close();
      if (line.size() < 2 || line.back() != ']') {
        read.problems.push_back("a name line without ]: " + line);
        continue;
      }
      const std::string name = stripped(line.substr(1, line.size() - 2));
      if (name.empty()) read.problems.push_back("an empty name");
      const std::size_t slash = name.rfind('\\');
      if (slash != std::string::npos &&
          (stripped(name.substr(0, slash)).empty() ||
           stripped(name.substr(slash + 1)).empty())) {
        read.problems.push_back("an empty group or name: " + name);
      }
      if (!names.insert(name).second) {
        read.problems.push_back("a name twice, the first lost: " + name);
      }
      read.cheats.push_back({name, {}, ""});
      open = true;
      chosenLines = 0;
      continue;
    }
    const std::size_t cut = line.find_last_of("#;");
    if (cut != std::string::npos) line = stripped(line.substr(0, cut));
    if (line.empty()) continue;
    if (!open) {
      read.problems.push_back("a line outside any code: " + line);
      continue;
    }
    ReadCheat& cheat = read.cheats.back();
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      const std::string key = stripped(line.substr(0, equals));
      const std::string value = stripped(line.substr(equals + 1));
      if (!cheat.codes.empty()) {
        read.problems.push_back("metadata after a body line: " + line);
      }
      if (key == "Type") {
        if (value != "Gameshark") read.problems.push_back("type " + value);
      } else if (key == "Activation") {
        if (value == "Manual") {
          cheat.metadata.push_back(key + " = " + value);
        } else if (value != "EndFrame") {
          read.problems.push_back("activation " + value);
        }
      } else if (key == "Description" || key == "Author") {
        cheat.metadata.push_back(key + " = " + value);
      } else if (key == "Option") {
        const std::size_t colon = value.rfind(':');
        if (colon == std::string::npos ||
            stripped(value.substr(colon + 1)).empty() ||
            value.find_first_not_of("0123456789", colon + 1) !=
                std::string::npos) {
          read.problems.push_back("an option that does not read: " + value);
        }
        cheat.options.push_back(value);
      } else if (key == "OptionRange") {
        const std::size_t colon = value.find(':');
        const std::string low = value.substr(0, colon);
        const std::string high =
            colon == std::string::npos ? "" : value.substr(colon + 1);
        if (colon == std::string::npos || low.empty() || high.empty() ||
            low.find_first_not_of("0123456789") != std::string::npos ||
            high.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(high) <= std::stoul(low) || std::stoul(high) > 65535) {
          read.problems.push_back("a range that does not read: " + value);
        }
        cheat.optionRange = value;
      } else {
        read.problems.push_back("metadata we do not write: " + key);
      }
      continue;
    }
    if (!isHex(line[0])) {
      read.problems.push_back("a line that is nothing: " + line);
      continue;
    }
    std::size_t at = 0;
    while (at < line.size() && isHex(line[at])) ++at;
    const std::string address = line.substr(0, at);
    while (at < line.size() && !isHex(line[at]) && line[at] != '?') ++at;
    const std::size_t valueStart = at;
    while (at < line.size() && (isHex(line[at]) || line[at] == '?')) ++at;
    const std::string value = line.substr(valueStart, at - valueStart);
    if (address.size() != 8 || (value.size() != 4 && value.size() != 8) ||
        at != line.size()) {
      read.problems.push_back("a body line that does not parse: " + line);
      continue;
    }
    const std::size_t q = value.find('?');
    if (q != std::string::npos) {
      if (value.find_first_not_of('?', q) < value.rfind('?')) {
        read.problems.push_back("? in more than one run: " + line);
      }
      const std::size_t width = value.rfind('?') - q + 1;
      const unsigned long largest =
          width >= 4 ? 65535ul : (1ul << 4 * width) - 1;
      const std::size_t colon = cheat.optionRange.find(':');
      if (!cheat.optionRange.empty() &&
          (colon == std::string::npos ||
           std::stoul(cheat.optionRange.substr(colon + 1)) > largest)) {
        read.problems.push_back("a range wider than the value: " + line);
      }
      ++chosenLines;
      if (chosenLines > 1) {
        read.problems.push_back("more than one value to choose");
      }
    }
    cheat.codes.push_back(upper(address + " " + value));
  }
  close();
  return read;
}

// The lines of |file| and whether each ended in CR LF; a last line with no
// line end counts as ended.
inline std::vector<std::pair<std::string, bool>> dosLines(
    std::string_view file) {
  std::vector<std::pair<std::string, bool>> lines;
  for (std::string line : splitLines(file)) {
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    lines.emplace_back(line, cr);
  }
  if (!file.empty() && file.back() != '\n') lines.back().second = true;
  return lines;
}

// A code line as the readers give it, "AAAAAAAA VVVV" in upper case, when
// it is an 8-digit hex word, blanks or tabs and a 4-digit word of hex
// digits or "?"; any other line as it stands.
inline std::string asCode(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && isHex(line[at])) ++at;
  const std::size_t gap = at;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const std::size_t value = at;
  while (at < line.size() && (isHex(line[at]) || line[at] == '?')) ++at;
  const std::size_t end = at;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (gap != 8 || value == gap || end - value != 4 || at != line.size()) {
    return std::string(line);
  }
  return upper(std::string(line.substr(0, 8)) + " " +
               std::string(line.substr(value, 4)));
}

// Whether |line| is two hex words, of 8 and 4 digits, one blank between.
inline bool isTwoHexWords(std::string_view line) {
  if (line.size() != 13 || line[8] != ' ') return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i != 8 && !isHex(line[i])) return false;
  }
  return true;
}

// |line| of PCSX-R's or ePSXe's file, |shown| as a problem quotes it: a
// code line of the last cheat, two hex words, with no value to choose.
inline void takeCodeLine(const std::string& line, const std::string& shown,
                         ReadFile* read) {
  if (!isTwoHexWords(line)) {
    read->problems.push_back("a line that is no code line: " + shown);
  } else if (read->cheats.empty()) {
    read->problems.push_back("a code line outside a cheat: " + line);
  } else {
    if (line.find('?') != std::string::npos) {
      read->problems.push_back("a value to choose: " + line);
    }
    read->cheats.back().codes.push_back(upper(line));
  }
}

// What PCSX-R's loader reads: "[Name]" opens a cheat that is off,
// "[*Name]" one that is on, and the code lines follow, two hex words each.
// The file holds nothing else; a "]" inside a name (where the name ends is then
// unsure), an empty name, a code line outside a cheat, a cheat with no code
// line and a "?" in a value, which PCSX-R runs as it stands, are problems too.
inline ReadFile readPcsxr(std::string_view file) {
  ReadFile read;
  for (const std::string& line : splitLines(file)) {
    if (!line.empty() && line[0] == '[') {
      if (!read.cheats.empty() && read.cheats.back().codes.empty()) {
        read.problems.push_back("a cheat with no code line");
      }
      if (line.back() != ']') {
        read.problems.push_back("a name line without ]: " + line);
        continue;
      }
      std::string name = line.substr(1, line.size() - 2);
      const bool on = !name.empty() && name[0] == '*';
      if (on) name.erase(0, 1);
      if (name.empty()) read.problems.push_back("an empty name");
      if (name.find(']') != std::string::npos) {
        read.problems.push_back("a ] inside a name: " + name);
      }
      read.cheats.push_back({name, {}, ""});
      read.cheats.back().enabled = on;
    } else {
      takeCodeLine(line, line, &read);
    }
  }
  if (!read.cheats.empty() && read.cheats.back().codes.empty()) {
    read.problems.push_back("a cheat with no code line");
  }
  return read;
}

// ePSXe's file as DuckStation's importer reads it: ";" starts a comment,
// "#Name" opens a cheat, and its code lines follow, two hex words each.
// The importer takes a file for this format when its first line that is
// neither blank nor, to it, a comment ("#" or ";" first) begins with a hex
// digit.  Any other line (a blank one too, which the format does not
// show), an empty name, a code line outside a cheat, a cheat with no code
// line and a "?" in a value are problems.
inline ReadFile readEpsxe(std::string_view file) {
  ReadFile read;
  bool detected = false;
  for (const std::string& whole : splitLines(file)) {
    const std::string line = whole.substr(0, whole.find(';'));
    if (line.empty() && !whole.empty()) continue;
    if (!detected && !line.empty() && line[0] != '#') {
      detected = true;
      if (!isHex(line[0])) {
        read.problems.push_back("the importer does not see this format");
      }
    }
    if (!line.empty() && line[0] == '#') {
      if (!read.cheats.empty() && read.cheats.back().codes.empty()) {
        read.problems.push_back("a cheat with no code line");
      }
      if (line.size() == 1) read.problems.push_back("an empty name");
      read.cheats.push_back({line.substr(1), {}, ""});
    } else {
      takeCodeLine(line, whole, &read);
    }
  }
  if (!read.cheats.empty() && read.cheats.back().codes.empty()) {
    read.problems.push_back("a cheat with no code line");
  }
  if (!detected) read.problems.push_back("the importer finds no code line");
  return read;
}

// PSEMU's cheat file as README.md's Formats section describes it: its fixed
// first line, then "*S????????|" and a title opening a game, "-" and a
// description opening a cheat, "--" after a cheat's code lines, "**" and an
// empty line closing a game, "#" comments, and code lines, which begin
// with 0-9 or A-F; every line ends in CR LF, but a last one may have no
// line end.  The cheats of every game are read in turn, each code line as
// asCode gives it; code lines outside a cheat make one with no name.
inline ReadFile readPsemu(std::string_view file) {
  ReadFile read;
  const auto lines = dosLines(file);
  bool afterGame = false;
  bool inCheat = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i].first;
    if (!lines[i].second) read.problems.push_back("a line end not CR LF");
    if (i == 0) {
      if (line !=
          "# cheat codes coverted from Action Replay format to PSEMU format "
          "by merivane Quillet") {
        read.problems.push_back("not the first line: " + line);
      }
    } else if (line.rfind("*S????????|", 0) == 0 || line == "**" ||
               line == "--") {
      inCheat = false;
    } else if (line.empty()) {
      if (!afterGame) read.problems.push_back("an empty line not after **");
    } else if (line[0] == '-') {
      read.cheats.push_back({line.substr(1), {}, ""});
      inCheat = true;
    } else if (line[0] == '#') {
    } else if ((line[0] >= '0' && line[0] <= '9') ||
               (line[0] >= 'A' && line[0] <= 'F')) {
      if (!inCheat) read.cheats.push_back({"", {}, ""});
      inCheat = true;
      read.cheats.back().codes.push_back(asCode(line));
    } else {
      read.problems.push_back("a line of no kind: " + line);
    }
    afterGame = line == "**";
  }
  return read;
}

// A cheat that the round trips write into a list.
struct MadeCheat {
  std::string description;         // as in the list
  std::vector<std::string> codes;  // as asCode reads them from the list
  bool bad = false;                // a code line that is no two hex words
  bool chosen = false;             // a value with one run of ?
};

// Whether each emulator holds a cheat, by its rules (formats.md).
inline bool retroArchHolds(const MadeCheat& cheat) {
  return !cheat.bad && !cheat.chosen && cheat.codes.size() <= 32;
}
inline bool duckStationHolds(const MadeCheat& cheat) { return !cheat.bad; }
inline bool pcsxrHolds(const MadeCheat& cheat) {
  return !cheat.bad && !cheat.chosen;
}
inline bool epsxeHolds(const MadeCheat& cheat) {
  return !cheat.bad && !cheat.chosen;
}
// merivane writes every line of a cheat as the list has it.
inline bool psemuHolds(const MadeCheat&) { return true; }

// A format as the tests know it, by its row's name in kExportFormats.
struct TestFormat {
  std::string_view name;
  ReadFile (*read)(std::string_view file);
  bool (*holds)(const MadeCheat& cheat);
};
inline constexpr TestFormat kTestFormats[] = {
    {"retroarch", readRetroArch, retroArchHolds},
    {"duckstation", readDuckStation, duckStationHolds},
    {"pcsxr", readPcsxr, pcsxrHolds},
    {"epsxe", readEpsxe, epsxeHolds},
    {"psemu", readPsemu, psemuHolds},
};

// The test format of the row |row|, or null if the tests have none.
inline const TestFormat* testFormatOf(const ExportFormatRow& row) {
  for (const TestFormat& format : kTestFormats) {
    if (format.name == row.name) return &format;
  }
  return nullptr;
}

// The name of the file of |format| for the title |title|, as FileNames
// gives it the first time.
inline std::string fileNamed(const CheatFileFormat& format,
                             std::string_view title) {
  return std::string(title) + std::string(format.extension());
}

// The writer of the row named |name|, which must be there.
inline const CheatFileFormat& writerNamed(const char* name) {
  return exportFormatNamed(name)->writer();
}

// An export in memory: the files by name, and every note as a line of
// text.
class InMemoryExport : public CheatFiles, public ExportNotes {
 public:
  FileStatus writeFile(std::string_view name, std::string_view bytes) override {
    if (failCreate) return FileStatus::CantCreate;
    if (failWrite) return FileStatus::CantWrite;
    if (!files.emplace(std::string(name), std::string(bytes)).second) {
      notes.push_back("written twice: " + std::string(name));
    }
    order.emplace_back(name);
    return FileStatus::Ok;
  }
  void lineIgnored(std::uint64_t line, std::string_view firstPiece,
                   IgnoredBecause why) override {
    (void)why;
    notes.push_back(std::to_string(line) + ": ignored " +
                    std::string(firstPiece));
  }
  void cheatLeftOut(std::uint64_t line, std::string_view name,
                    std::string_view why) override {
    notes.push_back(std::to_string(line) + ": cheat \"" + std::string(name) +
                    "\" left out: " + std::string(why));
  }
  void gameLeftOut(std::uint64_t line, std::string_view title) override {
    notes.push_back(std::to_string(line) + ": game \"" + std::string(title) +
                    "\" makes no file");
  }
  void fileWritten(std::string_view name, std::size_t cheats) override {
    written.push_back(std::string(name) + ":" + std::to_string(cheats));
  }

  std::map<std::string, std::string> files;
  std::vector<std::string> order;  // the names, in the order written
  std::vector<std::string> notes;
  std::vector<std::string> written;
  bool failCreate = false;
  bool failWrite = false;
};

// Exports |list| in |format| through a reader of |window| bytes.
inline ExportStatus exportInMemory(std::string_view list,
                                   const CheatFileFormat& format,
                                   InMemoryExport* out,
                                   std::size_t window = 64 * 1024,
                                   std::string_view listName = "codes.txt",
                                   std::string_view untitled = "codes") {
  StringSource source(list);
  std::vector<char> storage(TextLineReader::storageFor(window));
  TextLineReader reader(&source, storage.data(), storage.size());
  FileNames names;
  CheatExport exporter(&format, listName, untitled, &names, out, out);
  return exportList(&reader, &exporter);
}

}  // namespace testing_support
}  // namespace merivane

#endif  // MERIVANE_EXPORT_TEST_CHEAT_FILE_READERS_H_
