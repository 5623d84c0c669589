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
//
//   merivane_make_input lists COUNT FOLDER
//
// writes COUNT code lists of one game each, list00000.txt and on, of the
// sizes real lists have: about 400 bytes in the middle, one in a hundred
// over 4 KB, none over 12 KB; every fourth with LF line ends, the others
// with CR LF.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// One game's code list of about |size| bytes: its title, cheats with one
// code line or a few, and its end.
std::string gameList(Random& random, const char* end, std::size_t size) {
  std::string text = "\"" + words(random, random.between(1, 3)) + " (PAL)\"";
  text += end;
  if (random.next() % 4 == 0)
    text += "# codes for the PAL release" + std::string(end);
  char code[32];
  while (text.size() + 6 < size) {
    text += "\"" + words(random, random.between(1, 4)) + "\"" + end;
    for (int n = random.next() % 3 == 0 ? random.between(2, 6) : 1; n > 0;
         --n) {
      std::snprintf(code, sizeof code, "%08X %04X",
                    0x80000000u | (random.next() & 0x1FFFFF),
                    random.next() & 0xFFFF);
      text += code;
      text += end;
    }
  }
  text += ".end";
  text += end;
  return text;
}

// The sizes of real lists spread as a log-normal does: the median 400
// bytes, the 99th percentile about 4.4 KB.
std::size_t listSize(Random& random) {
  const double u1 = (random.next() + 1.0) / 4294967296.0;
  const double u2 = random.next() / 4294967296.0;
  const double normal =
      std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  const double size = 400.0 * std::exp(0.9 * normal);
  return static_cast<std::size_t>(std::clamp(size, 60.0, 12000.0));
}

int writeLists(long count, const std::string& folder) {
  Random random;
  std::vector<std::size_t> sizes;
  for (long i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/list%05ld.txt", i);
    const std::string path = folder + name;
    const std::string text =
        gameList(random, i % 4 == 3 ? "\n" : "\r\n", listSize(random));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr ||
        std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
      std::perror(path.c_str());
      return 1;
    }
    sizes.push_back(text.size());
  }
  std::sort(sizes.begin(), sizes.end());
  if (!sizes.empty()) {
    std::printf("%ld lists: median %zu bytes, 99%% under %zu, largest %zu\n",
                count, sizes[sizes.size() / 2], sizes[sizes.size() * 99 / 100],
                sizes.back());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "lists") == 0) {
    return writeLists(std::atol(argv[2]), argv[3]);
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: merivane_make_input crlf|lf|long|oneline|quoted "
                 "MEGABYTES PATH\n"
                 "       merivane_make_input lists COUNT FOLDER\n");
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
