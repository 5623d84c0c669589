#include "run/run_notes.h"

#include "convert/line_grammar.h"
#include "run/ignored_reason.h"
#include "textfile/text_file.h"
#include "textfile/text_line_writer.h"

namespace merivane {

namespace {

// The header as the cheat file holds it: every line of the list that is
// not ignored writes something after it.
constexpr std::size_t kHeaderInFile = dosTextLength(FileHeader);

// Whether no text file holds |c|: NUL and the control bytes but tab, CR
// and LF (TextFileCheck's rule), after the Ctrl-Z that ends the input.
bool binaryByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t' && c != kCR && c != kLF && c != kCtrlZ) ||
         u == 0x7F;
}

}  // namespace

std::string_view NoteText::words() const {
  std::string_view words = text();
  const std::size_t at = words.find(": ");
  words.remove_prefix(at == std::string_view::npos ? 0 : at + 2);
  if (!words.empty() && words.back() == kLF) words.remove_suffix(1);
  return words;
}

void NoteText::add(std::string_view text) {
  for (char c : text) {
    if (length_ < sizeof bytes_) bytes_[length_++] = c;
  }
}

void NoteText::addWords(std::string_view words) {
  add(": ");
  add(words);
  add("\n");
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
  if (status == IoStatus::Ok && !readBefore_) notes_->see(buffer, *length);
  return status;
}

bool RunNotes::Source::readAgain() {
  readBefore_ = true;
  return source_->readAgain();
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
  // The bytes after the Ctrl-Z in what was looked at.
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
  of_[static_cast<int>(LineNoteKind::Ignored)].add(
      {lineNumber, why, LostCodeLine::None});
}

void RunNotes::cheatLosesLine(std::uint64_t lineNumber, LostCodeLine lost) {
  LineNotes& ignored = of_[static_cast<int>(LineNoteKind::Ignored)];
  if (ignored.count == 0 || ignored.count > kShownNotes) return;
  LineNote& last = ignored.shown[ignored.count - 1];
  if (last.line == lineNumber) last.lost = lost;
}

void RunNotes::cheatWithoutCode(std::uint64_t lineNumber) {
  of_[static_cast<int>(LineNoteKind::CheatWithoutCode)].add({lineNumber});
}

void RunNotes::valueToChoose(std::uint64_t lineNumber) {
  of_[static_cast<int>(LineNoteKind::ValueToChoose)].add({lineNumber});
}

// No text file holds a NUL or a control byte, before the Ctrl-Z that
// ends it or after it, as a PNG picture has them after its eighth byte.
bool RunNotes::looksBinary() const {
  return check_.nulBytes() > 0 || check_.controlBytes() > 0 ||
         binaryBehindCtrlZ_;
}

bool RunNotes::lineNote(std::size_t index, const LineNote** note,
                        LineNoteKind* kind) const {
  // Each kind comes in the order of its lines; merged, up to |index|.
  std::size_t taken[kLineNoteKinds] = {};
  for (std::size_t n = 0; n <= index; ++n) {
    int next = -1;
    for (int k = 0; k < kLineNoteKinds; ++k) {
      if (taken[k] == of_[k].shownCount()) continue;
      if (next < 0 ||
          of_[k].shown[taken[k]].line < of_[next].shown[taken[next]].line) {
        next = k;
      }
    }
    if (next < 0) return false;
    if (n == index) {
      *note = &of_[next].shown[taken[next]];
      *kind = static_cast<LineNoteKind>(next);
      return true;
    }
    ++taken[next];
  }
  return false;
}

void RunNotes::addLineNote(const LineNote& note, NoteText* text,
                           LineNoteKind kind) const {
  text->add(":");
  text->addNumber(note.line);
  switch (kind) {
    case LineNoteKind::Ignored:
      text->kind_ = NoteKind::IgnoredLine;
      text->add(": ");
      text->add(kNoteLineIgnored);
      text->add(": ");
      text->add(reasonInBrief(note.why));
      if (note.lost == LostCodeLine::Code) text->add(kNoteLosesCode);
      if (note.lost == LostCodeLine::Condition) text->add(kNoteLosesCondition);
      text->add("\n");
      return;
    case LineNoteKind::CheatWithoutCode:
      text->kind_ = NoteKind::CheatWithoutCode;
      text->addWords(kNoteCheatWithoutCode);
      return;
    case LineNoteKind::ValueToChoose:
      text->kind_ = NoteKind::ValueToChoose;
      text->addWords(kNoteValueToChoose);
      return;
  }
}

std::uint64_t RunNotes::lineOf(std::size_t index) const {
  const LineNote* line = nullptr;
  LineNoteKind kind = LineNoteKind::Ignored;
  if (notAList() || !lineNote(index, &line, &kind)) return 0;
  return line->line;
}

bool RunNotes::note(std::size_t index, NoteText* note) const {
  NoteText text;
  if (notAList()) {
    if (index > 0) return false;
    text.addWords(bytesRead_ == 0 ? kNoteEmpty : kNoteLooksBinary);
    text.kind_ = bytesRead_ == 0 ? NoteKind::Empty : NoteKind::LooksBinary;
    *note = text;
    return true;
  }
  const LineNote* line = nullptr;
  LineNoteKind kind = LineNoteKind::Ignored;
  if (lineNote(index, &line, &kind)) {
    addLineNote(*line, &text, kind);
    *note = text;
    return true;
  }
  std::size_t rest = index;
  for (const LineNotes& notes : of_) rest -= notes.shownCount();
  // The counts of the notes not shown, then the whole list's.
  constexpr MoreNotesWords kMore[kLineNoteKinds] = {
      kNoteMoreIgnored, kNoteMoreWithoutCode, kNoteMoreValuesToChoose};
  constexpr NoteKind kMoreKinds[kLineNoteKinds] = {
      NoteKind::MoreIgnored, NoteKind::MoreWithoutCode,
      NoteKind::MoreValuesToChoose};
  for (int k = 0; k < kLineNoteKinds; ++k) {
    if (of_[k].count <= kShownNotes) continue;
    if (rest == 0) {
      const std::uint64_t more = of_[k].count - kShownNotes;
      text.add(": ");
      text.addNumber(more);
      text.add(" ");
      text.add(more == 1 ? kMore[k].one : kMore[k].many);
      text.add("\n");
      text.kind_ = kMoreKinds[k];
      *note = text;
      return true;
    }
    --rest;
  }
  // Text after the Ctrl-Z that ended the input, as where two DOS files
  // were joined: the list goes on, and the cheat file lacks the rest.
  if (textBehindCtrlZ_) {
    if (rest == 0) {
      text.add(": ");
      text.add(kNoteEndsEarly);
      text.addNumber(check_.ctrlZAt());
      text.add(kNoteEndsEarlyAfter);
      text.add("\n");
      text.kind_ = NoteKind::EndsEarly;
      *note = text;
      return true;
    }
    --rest;
  }
  if (bytesWritten_ <= kHeaderInFile && rest == 0) {
    text.addWords(kNoteNothingConverted);
    text.kind_ = NoteKind::NothingConverted;
    *note = text;
    return true;
  }
  return false;
}

}  // namespace merivane
