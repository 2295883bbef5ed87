// Dotted versions compare part by part as numbers, wherever they are compared.
#include <gtest/gtest.h>

#include "base/DottedVersion.h"

using namespace pravex;

TEST(DottedVersion, ComparesPartByPartAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.2.10.0", "1.2.9.9", 1},      // numbers, not text
        {"1.0.0.1", "1.0.0.2", -1},
        {"6.1.3.230", "6.1.3.230", 0},
        {"1.2", "1.2.0.0", 0},           // a missing part is 0
        {"1.2", "1.2.0.1", -1},
        {"6.1.4.1", "6.1.3.230", 1},     // a newer minor release with a lower build number
        {" 6.1.3.230 ", "6.1.3.230", 0},
        {"1.x.3", "1.0.3", -1},          // a part that is not a number is older than any number
        {"", "0.0.0.1", -1},
        {"garbage", "0", -1},
        {"1.2.3.4.5", "1.2.3.4", 1},     // more than four parts still count
        {"1.-2", "1.0", -1},
        {"10000000000.0", "9999999999.9", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareDottedVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareDottedVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}
