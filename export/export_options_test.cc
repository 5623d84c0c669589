/*
 * Checks how command-line arguments become ExportOptions and, from those, an InputRequest.
 * Narrow-character tests go through readLine, which builds an argument array, calls
 * readExportOptions and turns the indexes it gives back into the list names themselves. Most tests
 * walk a table of command lines, or the program's own tables of formats, input formats and cores,
 * so a row added there is tried as well. The tests share no state. The last one calls
 * readExportOptions directly with wide characters.
 */
#include "export/export_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace merivane {
namespace {

// The lists are kept as strings, so a test compares them by their text; the options may still
// point into the arguments read.
struct Read {
  ExportOptions<char> options;
  std::vector<std::string> lists;
};

// Only the pointers are copied into args, so the characters belong to the caller. A test that
// builds an option in a std::string has to keep that string alive for as long as it looks at the
// result.
Read readLine(std::vector<const char*> args) {
  // Index 0 is the program's name, as in main, so even an empty row is read with a count of 1.
  args.insert(args.begin(), "merivane-export");
  // One slot for each argument is enough even when every one of them is a list.
  std::vector<int> lists(args.size());
  int count = 0;
  Read read;
  read.options = readExportOptions(static_cast<int>(args.size()), args.data(),
                                   lists.data(), &count);
  // The reader gives indexes into the whole array, the program's name included: for
  // "--to=retroarch", "a.txt" the index is 2, and args[2] is "a.txt".
  for (int i = 0; i < count; ++i) read.lists.push_back(args[lists[i]]);
  return read;
}

// Keeps an argument that was not given (null) apart from an empty one, and spares std::string a
// null pointer, which it may not be built from.
std::string orNone(const char* text) { return text ? text : "(none)"; }

TEST(ExportOptionsTest, ReadsFormatFolderAndListsInAnyOrder) {
  struct Case {
    std::vector<const char*> args;
    std::string format;  // the row's name
    std::string dir;
    std::vector<std::string> lists;
  };
  const Case cases[] = {
      {{"--to=retroarch", "a.txt"}, "retroarch", "(none)", {"a.txt"}},
      {{"--to", "duckstation", "a.txt", "b.txt"},
       "duckstation",
       "(none)",
       {"a.txt", "b.txt"}},
      {{"a.txt", "-o", "out", "--to=duckstation", "b.txt"},
       "duckstation",
       "out",
       {"a.txt", "b.txt"}},
      {{"-oout", "--to=retroarch", "a.txt"}, "retroarch", "out", {"a.txt"}},
      {{"--output=out dir", "--to=retroarch", "a.txt"},
       "retroarch",
       "out dir",
       {"a.txt"}},
      {{"--output", "-x", "--to=retroarch", "a.txt"},
       "retroarch",
       "-x",
       {"a.txt"}},
      // After "--" every argument is a list; "-" is a list anyway.
      {{"--to=retroarch", "--", "--help", "-o", "-"},
       "retroarch",
       "(none)",
       {"--help", "-o", "-"}},
      {{"-", "--to=retroarch"}, "retroarch", "(none)", {"-"}},
      // A format's name in any case, and the formats of the whole list.
      {{"--to=RetroArch", "a.txt"}, "retroarch", "(none)", {"a.txt"}},
      {{"--to", "DUCKSTATION", "a.txt"}, "duckstation", "(none)", {"a.txt"}},
      {{"--to=PCSXR", "a.txt"}, "pcsxr", "(none)", {"a.txt"}},
      {{"--to=ePSXe", "a.txt"}, "epsxe", "(none)", {"a.txt"}},
      {{"--to=psemu", "a.txt"}, "psemu", "(none)", {"a.txt"}},
      // The last of an option given twice holds.
      {{"--to=retroarch", "--to=duckstation", "-o", "a", "-o", "b", "x"},
       "duckstation",
       "b",
       {"x"}},
  };
  for (const Case& c : cases) {
    const Read read = readLine(c.args);
    // front() needs at least one argument, so a row with empty args can't stand in this table.
    SCOPED_TRACE(c.args.front());
    ASSERT_EQ(read.options.request, ExportRequest::Export)
        << read.options.error;
    // An ASSERT, since the next line goes through the pointer; it ends the whole test, and the
    // rows after it are not tried.
    ASSERT_NE(read.options.format, nullptr);
    EXPECT_EQ(read.options.format->name, c.format);
    EXPECT_EQ(orNone(read.options.outputDir), c.dir);
    EXPECT_EQ(read.lists, c.lists);
  }
}

// A question such as --help is answered although no format or list is given, but it does not
// excuse a wrong value that stands before it.
TEST(ExportOptionsTest, HelpAndVersionWinOverWhatIsMissing) {
  EXPECT_EQ(readLine({"--help"}).options.request, ExportRequest::Help);
  EXPECT_EQ(readLine({"a.txt", "--version"}).options.request,
            ExportRequest::Version);
  EXPECT_EQ(readLine({"--to=retroarch", "a", "--help"}).options.request,
            ExportRequest::Help);
  // "x" names no format, and that error holds although --list-formats follows. In the next check a
  // format is merely missing, and the formats are listed.
  EXPECT_EQ(readLine({"--to=x", "--list-formats"}).options.request,
            ExportRequest::UsageError);
  EXPECT_EQ(readLine({"a.txt", "--list-formats"}).options.request,
            ExportRequest::ListFormats);
}

// Every row's name is taken, in lower case and in upper case, and no
// other: a name is not cut short, nor a longer one taken.
TEST(ExportOptionsTest, TakesTheNameOfEveryRow) {
  // By reference, because the address of the row is compared below; a copy would have another
  // address and fail.
  for (const ExportFormatRow& row : kExportFormats) {
    std::string lower(row.name), upper(row.name);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    for (const std::string& name : {lower, upper}) {
      const std::string option = "--to=" + name;
      const Read read = readLine({option.c_str(), "a.txt"});
      ASSERT_EQ(read.options.request, ExportRequest::Export) << name;
      EXPECT_EQ(read.options.format, &row) << name;
    }
    // For "psemu" these are "psemux" and "psem". The test relies on neither of them being the name
    // of another row.
    const std::string longer = "--to=" + lower + "x";
    const std::string shorter = "--to=" + lower.substr(0, lower.size() - 1);
    for (const std::string& option : {longer, shorter}) {
      const Read read = readLine({option.c_str(), "a.txt"});
      EXPECT_EQ(read.options.request, ExportRequest::UsageError) << option;
      EXPECT_EQ(read.options.errorEnd, ErrorEnd::TheFormats) << option;
    }
  }
}

TEST(ExportOptionsTest, TakesEveryFormatReadAndEveryCore) {
  // With no --from or --core, the flags say so; from and core are looked at only where their flag
  // is set.
  EXPECT_FALSE(readLine({"--to=retroarch", "a.txt"}).options.fromGiven);
  EXPECT_FALSE(readLine({"--to=retroarch", "a.txt"}).options.coreGiven);
  for (const InputFormatName& row : kInputFormatNames) {
    std::string upper(row.name);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    // Both elements have to be std::string, or the type of the braced list can't be deduced.
    for (const std::string& name : {std::string(row.name), upper}) {
      const std::string joined = "--from=" + name;
      // Both spellings are tried, "--from=NAME" before the list and "--from NAME" after it. That
      // the lists hold "a" alone shows that the separate value is not taken for a list too.
      for (const Read& read :
           {readLine({"--to=psemu", joined.c_str(), "a"}),
            readLine({"a", "--from", name.c_str(), "--to=psemu"})}) {
        ASSERT_EQ(read.options.request, ExportRequest::Export) << name;
        EXPECT_TRUE(read.options.fromGiven) << name;
        EXPECT_EQ(read.options.from, row.format) << name;
        EXPECT_EQ(read.lists, std::vector<std::string>{"a"}) << name;
      }
    }
  }
  // The same two spellings and two cases of letters, for the cores.
  for (const EngineName& row : kEngineNames) {
    std::string upper(row.name);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    for (const std::string& name : {std::string(row.name), upper}) {
      const std::string joined = "--core=" + name;
      for (const Read& read :
           {readLine({"--to=psemu", joined.c_str(), "a"}),
            readLine({"a", "--core", name.c_str(), "--to=psemu"})}) {
        ASSERT_EQ(read.options.request, ExportRequest::Export) << name;
        EXPECT_TRUE(read.options.coreGiven) << name;
        EXPECT_EQ(read.options.core, row.engine) << name;
        EXPECT_EQ(read.lists, std::vector<std::string>{"a"}) << name;
      }
    }
  }
  // The names the usage errors list, from the tables.
  EXPECT_EQ(optionChoices(ErrorEnd::Nothing), "");
  EXPECT_EQ(optionChoices(ErrorEnd::TheFormats), exportFormatChoices());
  // Written out by hand, so a name added to the table or moved in it must be changed here too.
  // "psemu" can be written but is not among the formats read.
  EXPECT_EQ(optionChoices(ErrorEnd::TheInputFormats),
            "the formats read are codelist, retroarch, duckstation, pcsxr, "
            "epsxe");
  EXPECT_EQ(optionChoices(ErrorEnd::TheCores),
            "the cores are beetle, rearmed, duckstation, "
            "swanstation");
}

TEST(ExportOptionsTest, WhatTheCommandLineAsksOfEveryInput) {
  struct Case {
    std::vector<const char*> args;
    bool fromGiven;
    // CodeList is also what stands here when --from is not given, so only fromGiven tells the
    // first row from the fourth.
    InputFormat from;
    // A set of engines, 0 when no --core is given. The format adds nothing to it:
    // "--to=duckstation" alone still leaves 0.
    Engines targets;
    SerialNaming naming;
  };
  const Case cases[] = {
      {{"--to=retroarch", "a"},
       false,
       InputFormat::CodeList,
       0,
       SerialNaming::ByTitle},
      {{"--to=duckstation", "--from=epsxe", "a"},
       true,
       InputFormat::Epsxe,
       0,
       SerialNaming::DuckStation},
      {{"--to=epsxe", "--core=swanstation", "a"},
       false,
       InputFormat::CodeList,
       kSwanStationEngine,
       SerialNaming::Epsxe},
      {{"--to=pcsxr", "--core=rearmed", "--from=codelist", "a"},
       true,
       InputFormat::CodeList,
       kPcsxRearmedEngine,
       SerialNaming::ByTitle},
      {{"--to=psemu", "a"},
       false,
       InputFormat::CodeList,
       0,
       SerialNaming::ByTitle},
  };
  for (const Case& c : cases) {
    const Read read = readLine(c.args);
    // Ends the test before format is followed below, which needs a request to export.
    ASSERT_EQ(read.options.request, ExportRequest::Export) << c.args[0];
    const InputRequest request = inputRequestOf(read.options, "Mine");
    EXPECT_EQ(request.fromGiven, c.fromGiven) << c.args[0];
    EXPECT_EQ(request.from, c.from) << c.args[0];
    EXPECT_EQ(request.targets, c.targets) << c.args[0];
    // How the files are named by the format's row.
    EXPECT_EQ(read.options.format->naming, c.naming) << c.args[0];
    EXPECT_EQ(request.nameOption, "Mine") << c.args[0];
  }
}

// Where several things are wrong, the rows fix which is told: with no arguments it is the missing
// format, not the missing list, and "--bogus" before "--help" is an error, not a request for help.
TEST(ExportOptionsTest, SaysWhatIsWrongWithACommandLine) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
    // The words at fault, without the option when it is the value that is wrong: "--to=foo" gives
    // "foo". An empty value gives "", while "(none)" stands for a null pointer.
    std::string argument;
    // Rows that leave this out expect an error with no list of names after it.
    ErrorEnd end = ErrorEnd::Nothing;
  };
  const Case cases[] = {
      {{}, "say which format with --to=FORMAT", "(none)", ErrorEnd::TheFormats},
      {{"a.txt"},
       "say which format with --to=FORMAT",
       "(none)",
       ErrorEnd::TheFormats},
      {{"--to=retroarch"}, "no code list given", "(none)"},
      {{"--to=foo", "a.txt"}, "no such format", "foo", ErrorEnd::TheFormats},
      {{"--to=retro", "a.txt"},
       "no such format",
       "retro",
       ErrorEnd::TheFormats},
      {{"--to=", "a.txt"}, "no such format", "", ErrorEnd::TheFormats},
      {{"a.txt", "--to"},
       "option '--to' needs a format",
       "(none)",
       ErrorEnd::TheFormats},
      {{"--to=retroarch", "a.txt", "-o"}, "option needs a folder", "-o"},
      {{"--to=retroarch", "a.txt", "--output"},
       "option needs a folder",
       "--output"},
      {{"--to=retroarch", "--output=", "a.txt"},
       "the folder is an empty name",
       "(none)"},
      {{"--to=retroarch", "-x", "a.txt"}, "no such option", "-x"},
      {{"--to=retroarch", "--help=1", "a.txt"}, "no such option", "--help=1"},
      {{"--bogus", "--help"}, "no such option", "--bogus"},
      {{"--to=psemu", "--from=psx", "a.txt"},
       "no such format to read",
       "psx",
       ErrorEnd::TheInputFormats},
      {{"--to=psemu", "--from=", "a.txt"},
       "no such format to read",
       "",
       ErrorEnd::TheInputFormats},
      {{"--to=psemu", "--from=retro\xc3\xa9", "a.txt"},
       "no such format to read",
       "retro\xc3\xa9",
       ErrorEnd::TheInputFormats},
      {{"--to=psemu", "a.txt", "--from"},
       "option '--from' needs a format",
       "(none)",
       ErrorEnd::TheInputFormats},
      {{"--to=psemu", "--core=mednafen", "a.txt"},
       "no such core",
       "mednafen",
       ErrorEnd::TheCores},
      {{"--to=psemu", "a.txt", "--core"},
       "option '--core' needs a core",
       "(none)",
       ErrorEnd::TheCores},
      {{"--to=psemu", "--fromx", "a.txt"}, "no such option", "--fromx"},
  };
  for (const Case& c : cases) {
    const Read read = readLine(c.args);
    EXPECT_EQ(read.options.request, ExportRequest::UsageError);
    EXPECT_EQ(std::string(read.options.error), c.error);
    EXPECT_EQ(orNone(read.options.errorArgument), c.argument);
    EXPECT_EQ(read.options.errorEnd, c.end) << c.error;
  }
}

TEST(ExportOptionsTest, ReadsWideArgumentsAsWindowsGivesThem) {
  const wchar_t* args[] = {
      L"merivane-export", L"--to=DuckStation", L"-o",     L"\u00e9t\u00e9",
      L"caf\u00e9.txt",   L"--from=PCSXR",     L"--core", L"SwanStation"};
  // One slot for each of the eight arguments; the array's length and the 8 passed below have to
  // follow args.
  int lists[8];
  int count = 0;
  const ExportOptions<wchar_t> options =
      readExportOptions(8, args, lists, &count);
  EXPECT_TRUE(options.fromGiven);
  EXPECT_EQ(options.from, InputFormat::Pcsxr);
  EXPECT_TRUE(options.coreGiven);
  EXPECT_EQ(options.core, Engine::SwanStation);
  // A letter outside ASCII in a core's name has to make it unknown, not be dropped or cut down to
  // a name that matches.
  const wchar_t* wide[] = {L"merivane-export", L"--to=psemu",
                           L"--core=swan\u00e9", L"a"};
  int wideLists[4];
  int wideCount = 0;
  EXPECT_EQ(readExportOptions(4, wide, wideLists, &wideCount).request,
            ExportRequest::UsageError);
  ASSERT_EQ(options.request, ExportRequest::Export);
  ASSERT_NE(options.format, nullptr);
  EXPECT_EQ(options.format->name, "duckstation");
  EXPECT_EQ(std::wstring(options.outputDir), L"\u00e9t\u00e9");
  // Checked before lists[0] is used, as the array starts uninitialised. The folder after "-o" is
  // not counted, so the one list is at index 4.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::wstring(args[lists[0]]), L"caf\u00e9.txt");
}

}  // namespace
}  // namespace merivane
