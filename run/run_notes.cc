#include "run/run_notes.h"

#include "convert/line_grammar.h"
#include "run/ignored_reason.h"
#include "textfile/text_file.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The header as the cheat file holds it: every line of the list that is
// not ignored writes something behind it.
constexpr std::size_t kHeaderInFile = dosTextLength(FileHeader);

constexpr std::string_view kLineIgnored = ": line ignored: ";
constexpr std::string_view kCheatWithoutCode = ": cheat with no code line\n";
constexpr std::string_view kEmpty = ": nothing to convert: the list is empty\n";
constexpr std::string_view kNothingConverted =
    ": nothing to convert: no line is a title, a description, a code, a "
    "comment or .end\n";
constexpr std::string_view kBinary =
    ": this looks like a picture or other binary file, not a code list\n";
constexpr std::string_view kTextBehindEnd =
    ": the list ends early, at an end-of-file mark (Ctrl-Z) at byte ";
constexpr std::string_view kTextBehindEndAfter =
    ": the text behind it is not converted\n";

// Whether no text file holds |c|: NUL and the control bytes but tab, CR
// and LF (TextFileCheck's rule), behind the Ctrl-Z that ends the input.
bool binaryByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t' && c != kCR && c != kLF && c != kCtrlZ) ||
         u == 0x7F;
}

}  // namespace

void NoteText::add(std::string_view text) {
  for (char c : text) {
    if (length_ < sizeof bytes_) bytes_[length_++] = c;
  }
}

namespace {

// The powers of ten that a 64-bit number holds, the highest first.
struct PowersOfTen {
  static constexpr int kCount = 20;
  std::uint64_t of[kCount] = {};
  constexpr PowersOfTen() {
    std::uint64_t power = 1;
    for (int i = kCount - 1; i >= 0; --i) {
      of[i] = power;
      if (i > 0) power *= 10;
    }
  }
};
constexpr PowersOfTen kPowersOfTen;

}  // namespace

// In decimal, by subtraction: a 64-bit division would need a library that
// MERIVANE.COM does without.
void NoteText::addNumber(std::uint64_t number) {
  bool leading = true;
  for (int i = 0; i < PowersOfTen::kCount; ++i) {
    const std::uint64_t power = kPowersOfTen.of[i];
    char digit = '0';
    while (number >= power) {
      number -= power;
      ++digit;
    }
    leading = leading && digit == '0' && power > 1;
    if (!leading) add(std::string_view(&digit, 1));
  }
}

IoStatus RunNotes::Source::read(char* buffer, std::size_t capacity,
                                std::size_t* length) {
  const IoStatus status = source_->read(buffer, capacity, length);
  if (status == IoStatus::Ok) notes_->see(buffer, *length);
  return status;
}

IoStatus RunNotes::Sink::write(const char* data, std::size_t length) {
  notes_->bytesWritten_ += length;
  return sink_->write(data, length);
}

void RunNotes::see(const char* data, std::size_t length) {
  const std::uint64_t before = bytesRead_;
  bytesRead_ += length;
  if (before >= kLookedAt) return;
  const std::size_t looked = length < kLookedAt - before
                                 ? length
                                 : static_cast<std::size_t>(kLookedAt - before);
  const bool endedBefore = check_.ctrlZAt() != 0;
  check_.see(data, looked);
  if (check_.ctrlZAt() == 0) return;
  // The bytes behind the Ctrl-Z in what was looked at.
  std::size_t from =
      endedBefore ? 0 : static_cast<std::size_t>(check_.ctrlZAt() - before);
  for (; from < looked; ++from) {
    if (binaryByte(data[from])) {
      binaryBehindCtrlZ_ = true;
    } else if (data[from] != kCtrlZ) {
      textBehindCtrlZ_ = true;
    }
  }
}

void RunNotes::ignoredLine(std::uint64_t lineNumber, std::string_view,
                           IgnoredBecause why) {
  if (ignoredLines_ < kShownNotes) ignored_[ignoredLines_] = {lineNumber, why};
  ++ignoredLines_;
}

void RunNotes::cheatWithoutCode(std::uint64_t lineNumber) {
  if (cheatsWithoutCode_ < kShownNotes) {
    cheats_[cheatsWithoutCode_] = {lineNumber, IgnoredBecause::NotIgnored};
  }
  ++cheatsWithoutCode_;
}

// No text file holds a NUL or a control byte, in front of the Ctrl-Z that
// ends it or behind it, as a PNG picture has them behind its eighth byte.
bool RunNotes::looksBinary() const {
  return check_.nulBytes() > 0 || check_.controlBytes() > 0 ||
         binaryBehindCtrlZ_;
}

bool RunNotes::lineNote(std::size_t index, const LineNote** note) const {
  const std::size_t ignored = ignoredLines_ < kShownNotes
                                  ? static_cast<std::size_t>(ignoredLines_)
                                  : kShownNotes;
  const std::size_t cheats = cheatsWithoutCode_ < kShownNotes
                                 ? static_cast<std::size_t>(cheatsWithoutCode_)
                                 : kShownNotes;
  if (index >= ignored + cheats) return false;
  // Both kinds come in the order of their lines; merged, up to |index|.
  std::size_t i = 0, c = 0;
  for (;;) {
    const bool takeIgnored =
        c == cheats || (i < ignored && ignored_[i].line < cheats_[c].line);
    const LineNote* next = takeIgnored ? &ignored_[i++] : &cheats_[c++];
    if (i + c == index + 1) {
      *note = next;
      return true;
    }
  }
}

std::uint64_t RunNotes::lineOf(std::size_t index) const {
  const LineNote* line = nullptr;
  if (notAList() || !lineNote(index, &line)) return 0;
  return line->line;
}

bool RunNotes::note(std::size_t index, NoteText* note) const {
  NoteText text;
  if (notAList()) {
    if (index > 0) return false;
    text.add(bytesRead_ == 0 ? kEmpty : kBinary);
    *note = text;
    return true;
  }
  const LineNote* line = nullptr;
  if (lineNote(index, &line)) {
    text.add(":");
    text.addNumber(line->line);
    if (line->why == IgnoredBecause::NotIgnored) {
      text.add(kCheatWithoutCode);
    } else {
      text.add(kLineIgnored);
      text.add(reasonInBrief(line->why));
      text.add("\n");
    }
    *note = text;
    return true;
  }
  std::size_t rest =
      index - (ignoredLines_ < kShownNotes ? ignoredLines_ : kShownNotes) -
      (cheatsWithoutCode_ < kShownNotes ? cheatsWithoutCode_ : kShownNotes);
  // The counts of the notes not shown, then the whole list's.
  if (ignoredLines_ > kShownNotes) {
    if (rest == 0) {
      const std::uint64_t more = ignoredLines_ - kShownNotes;
      text.add(": ");
      text.addNumber(more);
      text.add(more == 1 ? " more line ignored\n" : " more lines ignored\n");
      *note = text;
      return true;
    }
    --rest;
  }
  if (cheatsWithoutCode_ > kShownNotes) {
    if (rest == 0) {
      const std::uint64_t more = cheatsWithoutCode_ - kShownNotes;
      text.add(": ");
      text.addNumber(more);
      text.add(more == 1 ? " more cheat with no code line\n"
                         : " more cheats with no code line\n");
      *note = text;
      return true;
    }
    --rest;
  }
  // Text behind the Ctrl-Z that ended the input, as where two DOS files
  // were joined: the list goes on, and the cheat file lacks the rest.
  if (textBehindCtrlZ_) {
    if (rest == 0) {
      text.add(kTextBehindEnd);
      text.addNumber(check_.ctrlZAt());
      text.add(kTextBehindEndAfter);
      *note = text;
      return true;
    }
    --rest;
  }
  if (bytesWritten_ <= kHeaderInFile && rest == 0) {
    text.add(kNothingConverted);
    *note = text;
    return true;
  }
  return false;
}

}  // namespace merivane
