// Writes a deterministic input for the benchmark.
//
//   merivane_make_input KIND MEGABYTES PATH
//
// KIND is one of
//   crlf     a realistic code list with CR LF line ends
//   lf       the same list with LF line ends
//   long     a code list whose lines are all over 1 KB
//   oneline  a single code line, with no line end
//   quoted   a single quoted line, with no closing quote and no line end

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A small, fixed generator, so every run writes the same bytes.
class Random {
 public:
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  int between(int low, int high) {
    return low + static_cast<int>(next() %
                                  static_cast<std::uint32_t>(high - low + 1));
  }

 private:
  std::uint64_t state_ = 20261222;
};

const char* const kWords[] = {"Infinite", "Health",  "Max",   "Money", "Lives",
                              "Unlock",   "All",     "Stage", "Timer", "Stop",
                              "Have",     "Weapons", "Ammo",  "Moon",  "Jump"};

std::string words(Random& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random.next() % (sizeof kWords / sizeof kWords[0])];
  }
  return text;
}

std::string codeList(Random& random, const char* end, int lineBytes) {
  std::string text;
  char code[32];
  text += "\"" + words(random, random.between(2, 4)) + "\"" + end;
  if (random.next() % 4 == 0)
    text += "# codes for the PAL release" + std::string(end);
  for (int cheat = random.between(10, 40); cheat > 0; --cheat) {
    std::string description = words(random, random.between(1, 5));
    if (lineBytes > 0) description.resize(lineBytes, 'x');
    text += "\"" + description + "\"" + end;
    for (int n = random.between(1, 6); n > 0; --n) {
      std::snprintf(code, sizeof code, "%08X %04X",
                    0x80000000u | (random.next() & 0x1FFFFF),
                    random.next() & 0xFFFF);
      text += code;
      if (lineBytes > 0) text += std::string(lineBytes, '0');
      text += end;
    }
  }
  text += ".end";
  text += end;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(
        stderr,
        "usage: merivane_make_input crlf|lf|long|oneline|quoted MEGABYTES PATH\n");
    return 1;
  }
  std::string kind = argv[1];
  long long size = std::atoll(argv[2]) * 1000 * 1000;
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  Random random;
  long long written = 0;
  while (written < size) {
    std::string chunk;
    if (kind == "crlf") {
      chunk = codeList(random, "\r\n", 0);
    } else if (kind == "lf") {
      chunk = codeList(random, "\n", 0);
    } else if (kind == "long") {
      chunk = codeList(random, "\r\n", random.between(1100, 3000));
    } else if (kind == "oneline") {
      chunk = written == 0 ? "80012345 " : "";
      chunk.resize(1 << 20, '0');
    } else if (kind == "quoted") {
      chunk = written == 0 ? "\"Infinite " : "";
      chunk.resize(1 << 20, 'q');
    } else {
      std::fprintf(stderr, "merivane_make_input: unknown kind %s\n",
                   kind.c_str());
      return 1;
    }
    if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) {
      std::perror(argv[3]);
      return 1;
    }
    written += static_cast<long long>(chunk.size());
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
