// Runs a fuzz target without libFuzzer: every seed of the corpus, then a fixed number of inputs
// made from the seeds by seeded random changes, so that a run is the same every time.
//   <target> [--runs N] [--seed S] [--max-length L] <corpus folder or file>...
// An input that breaks a property aborts the run; it is kept in "<target>.failed-input" in the
// current folder first, and running the target on that file alone repeats it.
#include "fuzz/fuzz_check.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Input = std::vector<std::uint8_t>;

// The input being run, for the signal handler.
const Input* g_current = nullptr;
std::string g_failedPath;

void keepFailedInput(int signal) {
  if (g_current) {
    const int fd = ::open(g_failedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      [[maybe_unused]] const auto written = ::write(fd, g_current->data(), g_current->size());
      ::close(fd);
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void run(const Input& input) {
  g_current = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  g_current = nullptr;
}

Input readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Numbers that often sit at the edge of a length or count field.
constexpr std::uint32_t kEdgeNumbers[] = {
    0,          1,          2,          3,          4,      255,     256,
    500,        511,        818,        0x7FFF,     0xFFFF, 0x10000, 0x7FFFFFFF,
    0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x40000000, 1032,   65537};

// One random change of the input.
void mutate(Input& in, const std::vector<Input>& seeds, std::mt19937& random,
            std::size_t maxLength) {
  const auto below = [&](std::size_t n) {
    return n == 0 ? std::size_t(0) : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
  switch (below(9)) {
    case 0:  // flip a bit
      if (!in.empty()) in[below(in.size())] ^= static_cast<std::uint8_t>(1u << below(8));
      break;
    case 1:  // set a byte
      if (!in.empty()) in[below(in.size())] = byte();
      break;
    case 2: {  // insert bytes
      const std::size_t at = below(in.size() + 1), n = 1 + below(16);
      std::vector<std::uint8_t> bytes(n);
      const std::uint8_t fill = byte();
      for (auto& b : bytes) b = (random() & 1) ? fill : byte();
      in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
      break;
    }
    case 3: {  // erase bytes
      if (in.empty()) break;
      const std::size_t at = below(in.size()),
                        n = 1 + below(std::min<std::size_t>(in.size() - at, 64));
      in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
               in.begin() + static_cast<std::ptrdiff_t>(at + n));
      break;
    }
    case 4: {  // repeat a piece
      if (in.empty()) break;
      const std::size_t at = below(in.size()),
                        n = 1 + below(std::min<std::size_t>(in.size() - at, 600));
      const Input piece(in.begin() + static_cast<std::ptrdiff_t>(at),
                        in.begin() + static_cast<std::ptrdiff_t>(at + n));
      in.insert(in.begin() + static_cast<std::ptrdiff_t>(below(in.size() + 1)), piece.begin(),
                piece.end());
      break;
    }
    case 5:  // cut the end off
      in.resize(below(in.size() + 1));
      break;
    case 6: {  // an edge number, little-endian, over four bytes
      if (in.size() < 4) break;
      const std::uint32_t n = kEdgeNumbers[below(std::size(kEdgeNumbers))];
      const std::size_t at = below(in.size() - 3);
      for (int i = 0; i < 4; ++i) in[at + i] = static_cast<std::uint8_t>(n >> (8 * i));
      break;
    }
    case 7: {  // splice with another seed
      if (seeds.empty()) break;
      const Input& other = seeds[below(seeds.size())];
      const std::size_t keep = below(in.size() + 1), from = below(other.size() + 1);
      in.resize(keep);
      in.insert(in.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
      break;
    }
    default: {  // a run of one ASCII character that matters to text parsers
      static const char kChars[] = "0123456789.,-+eE% \x03\r\n";
      const std::size_t at = below(in.size() + 1), n = 1 + below(24);
      in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), n,
                static_cast<std::uint8_t>(kChars[below(sizeof kChars - 1)]));
      break;
    }
  }
  if (in.size() > maxLength) in.resize(maxLength);
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 0;
  unsigned long seed = 1;
  std::size_t maxLength = std::size_t{64} * 1024;
  std::vector<std::filesystem::path> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::stol(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::stoul(argv[++i]);
    } else if (arg == "--max-length" && i + 1 < argc) {
      maxLength = std::stoul(argv[++i]);
    } else {
      sources.emplace_back(arg);
    }
  }
  g_failedPath = std::filesystem::path(argv[0]).filename().string() + ".failed-input";
  for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(s, keepFailedInput);

  std::vector<Input> seeds;
  for (const auto& source : sources) {
    if (std::filesystem::is_directory(source)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(source))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());  // the same order on every system
      for (const auto& file : files) seeds.push_back(readFile(file));
    } else {
      seeds.push_back(readFile(source));
    }
  }
  for (const Input& input : seeds) run(input);
  run(Input());

  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (long n = 0; n < runs; ++n) {
    Input input = seeds.empty() ? Input() : seeds[random() % seeds.size()];
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int c = 0; c < changes; ++c) mutate(input, seeds, random, maxLength);
    run(input);
  }
  std::printf("%zu seeds and %ld changed inputs passed\n", seeds.size(), runs);
  return 0;
}
