/*
 * Works out a cheat file's format from its first lines, and turns formats into names and notes.
 * detectInputFormat runs the source through a FormatDetector, then rewinds it. A telling line
 * settles the format at once; other lines leave a provisional answer in detection_ that a later
 * line may overturn, and result() marks a bracket file still unsettled as ambiguous. line() does
 * not check decided_, so feeding must stop once wantsMore() is false.
 */
#include "export/input_format.h"

#include <vector>

#include "textfile/text_line_reader.h"

namespace merivane {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// RetroArch's keys before " =": "cheats", or "cheatK_..." for a cheat K.
// A line of prose may begin with "cheats" too.
bool retroArchKey(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end]) && text[end] != '=') ++end;
  const std::string_view key = text.substr(0, end);
  std::size_t equals = end;
  while (equals < text.size() && isBlank(text[equals])) ++equals;
  // "cheats for my games" fails here: the key ends at 6 and the next character that is not blank
  // is 'f', not '='.
  if (equals == text.size() || text[equals] != '=') return false;
  constexpr std::string_view kCheat = "cheat";
  if (key.substr(0, kCheat.size()) != kCheat) return false;
  if (key == "cheats") return true;
  std::size_t digits = kCheat.size();
  while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') {
    ++digits;
  }
  // For "cheat0_desc" |digits| goes from 5 to 6 and key[6] is '_'. A key such as "cheat12" runs
  // out of characters first, so the size is tested before key[digits] is read.
  return digits > kCheat.size() && digits < key.size() && key[digits] == '_';
}

// DuckStation's database header: "; [ Name ... {SERIAL} ... ]".
bool duckStationHeader(std::string_view comment) {
  // Drops the ';', so |comment| must not be empty: substr(1) would throw.
  const std::string_view text = strippedLine(comment.substr(1));
  return !text.empty() && text.front() == '[' && text.back() == ']' &&
         text.find('{') != std::string_view::npos;
}

}  // namespace

bool inputFormatNamed(std::string_view name, InputFormat* format) {
  for (const InputFormatName& entry : kInputFormatNames) {
    if (entry.name == name) {
      *format = entry.format;
      return true;
    }
  }
  return false;
}

const InputFormatName& nameOf(InputFormat format) {
  for (const InputFormatName& entry : kInputFormatNames) {
    if (entry.format == format) return entry;
  }
  return kInputFormatNames[0];
}

std::string detectionNote(const Detection& detection) {
  if (!detection.found) {
    std::string names;
    for (const InputFormatName& entry : kInputFormatNames) {
      if (!names.empty()) names += ", ";
      names += entry.name;
    }
    return "no line of it is in a format that is read (" + names +
           "): nothing is written";
  }
  if (!detection.ambiguous) return "";
  const InputFormatName& read = nameOf(detection.format);
  const InputFormatName& also = nameOf(detection.alsoFormat);
  return "read as " + std::string(read.shown) + "; it could be " +
         std::string(also.shown) + " too: --from=" + std::string(also.name) +
         " reads it so";
}

void FormatDetector::line(std::uint64_t, std::string_view raw) {
  const std::string_view text = strippedLine(raw);
  if (text.empty()) return;
  // After a bracket line only bracketLine judges, so code lines no longer point to a code list or
  // to ePSXe.
  if (brackets_) {
    bracketLine(text);
    return;
  }
  const char first = text.front();
  if (codesAfterHash_) {
    // ePSXe's files hold no quoted line; a code list's comments may stand
    // over its first code lines.
    if (first == '"') decide(InputFormat::CodeList);
    return;
  }
  if (first == ';') {
    // Only remembered: a header with no bracket line after it leaves |found| false.
    if (duckStationHeader(text)) duckStationHeader_ = true;
  } else if (first == '#') {
    hashLines_ = true;
  } else if (first == '[' && text.back() == ']') {
    brackets_ = true;
    detection_.found = true;
    detection_.format = InputFormat::DuckStation;
    if (duckStationHeader_) decide(InputFormat::DuckStation);
    // This first bracket line may itself be "[*Name]", so it is judged like the later ones.
    bracketLine(text);
  } else if (first == '"') {
    decide(InputFormat::CodeList);
  } else if (retroArchKey(text)) {
    decide(InputFormat::RetroArch);
  } else if (codeShaped(text)) {
    // "#a" and then "80000000 0001" gives ePSXe for now, without deciding, so that a quoted line
    // can still make it a code list. With no "#" line before it, the same code line decides for a
    // code list.
    if (hashLines_) {
      codesAfterHash_ = true;
      detection_.found = true;
      detection_.format = InputFormat::Epsxe;
    } else {
      decide(InputFormat::CodeList);
    }
  }
  // Any other line is prose, as before a code list's first title.
}

void FormatDetector::bracketLine(std::string_view text) {
  const char first = text.front();
  if (first == '#' || first == ';') return;
  if (first == '"') {
    // Neither format has a quoted line: the "[...]" line was a code
    // list's prose.
    detection_.ambiguous = false;
    decide(InputFormat::CodeList);
  } else if (first == '[') {
    if (text.size() > 1 && text[1] == '*') decide(InputFormat::Pcsxr);
  } else if (text.find('=') != std::string_view::npos) {
    decide(InputFormat::DuckStation);
  }
}

Detection FormatDetector::result() const {
  Detection detection = detection_;
  // Only the returned copy is marked, so asking early does not disturb the detector.
  if (!decided_ && brackets_) {
    detection.ambiguous = true;
    detection.alsoFormat = InputFormat::Pcsxr;
  }
  return detection;
}

LinesStatus detectInputFormat(ReplaySource* source, Detection* detection) {
  // A small window: the first lines most often tell.
  std::vector<char> storage(TextLineReader::storageFor(1024));
  TextLineReader reader(source, storage.data(), storage.size());
  FormatDetector detector;
  const LinesStatus status = readLines(&reader, &detector);
  // Must follow the reading, so that whoever reads |source| next starts at its first byte again.
  source->replay();
  *detection = detector.result();
  return status;
}

}  // namespace merivane
