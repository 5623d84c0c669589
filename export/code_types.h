// The code types of PlayStation cheat codes, and which emulator runs
// which: the first two digits of a code line's address word give its type.
// Beetle PSX drops a line it does not run with the conditions before it;
// PCSX-ReARMed (and PCSX-R, whose engine it is) disables the whole cheat,
// and under RetroArch every later cheat too.  So a file for an engine
// should hold only cheats whose every type that engine runs.

#ifndef MERIVANE_EXPORT_CODE_TYPES_H_
#define MERIVANE_EXPORT_CODE_TYPES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "export/cheat_export.h"

namespace merivane {

// The engines that run codes.  PCSX-R runs PCSX-ReARMed's set.
enum class Engine { BeetlePsx, PcsxRearmed, DuckStation, SwanStation };

// A set of engines, a bit for each.
using Engines = unsigned;
constexpr Engines engineBit(Engine engine) {
  return 1u << static_cast<unsigned>(engine);
}
constexpr Engines kBeetlePsxEngine = engineBit(Engine::BeetlePsx);
constexpr Engines kPcsxRearmedEngine = engineBit(Engine::PcsxRearmed);
constexpr Engines kDuckStationEngine = engineBit(Engine::DuckStation);
constexpr Engines kSwanStationEngine = engineBit(Engine::SwanStation);
// The engines of RetroArch's cores.
constexpr Engines kRetroArchCores =
    kBeetlePsxEngine | kPcsxRearmedEngine | kSwanStationEngine;

// The engines by the names a command line gives them (--core=beetle,
// rearmed, swanstation or duckstation), and by their own.
struct EngineName {
  std::string_view name;
  std::string_view shown;
  Engine engine;
};
constexpr EngineName kEngineNames[] = {
    {"beetle", "Beetle PSX", Engine::BeetlePsx},
    {"rearmed", "PCSX-ReARMed", Engine::PcsxRearmed},
    {"duckstation", "DuckStation", Engine::DuckStation},
    {"swanstation", "SwanStation", Engine::SwanStation},
};

// The engine named |name| in |*engine|; false if none has that name.
bool engineNamed(std::string_view name, Engine* engine);

// Code types |first| to |last|, what they do, which engines run them, and
// the digits of their value word.
struct CodeType {
  unsigned char first;
  unsigned char last;
  std::string_view does;
  Engines runs;
  unsigned char valueDigits;
};

constexpr Engines kAllEngines = kBeetlePsxEngine | kPcsxRearmedEngine |
                                kDuckStationEngine | kSwanStationEngine;
constexpr Engines kDuckStationEngines = kDuckStationEngine | kSwanStationEngine;

constexpr CodeType kCodeTypes[] = {
    {0x80, 0x80, "write 16 bits", kAllEngines, 4},
    {0x30, 0x30, "write 8 bits", kAllEngines, 4},
    {0x10, 0x10, "add 16 bits each frame", kAllEngines, 4},
    {0x11, 0x11, "subtract 16 bits each frame", kAllEngines, 4},
    {0x20, 0x20, "add 8 bits each frame", kAllEngines, 4},
    {0x21, 0x21, "subtract 8 bits each frame", kAllEngines, 4},
    {0x1F, 0x1F, "write 16 bits in the scratchpad",
     kPcsxRearmedEngine | kDuckStationEngines, 4},
    {0xD0, 0xD0, "if 16 bits are equal", kAllEngines, 4},
    {0xD1, 0xD1, "if 16 bits are not equal", kAllEngines, 4},
    {0xD2, 0xD2, "if 16 bits are less", kAllEngines, 4},
    {0xD3, 0xD3, "if 16 bits are greater", kAllEngines, 4},
    {0xE0, 0xE0, "if 8 bits are equal", kAllEngines, 4},
    {0xE1, 0xE1, "if 8 bits are not equal", kAllEngines, 4},
    {0xE2, 0xE2, "if 8 bits are less", kAllEngines, 4},
    {0xE3, 0xE3, "if 8 bits are greater", kAllEngines, 4},
    {0x50, 0x50, "slide: repeat the next line", kAllEngines, 4},
    {0xC2, 0xC2, "copy memory", kAllEngines, 4},
    {0xC0, 0xC0, "master code", kDuckStationEngines, 4},
    {0xC1, 0xC1, "delayed start", kDuckStationEngines, 4},
    {0xD4, 0xD4, "button joker", kPcsxRearmedEngine | kDuckStationEngines, 4},
    {0xD5, 0xD5, "all codes on", kDuckStationEngines, 4},
    {0xD6, 0xD6, "all codes off", kDuckStationEngines, 4},
    {0x90, 0x92, "32-bit write", kDuckStationEngines, 8},
    {0x81, 0x82, "16-bit bit set or clear", kDuckStationEngines, 4},
    {0x31, 0x32, "8-bit bit set or clear", kDuckStationEngines, 4},
    {0x60, 0x61, "32-bit add or subtract", kDuckStationEngines, 8},
    {0xA0, 0xA6, "32-bit test or find and replace", kDuckStationEngines, 8},
    {0xA7, 0xA7, "write with restore", kDuckStationEngines, 8},
    {0xA8, 0xA8, "8-bit write with restore", kDuckStationEngine, 8},
    {0x51, 0x53, "range code", kDuckStationEngines, 4},
    {0xC3, 0xC6, "extended condition", kDuckStationEngines, 4},
    {0xD7, 0xD7, "multi-condition", kDuckStationEngines, 4},
    {0xF0, 0xF6, "range or multi-condition", kDuckStationEngines, 8},
};

// The separator line, which every engine ignores or drops.
constexpr std::string_view kSeparatorAddress = "00000000";
constexpr std::string_view kSeparatorValue = "FFFF";

// The type of a code line whose address word begins with the hex digits
// |high| and |low|, or null for a type that no engine is known to run.
const CodeType* codeTypeOf(char high, char low);

// The first code line of |cheat| of a type that |engine| does not run, or
// null if it runs them all.
const CodeWords* firstUnrunCode(const Cheat& cheat, Engine engine);

// What becomes of a cheat with a code type that an engine does not run:
// written for the engines that run it, or, for a file meant for the
// engines chosen, left out.
enum class UnrunCheat { Written, LeftOut };

// For a file meant for |targets|: a note on the first code line of
// |cheat| whose type one of them does not run, or "" if they run them
// all:
//   cheat "Invincibility": code type A7 (write with restore) is not run
//   by Beetle PSX or PCSX-ReARMed; SwanStation runs it
//   cheat "Joker" left out: code type D4 (button joker) is not run by
//   Beetle PSX; PCSX-ReARMed, DuckStation and SwanStation run it
// The engines that run it are those of |targets|, or if none of them
// does, the others.
std::string unrunTypeNote(const Cheat& cheat, Engines targets,
                          UnrunCheat becomes = UnrunCheat::Written);

// How the words of a code line are parted: by blanks or tabs, or, as
// DuckStation reads them, by any bytes that are no hex digits.
enum class CodeSeparator { Blanks, AnyNonHex };

// Reads |text| as a code line: an 8-digit hex word, a separator, a value
// word of 4 hex digits or '?' (8 for a type that takes 8), and blanks or
// tabs; hex digits in upper case go to |*words|, with |line|.
bool readCodeWords(std::string_view text, CodeSeparator separator,
                   std::uint64_t line, CodeWords* words);

}  // namespace merivane

#endif  // MERIVANE_EXPORT_CODE_TYPES_H_
