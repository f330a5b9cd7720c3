// The game's command line: arguments are the input's NUL-separated texts.
#include "app/bastion/CommandLine.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(command_line) {
  FuzzInput input(data, size);
  std::vector<std::string> args;
  while (!input.Empty()) args.push_back(input.TakeText());
  std::string error;
  const auto line = CommandLine::Parse(args, error);
  FUZZ_CHECK(line.has_value() == error.empty());
  if (line) FUZZ_CHECK(line->frames >= -1 && line->levels >= -1);
  return 0;
}
