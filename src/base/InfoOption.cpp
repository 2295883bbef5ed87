/*
 * Scans argv from index 1 and stops at "--" or a null entry; whichever help or version flag comes
 * first decides.
 */
#include "base/InfoOption.h"

#include <cstring>

namespace pravex {

InfoOption findInfoOption(int argc, const char* const* argv) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) break;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return InfoOption::Help;
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0) return InfoOption::Version;
    }
    return InfoOption::None;
}

}  // namespace pravex
