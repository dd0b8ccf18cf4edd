// write-test-card OUT [WIDTH HEIGHT]: writes a card holding the tests' known picture of that size
// (tests/tools/test_cards.h), or no part at all, for the scripts that try the installed programs.
#include <cstdio>
#include <cstdlib>

#include "tests/tools/test_cards.h"
#include "tools/assets/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: write-test-card OUT [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 0, height = argc == 4 ? std::atoi(argv[3]) : 0;
    if (!tools::assets::writeFileBytes(argv[1], tests::tools::pictureCard(width, height))) {
        std::fprintf(stderr, "write-test-card: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
