/*
 * Reads a line as a cheat's "[Name]" heading or hands it on as a code line; blank lines are
 * skipped.
 */
#include "export/pcsxr_reader.h"

namespace merivane {

void PcsxrReader::line(std::uint64_t number, std::string_view raw) {
  const std::string_view text = strippedLine(raw);
  if (text.empty()) return;
  if (text[0] == '[') {
    const std::size_t close = text.rfind(']');
    if (close == 0) {
      note(number, ReadNote::NotOfTheFormat);
      return;
    }
    std::string_view name = text.substr(1, close - 1);
    // "[]" gives an empty name, so name[0] is read only after the test.
    const bool on = !name.empty() && name[0] == '*';
    if (on) name.remove_prefix(1);
    openCheat(number, name).enabled = on;
    return;
  }
  takeCodeLine(number, text);
}

}  // namespace merivane
