// Writes a synthetic player-list document:
//   sample-players --output PATH [--count N] [--seed S] [--config-version V | --bare-array]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "SamplePlayers.h"

// Turns the command line into SamplePlayersOptions, builds the whole document in memory and then
// puts it in place through a temporary file. Exit code 2 means wrong arguments and 1 a failed
// write. Options are applied from left to right, so of --config-version and --bare-array the later
// one wins.
int main(int argc, char* argv[]) {
  ostrel::sample::SamplePlayersOptions options;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An option given last without its value matches no branch that needs one and ends in the
    // usage message.
    const bool hasValue = i + 1 < argc;
    if (argument == "--output" && hasValue) {
      output = argv[++i];
    } else if (argument == "--count" && hasValue) {
      options.count = std::strtoull(argv[++i], nullptr, 10);
    } else if (argument == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (argument == "--config-version" && hasValue) {
      options.configVersion = std::strtoll(argv[++i], nullptr, 10);
    } else if (argument == "--bare-array") {
      options.configVersion.reset();
    } else {
      std::cerr << "usage: sample-players --output PATH [--count N] [--seed S] "
                   "[--config-version V | --bare-array]\n";
      return 2;
    }
  }
  if (output.empty()) {
    std::cerr << "sample-players: --output is required\n";
    return 2;
  }
  const std::string document = ostrel::sample::makeSamplePlayersDocument(options);
  // Write beside the target and rename, so that an interrupted build leaves no half file.
  const std::string temporary = output + ".tmp";
  {
    // Binary mode keeps the bytes as built, without line-end translation. The enclosing block
    // closes the stream before the rename below.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(document.data(), static_cast<std::streamsize>(document.size()));
    if (!file) {
      std::cerr << "sample-players: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << "sample-players: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
