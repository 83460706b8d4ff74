// Converts streams between their binary and text forms and replays them with
// every check, for turning what the fuzzer finds into a readable fixture.
//
//   stream_tool text  FILE...   prints each binary stream as text
//   stream_tool bin   IN OUT    writes the binary form of a text stream
//   stream_tool check FILE...   replays each stream (text for names ending
//                               in .txt, else binary) on a fresh window with
//                               every check; exit status 1 on a fault
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "graphics/work_counter.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot read\n";
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

stream::Stream FromBytes(const std::string& bytes) {
  return stream::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

int Usage() {
  std::cerr << "usage: stream_tool text FILE... | bin IN OUT | check FILE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "text") {
    for (int i = 2; i < argc; ++i) std::cout << stream::ToText(FromBytes(ReadFile(argv[i])));
    return 0;
  }
  if (command == "bin") {
    if (argc != 4) return Usage();
    std::string error;
    const auto s = stream::ParseText(ReadFile(argv[2]), &error);
    if (!s) {
      std::cerr << argv[2] << ": " << error << "\n";
      return 1;
    }
    const std::vector<std::uint8_t> bytes = stream::Encode(*s);
    std::ofstream(argv[3], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return 0;
  }
  if (command != "check") return Usage();
  stream::Application app(argc, argv);
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    const std::string content = ReadFile(argv[i]);
    std::optional<stream::Stream> s;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
      std::string error;
      s = stream::ParseText(content, &error);
      if (!s) {
        std::cerr << name << ": " << error << "\n";
        return 2;
      }
    } else {
      s = FromBytes(content);
    }
    stream::Driver driver;
    stream::Checker checker(driver);
    const std::string fault = checker.Run(*s);
    std::cout << argv[i] << ": " << s->size() << " actions, " << (fault.empty() ? "ok" : fault);
    if (graphics::work::kCounting)
      std::cout << "; largest operation " << checker.MaxPixels() << " pixels, " << checker.MaxSteps() << " steps";
    std::cout << "\n";
    if (!fault.empty()) status = 1;
  }
  return status;
}
