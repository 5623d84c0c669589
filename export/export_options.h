// The command line of merivane-export, read by GNU conventions:
//
//   merivane-export --to=FORMAT [--from=INPUT] [--core=CORE] [-o DIR] [-f]
//                   [--name=NAME] LIST...
//   merivane-export --help | --version | --list-formats
//
// FORMAT is the name of a row of the table of formats (export_formats.h),
// INPUT of the formats read (input_format.h), CORE of the engines
// (code_types.h), each in any case.
// Options and lists may come in any order.  "--" ends the options, and an
// argument "-" is a list like any other.  A long option takes its value
// after "=" or as the next argument; -o takes it as the next argument or
// joined, "-ocheats".  The arguments are bytes on POSIX systems and wide
// characters on Windows; the options themselves are ASCII.

#ifndef MERIVANE_EXPORT_EXPORT_OPTIONS_H_
#define MERIVANE_EXPORT_EXPORT_OPTIONS_H_

#include <string>
#include <string_view>

#include "export/code_types.h"
#include "export/export_formats.h"
#include "export/input_export.h"
#include "export/input_format.h"
#include "export/output_names.h"

namespace merivane {

// What a command line asks for.
enum class ExportRequest { Export, Help, Version, ListFormats, UsageError };

// What a usage error's message ends with, after its argument: the names
// of one of the tables (optionChoices).
enum class ErrorEnd { Nothing, TheFormats, TheInputFormats, TheCores };

// The names a usage error of |end| lists: "the formats are retroarch, ...",
// "the formats read are codelist, ...", "the cores are beetle, ...";
// "" for Nothing.
inline std::string optionChoices(ErrorEnd end) {
  std::string text;
  switch (end) {
    case ErrorEnd::Nothing:
      break;
    case ErrorEnd::TheFormats:
      text = exportFormatChoices();
      break;
    case ErrorEnd::TheInputFormats:
      text = "the formats read are ";
      for (const InputFormatName& row : kInputFormatNames) {
        if (&row != kInputFormatNames) text += ", ";
        text += row.name;
      }
      break;
    case ErrorEnd::TheCores:
      text = "the cores are ";
      for (const EngineName& row : kEngineNames) {
        if (&row != kEngineNames) text += ", ";
        text += row.name;
      }
      break;
  }
  return text;
}

// A command line as read.  Its pointers are into the arguments, which must
// outlive it.
template <typename Char>
struct ExportOptions {
  ExportRequest request = ExportRequest::UsageError;
  const ExportFormatRow* format = nullptr;
  // The folder to write into; null for the current one.
  const Char* outputDir = nullptr;
  // --force, -f: every file in the way is replaced.
  bool force = false;
  // --name: the name of the one list's one file, or null.
  const Char* name = nullptr;
  // --from: every input is read as |from|, not as its content tells.
  bool fromGiven = false;
  InputFormat from = InputFormat::CodeList;
  // --core: the files are for |core| alone.
  bool coreGiven = false;
  Engine core = Engine::BeetlePsx;
  // For a usage error, what is wrong, and the argument it is about, or null.
  std::string_view error;
  const Char* errorArgument = nullptr;
  ErrorEnd errorEnd = ErrorEnd::Nothing;  // the formats: exportFormatChoices
};

namespace export_options_detail {

// Whether |arg| begins with the ASCII |prefix|; |*rest| is what follows.
template <typename Char>
bool startsWith(const Char* arg, std::string_view prefix, const Char** rest) {
  for (char c : prefix) {
    if (*arg != static_cast<Char>(static_cast<unsigned char>(c))) return false;
    ++arg;
  }
  *rest = arg;
  return true;
}

template <typename Char>
bool is(const Char* arg, std::string_view word) {
  const Char* rest;
  return startsWith(arg, word, &rest) && *rest == Char(0);
}

// The value of the long option |option| ("--from") at |argv[*i]|, given
// after "=" or as the next argument; null if the argument is not the
// option, and |*missing| if it is, with no value after it.
template <typename Char>
const Char* longValue(std::string_view option, int argc,
                      const Char* const* argv, int* i, bool* missing) {
  const Char* value = nullptr;
  if (startsWith(argv[*i], std::string(option) + "=", &value)) return value;
  if (!is(argv[*i], option)) return nullptr;
  if (*i + 1 == argc) {
    *missing = true;
    return nullptr;
  }
  return argv[++*i];
}

}  // namespace export_options_detail

// Reads the |argc| arguments of |argv|, the program's name first.  The
// index in |argv| of each list goes to |lists|, which has room for |argc|
// entries, and their number to |*listCount|.  --help and --version win
// over everything else but an unknown option before them, and so does
// --list-formats.
template <typename Char>
ExportOptions<Char> readExportOptions(int argc, const Char* const* argv,
                                      int* lists, int* listCount) {
  using export_options_detail::is;
  using export_options_detail::longValue;
  using export_options_detail::startsWith;
  ExportOptions<Char> options;
  *listCount = 0;
  bool optionsEnd = false;
  auto fail = [&](std::string_view error, const Char* argument,
                  ErrorEnd end = ErrorEnd::Nothing) {
    options.request = ExportRequest::UsageError;
    options.error = error;
    options.errorArgument = argument;
    options.errorEnd = end;
    return options;
  };
  for (int i = 1; i < argc; ++i) {
    const Char* arg = argv[i];
    const Char* value = nullptr;
    if (optionsEnd || arg[0] != Char('-') || arg[1] == Char(0)) {
      lists[(*listCount)++] = i;
      continue;
    }
    if (is(arg, "--")) {
      optionsEnd = true;
    } else if (is(arg, "--help")) {
      options.request = ExportRequest::Help;
      return options;
    } else if (is(arg, "--version")) {
      options.request = ExportRequest::Version;
      return options;
    } else if (is(arg, "--list-formats")) {
      options.request = ExportRequest::ListFormats;
      return options;
    } else if (is(arg, "--to") || startsWith(arg, "--to=", &value)) {
      if (value == nullptr) {
        if (++i == argc) {
          return fail("option '--to' needs a format", nullptr,
                      ErrorEnd::TheFormats);
        }
        value = argv[i];
      }
      options.format = exportFormatNamed(value);
      if (options.format == nullptr) {
        return fail("no such format", value, ErrorEnd::TheFormats);
      }
    } else if (is(arg, "-o") || is(arg, "--output") ||
               startsWith(arg, "--output=", &value) ||
               (startsWith(arg, "-o", &value) && *value != Char(0))) {
      if (value == nullptr) {
        if (++i == argc) return fail("option needs a folder", argv[i - 1]);
        value = argv[i];
      }
      if (*value == Char(0))
        return fail("the folder is an empty name", nullptr);
      options.outputDir = value;
    } else if (is(arg, "--from") || startsWith(arg, "--from=", &value)) {
      bool missing = false;
      value = longValue("--from", argc, argv, &i, &missing);
      std::string name;
      if (missing) {
        return fail("option '--from' needs a format", nullptr,
                    ErrorEnd::TheInputFormats);
      }
      if (!lowerAscii(value, &name) || !inputFormatNamed(name, &options.from)) {
        return fail("no such format to read", value, ErrorEnd::TheInputFormats);
      }
      options.fromGiven = true;
    } else if (is(arg, "--core") || startsWith(arg, "--core=", &value)) {
      bool missing = false;
      value = longValue("--core", argc, argv, &i, &missing);
      std::string name;
      if (missing) {
        return fail("option '--core' needs a core", nullptr,
                    ErrorEnd::TheCores);
      }
      if (!lowerAscii(value, &name) || !engineNamed(name, &options.core)) {
        return fail("no such core", value, ErrorEnd::TheCores);
      }
      options.coreGiven = true;
    } else if (is(arg, "-f") || is(arg, "--force")) {
      options.force = true;
    } else if (is(arg, "--name") || startsWith(arg, "--name=", &value)) {
      if (value == nullptr) {
        if (++i == argc) return fail("option '--name' needs a name", nullptr);
        value = argv[i];
      }
      if (*value == Char(0)) return fail("the name is empty", nullptr);
      options.name = value;
    } else {
      return fail("no such option", arg);
    }
  }
  if (options.format == nullptr) {
    return fail("say which format with --to=FORMAT", nullptr,
                ErrorEnd::TheFormats);
  }
  if (*listCount == 0) return fail("no code list given", nullptr);
  if (options.name != nullptr && *listCount > 1) {
    return fail("--name names the file of one list of one game", nullptr);
  }
  options.request = ExportRequest::Export;
  return options;
}

// What the command line |options|, read as Export, asks of every input.
// |name| holds --name's value in UTF-8, or nothing, and must outlive the
// request.
template <typename Char>
InputRequest inputRequestOf(const ExportOptions<Char>& options,
                            std::string_view name) {
  InputRequest request;
  request.fromGiven = options.fromGiven;
  request.from = options.from;
  // With no --core, the format's own engines (its row of kExportFormats)
  // are the ones whose unrun code types are noted; with one, the cheats
  // that engine does not run are left out.
  if (options.coreGiven) request.targets = engineBit(options.core);
  request.nameOption = name;
  return request;
}

}  // namespace merivane

#endif  // MERIVANE_EXPORT_EXPORT_OPTIONS_H_
