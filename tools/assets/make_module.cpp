// make-module OUT: writes the carol as a four-channel tracker module.
#include <cstdio>

#include "tools/assets/carol.h"

int main(int argc, char** argv) {
    using namespace tools::assets;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-module OUT\n");
        return 2;
    }
    const Bytes bytes = writeModFile(makeCarol());
    if (bytes.empty() || !writeFileBytes(argv[1], bytes)) {
        std::fprintf(stderr, "make-module: cannot make or write the module\n");
        return 1;
    }
    std::printf("module %zu bytes\n", bytes.size());
    return 0;
}
