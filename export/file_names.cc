#include "export/file_names.h"

#include "export/text_encoding.h"

namespace merivane {

namespace {

constexpr std::string_view kRefused = "<>:\"/\\|?*";
constexpr std::string_view kLastResort = "cheats";

bool refused(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F || kRefused.find(c) != std::string_view::npos;
}

bool trimmed(char c) { return c == ' ' || c == '.'; }

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string_view text) {
  std::string lower;
  for (char c : text) lower += lowerCase(c);
  return lower;
}

// |text| with no byte that a name cannot hold, nothing trimmed at either
// end, and no longer than a title may be.
std::string safeTitle(std::string_view text) {
  std::string safe;
  for (char c : text) safe += refused(c) ? '_' : c;
  std::size_t start = 0;
  while (start < safe.size() && trimmed(safe[start])) ++start;
  std::string_view rest =
      cutUtf8(std::string_view(safe).substr(start), FileNames::kMaxTitleBytes);
  while (!rest.empty() && trimmed(rest.back())) rest.remove_suffix(1);
  return std::string(rest);
}

// Whether Windows takes a file of this name for a device: its part before
// the first dot, blanks after it not counted, is a device's name.
bool deviceName(std::string_view title) {
  std::string_view stem = title.substr(0, title.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string lower = lowerCase(stem);
  for (std::string_view device : {"con", "prn", "aux", "nul"}) {
    if (lower == device) return true;
  }
  if (lower.size() < 4) return false;
  const std::string_view port = std::string_view(lower).substr(0, 3);
  if (port != "com" && port != "lpt") return false;
  const std::string_view number = std::string_view(lower).substr(3);
  // Windows counts the superscript digits one to three as digits too.
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
         number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::string FileNames::asCompared(std::string_view name) {
  return lowerCase(name);
}

std::string FileNames::claim(std::string_view title, std::string_view fallback,
                             std::string_view extension) {
  std::string base = safeTitle(title);
  if (base.empty()) base = safeTitle(fallback);
  if (base.empty()) base = std::string(kLastResort);
  if (deviceName(base)) base.insert(0, "_");
  std::string name = base + std::string(extension);
  if (taken_.insert(lowerCase(name)).second) return name;
  int& copy = nextCopy_.emplace(lowerCase(base), 2).first->second;
  do {
    name = base + " (" + std::to_string(copy++) + ")" + std::string(extension);
  } while (!taken_.insert(lowerCase(name)).second);
  return name;
}

std::string_view listStem(std::string_view listName) {
  const std::size_t dot = listName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return listName;
  return listName.substr(0, dot);
}

}  // namespace merivane
