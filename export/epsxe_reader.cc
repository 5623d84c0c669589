/*
 * Cuts each line at its first ';' and takes what is left as a name or a code line.
 */
#include "export/epsxe_reader.h"

namespace merivane {

void EpsxeReader::line(std::uint64_t number, std::string_view raw) {
  // Without a ';', find gives npos and substr keeps the whole line.
  const std::string_view text = strippedLine(raw.substr(0, raw.find(';')));
  if (text.empty()) return;
  if (text[0] == '#') {
    openCheat(number, strippedLine(text.substr(1)));
    return;
  }
  takeCodeLine(number, text);
}

}  // namespace merivane
