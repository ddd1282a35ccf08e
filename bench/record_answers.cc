// record_answers: gives each puzzle of a hunted corpus the answer of a reference engine, so that
// a test can check every line without running that engine. Reads a corpus file and writes it
// to standard output with `answer=` and the 81 digits of the solution, or `answer=none`, after
// each puzzle's digits; comments and blank lines pass unchanged. A line that has an answer
// already keeps it, and the run fails if the engine's differs.
//
//   record_answers ENGINE.so CORPUS > CORPUS.new

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/engine_entry.h"

namespace {

constexpr int kDigits = 81;
constexpr char kAnswerKey[] = "answer=";

// The answer `solve` gives `digits`: the solved grid, or "none".
std::string answer_of(EngineSolve* solve, const std::string& digits) {
  char out[kDigits];
  if (solve(digits.c_str(), out, nullptr) == 0) return "none";
  return std::string(out, kDigits);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_answers ENGINE.so CORPUS\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  void* entry = library != nullptr ? dlsym(library, "engine_solve") : nullptr;
  if (entry == nullptr) {
    std::fprintf(stderr, "record_answers: %s\n", dlerror());
    return 2;
  }
  EngineSolve* const solve = reinterpret_cast<EngineSolve*>(entry);
  std::ifstream input(argv[2]);
  if (!input) {
    std::fprintf(stderr, "record_answers: cannot read %s\n", argv[2]);
    return 2;
  }
  int status = 0;
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    if (line.size() < kDigits || line[0] == '#') {
      std::printf("%s\n", line.c_str());
      continue;
    }
    std::string digits = line.substr(0, kDigits);
    for (char& c : digits) c = c == '.' ? '0' : c;
    const std::string answer = answer_of(solve, digits);
    const std::string::size_type at = line.find(kAnswerKey);
    if (at == std::string::npos) {
      std::printf("%s  %s%s%s\n", digits.c_str(), kAnswerKey, answer.c_str(),
                  line.substr(kDigits).c_str());
      continue;
    }
    const std::string recorded = line.substr(
        at + sizeof kAnswerKey - 1, line.find_first_of(" \t", at) - at - (sizeof kAnswerKey - 1));
    if (recorded != answer) {
      std::fprintf(stderr, "record_answers: line %d: recorded %s, engine gives %s\n", number,
                   recorded.c_str(), answer.c_str());
      status = 1;
    }
    std::printf("%s\n", line.c_str());
  }
  return status;
}
