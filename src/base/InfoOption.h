#pragma once
// `--help` and `--version`: answered before anything else starts (no
// display, no home folder, no configuration needed).
namespace pravex {

enum class InfoOption { None, Help, Version };

// The first of `--help`/`-h` and `--version`/`-v` among the arguments
// (argv[0] is the program); an argument after `--` is not an option.
InfoOption findInfoOption(int argc, const char* const* argv);

}  // namespace pravex
