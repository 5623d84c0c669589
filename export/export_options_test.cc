#include "export/export_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace merivane {
namespace {

struct Read {
  ExportOptions<char> options;
  std::vector<std::string> lists;
};

Read readLine(std::vector<const char*> args) {
  args.insert(args.begin(), "merivane-export");
  std::vector<int> lists(args.size());
  int count = 0;
  Read read;
  read.options = readExportOptions(static_cast<int>(args.size()), args.data(),
                                   lists.data(), &count);
  for (int i = 0; i < count; ++i) read.lists.push_back(args[lists[i]]);
  return read;
}

std::string orNone(const char* text) { return text ? text : "(none)"; }

TEST(ExportOptionsTest, ReadsFormatFolderAndListsInAnyOrder) {
  struct Case {
    std::vector<const char*> args;
    ExportFormat format;
    std::string dir;
    std::vector<std::string> lists;
  };
  const Case cases[] = {
      {{"--to=retroarch", "a.txt"},
       ExportFormat::RetroArch,
       "(none)",
       {"a.txt"}},
      {{"--to", "duckstation", "a.txt", "b.txt"},
       ExportFormat::DuckStation,
       "(none)",
       {"a.txt", "b.txt"}},
      {{"a.txt", "-o", "out", "--to=duckstation", "b.txt"},
       ExportFormat::DuckStation,
       "out",
       {"a.txt", "b.txt"}},
      {{"-oout", "--to=retroarch", "a.txt"},
       ExportFormat::RetroArch,
       "out",
       {"a.txt"}},
      {{"--output=out dir", "--to=retroarch", "a.txt"},
       ExportFormat::RetroArch,
       "out dir",
       {"a.txt"}},
      {{"--output", "-x", "--to=retroarch", "a.txt"},
       ExportFormat::RetroArch,
       "-x",
       {"a.txt"}},
      // After "--" every argument is a list; "-" is a list anyway.
      {{"--to=retroarch", "--", "--help", "-o", "-"},
       ExportFormat::RetroArch,
       "(none)",
       {"--help", "-o", "-"}},
      {{"-", "--to=retroarch"}, ExportFormat::RetroArch, "(none)", {"-"}},
      // The last of an option given twice holds.
      {{"--to=retroarch", "--to=duckstation", "-o", "a", "-o", "b", "x"},
       ExportFormat::DuckStation,
       "b",
       {"x"}},
  };
  for (const Case& c : cases) {
    const Read read = readLine(c.args);
    SCOPED_TRACE(c.args.front());
    ASSERT_EQ(read.options.request, ExportRequest::Export)
        << read.options.error;
    EXPECT_EQ(read.options.format, c.format);
    EXPECT_EQ(orNone(read.options.outputDir), c.dir);
    EXPECT_EQ(read.lists, c.lists);
  }
}

TEST(ExportOptionsTest, HelpAndVersionWinOverWhatIsMissing) {
  EXPECT_EQ(readLine({"--help"}).options.request, ExportRequest::Help);
  EXPECT_EQ(readLine({"a.txt", "--version"}).options.request,
            ExportRequest::Version);
  EXPECT_EQ(readLine({"--to=retroarch", "a", "--help"}).options.request,
            ExportRequest::Help);
}

TEST(ExportOptionsTest, SaysWhatIsWrongWithACommandLine) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
    std::string argument;
  };
  const Case cases[] = {
      {{}, "say which format: --to=retroarch or --to=duckstation", "(none)"},
      {{"a.txt"},
       "say which format: --to=retroarch or --to=duckstation",
       "(none)"},
      {{"--to=retroarch"}, "no code list given", "(none)"},
      {{"--to=psemu", "a.txt"}, "no such format", "psemu"},
      {{"--to=RetroArch", "a.txt"}, "no such format", "RetroArch"},
      {{"--to=", "a.txt"}, "no such format", ""},
      {{"a.txt", "--to"}, "option '--to' needs a format", "(none)"},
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
  };
  for (const Case& c : cases) {
    const Read read = readLine(c.args);
    EXPECT_EQ(read.options.request, ExportRequest::UsageError);
    EXPECT_EQ(std::string(read.options.error), c.error);
    EXPECT_EQ(orNone(read.options.errorArgument), c.argument);
  }
}

TEST(ExportOptionsTest, ReadsWideArgumentsAsWindowsGivesThem) {
  const wchar_t* args[] = {L"merivane-export", L"--to=duckstation", L"-o",
                           L"\u00e9t\u00e9", L"caf\u00e9.txt"};
  int lists[5];
  int count = 0;
  const ExportOptions<wchar_t> options =
      readExportOptions(5, args, lists, &count);
  ASSERT_EQ(options.request, ExportRequest::Export);
  EXPECT_EQ(options.format, ExportFormat::DuckStation);
  EXPECT_EQ(std::wstring(options.outputDir), L"\u00e9t\u00e9");
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::wstring(args[lists[0]]), L"caf\u00e9.txt");
}

}  // namespace
}  // namespace merivane
