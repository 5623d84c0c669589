// The roles the converter reports to an observer that wants them: rebuilt
// into a cheat file by a small writer of the tests' own, they give the very
// bytes of the conversion, on every path and every window size.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "convert/code_list_converter.h"
#include "convert/test_random_code_list.h"
#include "convert/test_reference_model.h"
#include "textfile/memory_stream.h"
#include "textfile/test_support.h"

namespace merivane {
namespace {

// The reader's window where a test does not vary it, and the writer's in all of them.
constexpr std::size_t kLarge = 64 * 1024;

// Keeps every report, and rebuilds the cheat file from the roles alone.
class RoleRecorder : public LineObserver {
 public:
  bool wantsRoles() const override { return true; }
  void lineBegins(std::uint64_t number, LineRole role) override {
    EXPECT_NE(role, LineRole::Ignored);
    EXPECT_GT(number, last_) << "lines are reported in order";
    last_ = number;
    lines.push_back({number, role, ""});
  }
  void lineText(std::string_view part) override {
    EXPECT_FALSE(part.empty());
    EXPECT_EQ(part.find('\n'), std::string_view::npos);
    ASSERT_FALSE(lines.empty());
    lines.back().text += part;
  }
  void ignoredLine(std::uint64_t number, std::string_view firstPiece,
                   IgnoredBecause why) override {
    EXPECT_GT(number, last_);
    last_ = number;
    ignored.push_back(std::to_string(number) + ":" + std::string(firstPiece));
    EXPECT_EQ(why, testing_support::referenceWhyIgnored(firstPiece));
  }

  // One reported line: its text has neither the fixed text the cheat file puts in front nor the
  // line end.
  struct Line {
    std::uint64_t number;
    LineRole role;
    std::string text;
  };
  std::vector<Line> lines;
  std::vector<std::string> ignored;

 private:
  std::uint64_t last_ = 0;
};

// The PSEMU cheat file the roles make, with LF line ends.  Line
// |unendedLine| of the list, its last, if not 0, has no line end of its own
// and no closing quote to make one.
std::string rebuild(const std::vector<RoleRecorder::Line>& lines,
                    std::uint64_t unendedLine) {
  std::string out(FileHeader);
  // Stands for the state CodesWritten: set by a code line, even one before any title, and cleared
  // only when a game closes. A description in between leaves it set, so each later one is closed
  // with "--" too.
  bool codes = false;
  for (const RoleRecorder::Line& line : lines) {
    switch (line.role) {
      case LineRole::GameOpens:
        out += "*S????????|" + line.text;
        break;
      case LineRole::CheatOpens:
        // Closes the cheat before this one. In "A", code, "B", "C" it comes before B and again
        // before C, though B has no code.
        if (codes) out += "--\n";
        out += "-" + line.text;
        break;
      case LineRole::Code:
        codes = true;
        out += line.text;
        break;
      case LineRole::Comment:
        out += line.text;
        break;
      case LineRole::GameCloses:
        if (codes) out += "--\n";
        // Only the first of the two line ends of GameTerminator; the one below adds the other.
        out += "**\n";
        codes = false;
        break;
      case LineRole::Ignored:
        ADD_FAILURE() << "an ignored line reported as a role";
        break;
    }
    // Each role but the unended last line gets its line end here. An end line is never that one,
    // as its fixed text brings its own line ends.
    if (line.number != unendedLine) out += "\n";
  }
  return out;
}

// The number of the list's last line if it has no line end that the
// conversion writes: no LF, and, for a quoted line, no closing quote; or
// 0.
std::uint64_t unendedLastLine(const std::string& input) {
  const std::string text = testing_support::dosFileText(input);
  // With an LF at the end there is no unfinished line.
  if (text.empty() || text.back() == '\n') return 0;
  const std::size_t start = text.rfind('\n') + 1;  // npos + 1 is 0
  const LineKind kind = kindOfLine(std::string_view(text).substr(start));
  // Copied lines lack a line end if the list does. A quoted line gets one from its closing quote,
  // so only a missing quote leaves it open; the search starts behind the opening one. End lines
  // write fixed text and ignored lines nothing, so neither counts.
  const bool unended = kind == LineKind::CodeLine ||
                       kind == LineKind::CommentLine ||
                       (kind == LineKind::QuotedLine &&
                        text.find('"', start + 1) == std::string::npos);
  return unended ? std::count(text.begin(), text.end(), '\n') + 1 : 0;
}

struct Reported {
  std::string output;
  RoleRecorder recorder;
};

// Runs one conversion with the given reader window, read size and path, and keeps both the output
// and the reports. Failures are recorded without stopping, so the caller still gets what was
// written.
void convertReporting(std::string_view input, std::size_t window,
                      std::size_t chunk, ConvertPath path, Reported* reported) {
  StringSource source(input, chunk);
  StringSink sink;
  // The buffers are declared before the reader and the writer that work in them, and so outlive
  // both.
  std::vector<char> in(TextLineReader::storageFor(window));
  std::vector<char> out(TextLineWriter::storageFor(kLarge));
  TextLineReader reader(&source, in.data(), in.size());
  TextLineWriter writer(&sink, out.data(), out.size());
  EXPECT_EQ(convertAll(&reader, &writer, &reported->recorder, path),
            ConvertStatus::Ok);
  // Closed before the sink is read, as the writer may still hold output in its buffer.
  EXPECT_EQ(writer.close(), IoStatus::Ok);
  reported->output = sink.contents();
}

// The reports that an observer which wants no roles hears of |input| on
// the fast path, which such an observer takes, as referenceReports writes
// them.
std::vector<std::string> fastPathReports(std::string_view input,
                                         std::size_t window,
                                         std::size_t chunk) {
  testing_support::ReportRecorder recorder;
  StringSource source(input, chunk);
  StringSink sink;
  std::vector<char> in(TextLineReader::storageFor(window));
  std::vector<char> out(TextLineWriter::storageFor(kLarge));
  TextLineReader reader(&source, in.data(), in.size());
  TextLineWriter writer(&sink, out.data(), out.size());
  EXPECT_EQ(convertAll(&reader, &writer, &recorder, ConvertPath::Fast),
            ConvertStatus::Ok);
  return recorder.reports;
}

// Checks the roles reported for |input| at a few window and read sizes
// against the conversion and against each other.  An observer that wants
// roles takes the piece path whatever path it is given, so the fast path
// is held to what it reports: the same lines ignored and cheats with no
// code line, heard by an observer that wants no roles.
void checkRoles(const std::string& input, const std::string& name) {
  const std::string expected = testing_support::referenceConvert(input);
  const std::vector<std::string> ignored =
      testing_support::referenceIgnored(input);
  const std::vector<std::string> reports =
      testing_support::referenceReports(input);
  const std::uint64_t unended = unendedLastLine(input);
  std::string first;
  for (std::size_t window : {std::size_t(1), std::size_t(3), std::size_t(80),
                             std::size_t(81), std::size_t(4096), kLarge}) {
    for (std::size_t chunk : {std::size_t(7), static_cast<std::size_t>(-1)}) {
      Reported reported;
      convertReporting(input, window, chunk, ConvertPath::Pieces, &reported);
      const std::string where = name + ", window " + std::to_string(window) +
                                " chunk " + std::to_string(chunk);
      ASSERT_EQ(reported.output, expected)
          << "reporting roles changes the output: " << where;
      ASSERT_EQ(testing_support::dos(rebuild(reported.recorder.lines, unended)),
                expected)
          << "the roles do not make the conversion: " << where << " input '"
          << input << "'";
      ASSERT_EQ(reported.recorder.ignored, ignored) << where;
      ASSERT_EQ(fastPathReports(input, window, chunk), reports)
          << "the fast path reports otherwise: " << where;
      std::string all;
      for (const auto& line : reported.recorder.lines) {
        all += std::to_string(line.number) + ":" +
               std::to_string(static_cast<int>(line.role)) + ":" + line.text +
               "\n";
      }
      if (first.empty()) first = all;
      ASSERT_EQ(all, first) << "the roles differ: " << where;
    }
  }
}

TEST(LineRolesTest, RolesAsTheGrammarDecidesThem) {
  const std::string input =
      "# top\r\n\"Game\" (PAL)\r\n\"Cheat\"\r\n80012345 0063\r\n"
      "\"Second\r\n.END\r\n\r\n.end\r\n";
  Reported reported;
  convertReporting(input, kLarge, static_cast<std::size_t>(-1),
                   ConvertPath::Fast, &reported);
  const auto& lines = reported.recorder.lines;
  // An ASSERT, because the loop below uses the same index for the six expected entries.
  ASSERT_EQ(lines.size(), 6u);
  const struct {
    std::uint64_t number;
    LineRole role;
    const char* text;
  } expected[] = {
      {1, LineRole::Comment, "# top"},     {2, LineRole::GameOpens, "Game"},
      {3, LineRole::CheatOpens, "Cheat"},  {4, LineRole::Code, "80012345 0063"},
      {5, LineRole::CheatOpens, "Second"}, {8, LineRole::GameCloses, ""},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].number, expected[i].number) << i;
    EXPECT_EQ(lines[i].role, expected[i].role) << i;
    EXPECT_EQ(lines[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(reported.recorder.ignored, std::vector<std::string>{"6:.END"});
}

// The reference model's counts, each worked out by hand from the cheat
// file, and the roles reported, which make the same counts.
TEST(LineRolesTest, RolesCountWhatTheReferenceModelCounts) {
  const struct {
    std::string input;
    // The lines are those of the cheat file, its header included. The third list makes 11: the
    // header, the title, A, its code, "--", B, "--", C, "--", "**" and the blank line behind it.
    testing_support::ReferenceCounts counts;  // games, cheats, codes,
                                              // comments, without code, lines
  } cases[] = {
      {"", {0, 0, 0, 0, 0, 1}},
      {"# a\n# b\n", {0, 0, 0, 2, 0, 3}},
      {"\"T\"\n\"A\"\n80012345 0063\n\"B\"\n\"C\"\n.end\n",
       {1, 3, 1, 0, 2, 11}},
      // Codes before any game: the quoted line that follows is a cheat.
      {"80012345 0063\n\"A\"\n80000000 0001\n", {0, 1, 2, 0, 0, 5}},
      // A cheat described as "-" writes a line "--", like a cheat's end.
      {"\"T\"\n\"-\"\n\"A\"\n80012345 0063\n\"-\"\n\"-x\"\n.end\n\"U\"\n",
       {2, 4, 1, 0, 3, 13}},
      {"\"T\"\n\"A\"\nD0012345 0063\nE0012345 0063\nf0012345 "
       "0063\n#\"x\"\n.end\n",
       {1, 1, 2, 1, 0, 9}},
      {"\"T\n\"" + std::string(200, '-') + "\n", {1, 1, 0, 0, 1, 3}},
      {"\"", {1, 0, 0, 0, 0, 2}},
      // A comment does not end a cheat; .END is ignored and ends nothing.
      {"\"T\"\n\"A\"\n# c\n80012345 0063\n\"B\"\n.END\n\"C\"\n",
       {1, 3, 1, 1, 2, 9}},
  };
  for (const auto& c : cases) {
    const testing_support::ReferenceCounts counts =
        testing_support::referenceCounts(c.input);
    // Arrays in one order, so that a failure can name the count by its index; got, want and roles
    // must keep the same order.
    const std::size_t got[] = {counts.games,
                               counts.cheats,
                               counts.codes,
                               counts.comments,
                               counts.cheatsWithoutCode,
                               counts.lines};
    const std::size_t want[] = {c.counts.games,
                                c.counts.cheats,
                                c.counts.codes,
                                c.counts.comments,
                                c.counts.cheatsWithoutCode,
                                c.counts.lines};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(got[i], want[i]) << "count " << i << " of '" << c.input << "'";
    }
    Reported reported;
    convertReporting(c.input, kLarge, static_cast<std::size_t>(-1),
                     ConvertPath::Fast, &reported);
    std::size_t roles[4] = {0, 0, 0, 0};  // games, cheats, codes, comments
    std::size_t withoutCode = 0;
    // True while the latest description has had no code line yet.
    bool open = false;
    for (const auto& line : reported.recorder.lines) {
      switch (line.role) {
        case LineRole::GameOpens:
        case LineRole::GameCloses:
          // A game that closes ends its last cheat, which counts here if it never got a code.
          withoutCode += open ? 1 : 0;
          open = false;
          roles[0] += line.role == LineRole::GameOpens ? 1 : 0;
          break;
        case LineRole::CheatOpens:
          // The next description settles the one before it, then waits for a code of its own.
          withoutCode += open ? 1 : 0;
          open = true;
          ++roles[1];
          break;
        case LineRole::Code:
          open = false;
          ++roles[2];
          break;
        case LineRole::Comment:
          // Leaves open as it is: in the last list a comment stands between A and its code, and A
          // still has a code.
          ++roles[3];
          break;
        case LineRole::Ignored:
          break;
      }
    }
    // A list may end without .end, as the last one does: C is still open and makes the second
    // cheat without code, after B.
    withoutCode += open ? 1 : 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // Compared with the model's counts, which were held against the hand-made ones above.
      EXPECT_EQ(roles[i], got[i])
          << "role count " << i << " of '" << c.input << "'";
    }
    EXPECT_EQ(withoutCode, counts.cheatsWithoutCode) << c.input;
  }
}

TEST(LineRolesTest, HandMadeListsRebuildTheConversion) {
  // Longer than the windows of 1, 3, 80 and 81 bytes that checkRoles tries, so these lines cannot
  // fit in one piece there.
  const std::string x200 = std::string(200, 'x');
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"empty", ""},
      {"worked game",
       "\"Game\"\n\"Cheat one\"\n80012345 0063\n80012346 0001\n\"Cheat two\"\n"
       "D0012345 FFFF\n.end\n"},
      {"codes before any title", "80012345 0063\n\"G\"\n1\n.end\n\"H\"\n"},
      {"descriptions without codes", "\"G\"\n\"one\"\n\"two\"\n.end\n"},
      {"no closing quote and no line end", "\"G\"\n\"c"},
      {"a code line without a line end", "\"G\"\n\"c\"\n80012345 0063"},
      {"empty quotes", "\"\"\n\"\"\n1\n"},
      {"long lines of every kind", "\"" + x200 + "\"\n\"" + x200 + "\n8" +
                                       x200 + "\n#" + x200 + "\n.end" + x200 +
                                       "\n\"" + x200 + "\"r" + x200 + "\n"},
      {"CR bytes", "\"G\"\r\n\"c\"\r\n1\r\r\n\"d\rx\"\r\n2\r\n.end\r\n"},
      {"CR CR LF in a quoted line", "\"G\r\r\n\"c\"\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF\"T\"\n\"A\"\n80012345 0063\n.end\n"},
      {"NUL and high bytes", std::string("\"G\0\xe9\"\n1\0 2\n", 11)},
      {"Ctrl-Z", "\"G\"\n1\n\x1a\"H\"\n"},
  };
  // A failed ASSERT in checkRoles ends only that call, so the other lists are still tried and each
  // failure carries its name.
  for (const auto& c : cases) checkRoles(c.input, c.name);
}

TEST(LineRolesTest, RandomListsRebuildTheConversion) {
  std::mt19937 rng(20261224);
  for (int i = 0; i < 400; ++i) {
    checkRoles(testing_support::randomCodeList(rng),
               "case " + std::to_string(i));
    // Without this the loop would go on after a fatal failure in checkRoles and repeat it for list
    // after list.
    if (HasFatalFailure()) return;
  }
}

// An observer that wants no roles is reported none.
TEST(LineRolesTest, NoRolesUnlessWanted) {
  // Overrides both role reports but not wantsRoles, so that a report sent without being asked for
  // is counted.
  struct Quiet : LineObserver {
    void lineBegins(std::uint64_t, LineRole) override { ++reported; }
    void lineText(std::string_view) override { ++reported; }
    int reported = 0;
  } quiet;
  StringSource source("\"G\"\n\"c\"\n1\n.end\n");
  StringSink sink;
  std::vector<char> in(TextLineReader::storageFor(kLarge));
  std::vector<char> out(TextLineWriter::storageFor(kLarge));
  TextLineReader reader(&source, in.data(), in.size());
  TextLineWriter writer(&sink, out.data(), out.size());
  EXPECT_EQ(convertAll(&reader, &writer, &quiet), ConvertStatus::Ok);
  EXPECT_EQ(writer.close(), IoStatus::Ok);
  // The list has four lines with roles, three of them with text, so an observer that asked would
  // have counted at least seven calls.
  EXPECT_EQ(quiet.reported, 0);
}

}  // namespace
}  // namespace merivane
