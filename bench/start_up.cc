// Times programs started once per file over a folder of files, the way a
// user converts a folder of code lists: for real lists, which are small,
// that is start-up more than anything.
//
//   merivane_start_up ROUNDS FOLDER OUT NAME=PROGRAM[,ARG...] ...
//
// Each program runs as PROGRAM ARG... IN OUT for every file IN of FOLDER,
// or, where its ARGs hold {in}, as PROGRAM ARG... with {in} the file IN
// and {dir} the folder OUT.d, emptied before each run as OUT is removed
// (merivane-export,--to=retroarch,-o,{dir},{in} writes into it),
// one process at a time, started with posix_spawn and waited for, its
// output going to the file OUT (removed before each run, outside the time)
// and what it prints to /dev/null.  A round runs every program over every
// file, the programs in a new order each round, so that a drift of the
// machine falls on all of them alike.  The first program is the floor:
// each program's time is given over it, as the median over the rounds of
// the ratio in one round, and the second program's time over each of the
// others, likewise.  A run that fails stops the bench.

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
  std::string name;
  std::vector<std::string> words;  // the program and its arguments
  std::vector<double> seconds;     // one time a round
};

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs |program| on |in| and |out|; the seconds from the spawn to the end
// of the wait, or a negative number if it did not end with status 0.
// Removes the files in the folder |dir|, making it if it is missing.
void emptyFolder(const std::string& dir) {
  mkdir(dir.c_str(), 0777);
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return;
  while (dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 &&
        std::strcmp(entry->d_name, "..") != 0) {
      unlink((dir + "/" + entry->d_name).c_str());
    }
  }
  closedir(folder);
}

double runOnce(const Program& program, const std::string& in,
               const std::string& out,
               const posix_spawn_file_actions_t* actions) {
  std::vector<std::string> words = program.words;
  bool placed = false;
  for (std::string& w : words) {
    if (w == "{in}") {
      w = in;
      placed = true;
    } else if (w == "{dir}") {
      w = out + ".d";
      emptyFolder(w);
    }
  }
  if (!placed) {
    words.push_back(in);
    words.push_back(out);
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  unlink(out.c_str());
  const double start = now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
    return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double end = now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return end - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr,
                 "usage: merivane_start_up ROUNDS FOLDER OUT "
                 "NAME=PROGRAM[,ARG...] NAME=...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::string folder = argv[2];
  const std::string out = argv[3];
  std::vector<Program> programs;
  for (int i = 4; i < argc; ++i) {
    std::string named = argv[i];
    const std::size_t eq = named.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "merivane_start_up: %s is not NAME=PROGRAM\n",
                   argv[i]);
      return 2;
    }
    Program p;
    p.name = named.substr(0, eq);
    std::string rest = named.substr(eq + 1);
    for (std::size_t from = 0;;) {
      const std::size_t comma = rest.find(',', from);
      p.words.push_back(rest.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    programs.push_back(p);
  }

  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    std::perror(folder.c_str());
    return 1;
  }
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') files.push_back(folder + "/" + entry->d_name);
  }
  closedir(dir);
  std::sort(files.begin(), files.end());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < programs.size(); ++k) {
      Program& p = programs[(k + round) % programs.size()];
      double total = 0;
      for (const std::string& file : files) {
        const double s = runOnce(p, file, out, &actions);
        if (s < 0) {
          std::fprintf(stderr, "merivane_start_up: %s failed on %s\n",
                       p.name.c_str(), file.c_str());
          return 1;
        }
        total += s;
      }
      p.seconds.push_back(total);
    }
  }

  // The median over the rounds of a's time over b's.
  const auto ratio = [rounds](const Program& a, const Program& b) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r)
      ratios.push_back(a.seconds[r] / b.seconds[r]);
    return median(ratios);
  };
  std::printf("%zu files, one process each, %d rounds\n", files.size(), rounds);
  std::printf("%-10s %14s %12s\n", "program", "per file (us)", "time/floor");
  for (const Program& p : programs) {
    std::printf("%-10s %14.1f %12.2f\n", p.name.c_str(),
                median(p.seconds) / files.size() * 1e6, ratio(p, programs[0]));
  }
  for (std::size_t j = 2; j < programs.size(); ++j) {
    std::printf("%s / %s: %.2f\n", programs[1].name.c_str(),
                programs[j].name.c_str(), ratio(programs[1], programs[j]));
  }
  return 0;
}
