/*
 * Chooses the title of an output file, using a serial found in the input's name where the output
 * format looks games up by serial. outputTitle cuts the extension with stemOf, has serialNamed
 * bring either spelling of a serial to the dashed form, and for ePSXe spells it back with
 * epsxeName. Otherwise it takes the first of the option, the game's title and the stem that is not
 * empty.
 */
#include "export/output_names.h"

namespace merivane {

namespace {

constexpr std::size_t kPrefix = 4;  // "SLUS"
constexpr std::size_t kNumber = 5;  // "00551"
constexpr std::size_t kHash = 16;   // the disc's, after "_"

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }

// True for an empty text, so callers must check the length themselves.
template <typename Test>
bool all(std::string_view text, Test test) {
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

}  // namespace

bool serialNamed(std::string_view stem, std::string* serial,
                 std::string* suffix) {
  // Ten characters at least, which keeps stem[kPrefix] and the substr calls below in range.
  if (stem.size() < kPrefix + 1 + kNumber ||
      !all(stem.substr(0, kPrefix), isUpper)) {
    return false;
  }
  const std::string_view prefix = stem.substr(0, kPrefix);
  // ePSXe's "SLUS_005.51", then DuckStation's "SLUS-00551" with, where
  // revisions differ, "_" and the disc's hash.
  const std::string_view epsxe = stem.substr(kPrefix);
  // For "SLUS_005.51" this is "_005.51": digits "005" and "51" around the dot join to
  // "SLUS-00551".
  if (epsxe.size() == 7 && epsxe[0] == '_' &&
      all(epsxe.substr(1, 3), isDigit) && epsxe[4] == '.' &&
      all(epsxe.substr(5), isDigit)) {
    *serial = std::string(prefix) + "-" + std::string(epsxe.substr(1, 3)) +
              std::string(epsxe.substr(5));
    suffix->clear();
    return true;
  }
  if (stem[kPrefix] != '-' ||
      !all(stem.substr(kPrefix + 1, kNumber), isDigit)) {
    return false;
  }
  const std::string_view rest = stem.substr(kPrefix + 1 + kNumber);
  // Nothing may follow the number but '_' and 16 upper-case hex digits, 17 characters in all;
  // "SLUS-005510" leaves "0" and is refused.
  if (!rest.empty() && (rest.size() != 1 + kHash || rest[0] != '_' ||
                        !all(rest.substr(1), isHex))) {
    return false;
  }
  *serial = std::string(stem.substr(0, kPrefix + 1 + kNumber));
  *suffix = std::string(rest);
  return true;
}

// |serial| must be in the dashed form that serialNamed gives, since the cuts are by position:
// "SLUS", "005" from 5, "51" from 8.
std::string epsxeName(std::string_view serial) {
  return std::string(serial.substr(0, kPrefix)) + "_" +
         std::string(serial.substr(kPrefix + 1, 3)) + "." +
         std::string(serial.substr(kPrefix + 4));
}

std::string_view stemOf(std::string_view inputName) {
  const std::size_t dot = inputName.rfind('.');
  // A name whose only dot comes first, such as ".cht", is kept whole rather than cut to nothing.
  if (dot == 0 || dot == std::string_view::npos) return inputName;
  return inputName.substr(0, dot);
}

std::string outputTitle(std::string_view nameOption, const Game& game,
                        std::string_view inputName, SerialNaming naming) {
  const std::string_view stem = stemOf(inputName);
  std::string serial, suffix;
  if (naming != SerialNaming::ByTitle && serialNamed(stem, &serial, &suffix)) {
    // The suffix is dropped here: "SLUS-00594_E0562CA25BF7F417" gives "SLUS_005.94".
    if (naming == SerialNaming::Epsxe) return epsxeName(serial);
    return serial + suffix;
  }
  if (!nameOption.empty()) return std::string(nameOption);
  const std::string title = displayText(game.title);
  if (!title.empty()) return title;
  return std::string(stem);
}

}  // namespace merivane
