#include "export/epsxe_reader.h"

namespace merivane {

void EpsxeReader::line(std::uint64_t number, std::string_view raw) {
  const std::string_view text = strippedLine(raw.substr(0, raw.find(';')));
  if (text.empty()) return;
  if (text[0] == '#') {
    openCheat(number, strippedLine(text.substr(1)));
    return;
  }
  if (!codeShaped(text)) {
    note(number, ReadNote::NotOfTheFormat);
    return;
  }
  if (game_->cheats.empty()) openCheat(number, "");
  takeCode(&game_->cheats.back(), text, number, CodeSeparator::Blanks);
}

}  // namespace merivane
